#pragma once
// The kinds of AI behaviour and the factory assets that build them: walk in and strike once,
// keep striking, throw through a launcher, fall back into the formation, the reference kind and
// none. Each is a plain object owned by one enemy's behaviour component; the callbacks it hands
// to locomotion, the launcher and the enemy hold it weakly.
#include <limits>
#include <memory>
#include <vector>

#include "enemies/ai_behaviour.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class CombatAttackComponent;
class CombatController;
class EnemyController;
class MovementController;
class ProjectileLaunchType;
class ProjectileLauncher;
class ProjectileLauncherParameters;

namespace detail {
// A callback into a behaviour that holds it weakly: once the behaviour is gone it does nothing.
template <class B>
eng::Delegate<void()> WeakBehaviourCallback(B* behaviour, void (B::*method)()) {
    std::weak_ptr<AIBehaviour> weak = behaviour->weak_from_this();
    return eng::Delegate<void()>([weak, method] {
        if (std::shared_ptr<AIBehaviour> self = weak.lock()) (static_cast<B*>(self.get())->*method)();
    });
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Factory assets.

class AIBehaviour_SingleAttackRunParameters : public BehaviourFactoryInterface {
public:
    bool WaitUntilRetreatBeforeAttack = false;

    AIBehaviourPtr ConstructBehaviour(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<AIBehaviour_SingleAttackRunParameters>& b);
};

class AIBehaviour_MultiAttackMaintainParameters : public BehaviourFactoryInterface {
public:
    int NumAttacksForRetreat = 0;  // 0 or less: the turn lasts until the enemy is hit

    AIBehaviourPtr ConstructBehaviour(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<AIBehaviour_MultiAttackMaintainParameters>& b);
};

class AIBehaviour_RangedAttackParameters : public BehaviourFactoryInterface {
public:
    struct Attack {
        eng::AssetRef<ProjectileLaunchType> Type;
        float DelayTillNext = 1;  // after the reload that follows this throw

        static void describe(eng::TypeBuilder<Attack>& b);
    };

    float InitialDelay = 0;
    eng::AssetRef<qs::ProjectileLauncherParameters> ProjectileLauncherParameters;
    std::vector<Attack> Attacks;  // without any, no launcher is made
    bool ConvertToMeleeWhenAlone = true;
    int TotalAmmo = 4;
    int ThrowsPerAttack = 2;
    bool ExitWhenOutOfAmmo = true;
    bool ExitWhenAttackComplete = false;

    AIBehaviourPtr ConstructBehaviour(eng::Object* owner) const override;
    static void describe(eng::TypeBuilder<AIBehaviour_RangedAttackParameters>& b);
};

class AIBehaviour_ToFormationParameters : public BehaviourFactoryInterface {
public:
    AIBehaviourPtr ConstructBehaviour(eng::Object* owner) const override;
};

// ---------------------------------------------------------------------------------------------
// Behaviours.

// Walking in to striking distance and striking, shared by the two melee kinds.
class AIBehaviourMelee : public AIBehaviour {
public:
    AIBehaviourMelee(eng::Object* owner, EnemyController* enemy, MovementController* movement,
                     CombatController* combat);

    void Start() override {}
    void OnStart() override {}
    void LateUpdate(float, EnemyState*) override { SwitchMovement(); }
    void OnExit() override {}
    // Chooses the attack when not attacking yet, then walks in to its range.
    void StartAttacking() override;
    void OnEnemyDestroyed() override {}
    void SetFinishedBehaviour(eng::Delegate<void()> callback) override { FinishedBehaviour = std::move(callback); }

    eng::Ref<eng::Object> owningObject;
    eng::Ref<EnemyController> enemyControl;
    eng::Ref<MovementController> movementControl;
    eng::Ref<CombatController> combatControl;
    bool ShouldBeAttacking = false;
    AttackParameters* currentAttackParameters = nullptr;
    eng::Delegate<void()> FinishedBehaviour;

protected:
    bool InCombat() const;
    // Locomotion runs exactly while the enemy is neither attacking nor reacting.
    void SwitchMovement();
    // The local player exists and stands, along x, within the chosen attack's range.
    bool InRange() const;
    // The state has attacks, a turn is on, no attack is running and the player is in range.
    bool ReadyToStrike(const EnemyState* state) const;
    void RequestChosenAttack();
    void MoveCloseForChosenAttack();

    eng::Ref<CombatAttackComponent> attackComponent_;
};

// One attack per turn, then back into the formation.
class AIBehaviour_SingleAttackRun final : public AIBehaviourMelee {
public:
    AIBehaviour_SingleAttackRun(eng::Object* owner, EnemyController* enemy, MovementController* movement,
                                CombatController* combat, bool waitUntilRetreat);

    void OnStart() override;
    void Update(float deltaTime, EnemyState* currentState) override;
    void OnExit() override;
    // Only noted: the turn ends at the next Update.
    void StopTryingToAttack() override;
    void Impacted() override { StopTryingToAttack(); }
    void OnEnemyDestroyed() override { OnExit(); }
    bool CanAttack() override;

    bool waitUntilRetreatBeforeAttack = false;
    bool AttackDisabled = false;
    bool ShouldStopTryingToAttack = false;

private:
    bool ShouldAttackNow(const EnemyState* state);
    void StopAttack();
    void OnCompletedAttack();
    void EnableAttacks() { AttackDisabled = false; }

    eng::Delegate<void()> completedHandler_, enableAttacks_;
};

// Several attacks per turn, until the count is used up or the enemy is hit.
class AIBehaviour_MultiAttackMaintain final : public AIBehaviourMelee {
public:
    AIBehaviour_MultiAttackMaintain(eng::Object* owner, EnemyController* enemy, MovementController* movement,
                                    CombatController* combat, int numAttacksForRetreat);

    void Update(float deltaTime, EnemyState* currentState) override;
    // After each strike report: the next attack, or the end of the turn.
    void StopTryingToAttack() override;
    void Impacted() override { EndAttacks(); }
    bool CanAttack() override { return !InCombat(); }

    // Over the behaviour's whole life: never reset, so once it reaches a positive count every
    // later turn ends at the first report after its first attack.
    int AttacksLaunched = 0;
    int NumAttacksForRetreat = 0;

private:
    void EndAttacks();
    void BackoffMoveComplete() { FinishedBehaviour(); }

    eng::Delegate<void()> backoffComplete_;
};

// Throws projectiles through its launcher, ThrowsPerAttack a turn.
class AIBehaviour_RangedAttack final : public AIBehaviour {
public:
    AIBehaviour_RangedAttack(const AIBehaviour_RangedAttackParameters* parameters, EnemyController* enemy);
    ~AIBehaviour_RangedAttack() override;

    // Starts the launcher and aims it at the local player.
    void Start() override;
    void OnStart() override;
    void Update(float deltaTime, EnemyState* currentState) override;
    void LateUpdate(float, EnemyState*) override {}
    void OnExit() override;
    void StartAttacking() override;
    void StopTryingToAttack() override;
    void Impacted() override { StopTryingToAttack(); }
    void OnEnemyDestroyed() override;
    bool CanAttack() override;
    void SetFinishedBehaviour(eng::Delegate<void()> callback) override { FinishedBehaviour = std::move(callback); }
    bool HasAttacksRemaining() const;

    // None without attacks or when its construction failed: then nothing is ever fired.
    ProjectileLauncher* Launcher() const { return m_ProjectileLauncher.get(); }

    const AIBehaviour_RangedAttackParameters* m_Parameters = nullptr;
    eng::Ref<EnemyController> m_EnemyController;
    eng::Ref<CombatController> m_CombatController;
    int m_CurrentAttackIndex = 0;
    float m_TimeTillFire = std::numeric_limits<float>::infinity();
    float m_NextDelay = std::numeric_limits<float>::infinity();
    int m_ThrowsLeftThisAttack = 0;
    eng::Delegate<void()> FinishedBehaviour;

private:
    friend class AIBehaviour_RangedAttackParameters;
    // Makes the launcher and subscribes to it; needs the behaviour to be shared already.
    void BuildLauncher();
    bool Reacting() const;
    void TryToFire();
    void ProjectileAttackFinished();
    void ReloadFinished();
    void ReloadFailed();

    std::unique_ptr<ProjectileLauncher> m_ProjectileLauncher;
};

// Falls back into the formation, then finishes; never attacks.
class AIBehaviour_ToFormation final : public AIBehaviour {
public:
    explicit AIBehaviour_ToFormation(MovementController* movement);

    void Start() override {}
    void OnStart() override;
    void Update(float, EnemyState*) override {}
    void LateUpdate(float, EnemyState*) override {}
    void OnExit() override {}
    void StartAttacking() override {}
    void StopTryingToAttack() override {}
    void Impacted() override {}
    void OnEnemyDestroyed() override {}
    bool CanAttack() override { return false; }
    void SetFinishedBehaviour(eng::Delegate<void()> callback) override { FinishedBehaviour = std::move(callback); }

    eng::Ref<MovementController> m_MovementControl;
    eng::Delegate<void()> FinishedBehaviour;

private:
    void BackoffMoveComplete() { FinishedBehaviour(); }
    eng::Delegate<void()> backoffComplete_;
};

// Closes in to a near safe zone on its turn and strikes whenever the player is within 1.8 and its
// pause between attacks has run out; it never finishes.
class AIBehaviour_Reference final : public AIBehaviour {
public:
    AIBehaviour_Reference(eng::Object* owner, MovementController* movement, CombatController* combat);

    void Start() override;
    void OnStart() override {}
    void Update(float deltaTime, EnemyState* currentState) override;
    void LateUpdate(float, EnemyState*) override {}
    void OnExit() override {}
    void StartAttacking() override;
    void StopTryingToAttack() override { ShouldBeAttacking = false; }
    void Impacted() override { ShouldBeAttacking = false; }
    void OnEnemyDestroyed() override {}
    bool CanAttack() override { return true; }
    void SetFinishedBehaviour(eng::Delegate<void()>) override {}

    eng::Ref<eng::Object> owningObject;
    eng::Ref<MovementController> movementControl;
    eng::Ref<CombatController> combatControl;
    eng::Ref<EnemyController> enemyControl;
    bool ShouldBeAttacking = false;

private:
    bool ShouldAttackNow(const EnemyState* state) const;
};

class AIBehavior_None final : public AIBehaviour {
public:
    void Start() override {}
    void OnStart() override {}
    void Update(float, EnemyState*) override {}
    void LateUpdate(float, EnemyState*) override {}
    void OnExit() override {}
    void StartAttacking() override {}
    void StopTryingToAttack() override {}
    void Impacted() override {}
    void OnEnemyDestroyed() override {}
    bool CanAttack() override { return false; }
    void SetFinishedBehaviour(eng::Delegate<void()>) override {}
};

}  // namespace qs
