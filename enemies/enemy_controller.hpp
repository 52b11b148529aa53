#pragma once
// One enemy on the floor. It ties the enemy kind's authored parameters to a data-driven state
// machine, to its current AI behaviour, to its locomotion and to the shared combat components;
// it registers with the AI coordinator, which hands out the turns to attack, answers the
// player's attacks with authored counter-attacks, turns the player's strikes into reactions and
// damage, and handles death and removal.
//
// Its frame: the behaviour's Update, then the machine's; after every update of the frame, the
// behaviour's LateUpdate. Nothing of that runs while the coordinator has it disabled.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/enemy_type_hit.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "combat/facing.hpp"
#include "combat/interface_ref.hpp"
#include "combat/reaction_interfaces.hpp"
#include "core/rv_state_machine.hpp"
#include "enemies/ai_behaviour.hpp"
#include "enemies/combat_token.hpp"
#include "enemies/smart_bomb_target.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_effects.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterFacing;
class CharacterTagsComponent;
class CombatController;
class CombatHealth;
class EnemyController;
class EnemyControllerContext;
class MovementController;

// Names an enemy state; compared by identity, its asset name is the state's display name.
class EnemyStateTag : public eng::Asset {};

// One counter-attack: it answers an attack carrying any of its tags, with its chance.
struct AIResponse {
    int PercentChance = 0;
    eng::AssetRef<AttackParameters> AttackParams;
    std::vector<eng::AssetRef<AttackTag>> Tags;

    static void describe(eng::TypeBuilder<AIResponse>& b);
};

class AIResponseList : public eng::Asset {
public:
    std::vector<AIResponse> Responses;

    static void describe(eng::TypeBuilder<AIResponseList>& b);
};

// Draws a whole number from [min, max).
using EnemyRangeDraw = eng::Delegate<int(int min, int max)>;

// One state of an enemy kind: a state of the enemy's state machine (its process, transitions and
// actions) with what the enemy may do in it.
class EnemyState : public StateParameters {
public:
    float TimeBetweenAttacks = 5;
    float DamageTakenMultiplier = 1;          // on damage taken while interruptible
    eng::AssetRef<AttackList> NormalAttacks;  // kept with the state; attacks come from the selector
    InterfaceRef<AttackSelectorInterface> NormalAttackSelector;
    InterfaceRef<ReactionSelectorInterface> ReactionSelector;
    eng::AssetRef<eng::Asset> SmartBombReaction;  // kept with the state; nothing reads it
    eng::AssetRef<AIResponseList> Responses;

    // One of the attacks the selector offers against the local player, chosen with `draw`; none
    // when it offers none.
    AttackParameters* SelectAttack(eng::Object* attacker, const EnemyRangeDraw& draw) const;
    bool HasAttacks() const;

    static void describe(eng::TypeBuilder<EnemyState>& b);
};

// One enemy kind's authored data.
class EnemyParameters : public eng::Asset {
public:
    struct TaggedEnemyState {
        eng::AssetRef<EnemyStateTag> State;
        eng::AssetRef<EnemyState> Parameters;
        static void describe(eng::TypeBuilder<TaggedEnemyState>& b);
    };

    AnalyticsAttributes::EnemyTypeHit::EnemyType AnalyticsEnemyType =
        AnalyticsAttributes::EnemyTypeHit::EnemyType::BrokenWheel;
    // Entered when the enemy starts and on every reset.
    eng::AssetRef<EnemyStateTag> NormalStateTag;
    std::vector<TaggedEnemyState> States;
    float ScoreOnDeath = 1;
    float MaxHealth = 200;              // before scale-up and tuning
    float ResponseBufferRange = 0.25f;  // extra reach allowed when deciding a counter-attack
    float DeathMaxComboTime = 5;        // how long a dead enemy stays a target for combos
    StrikeReceiverParameters StrikeReceiverParams;
    // Camera pans towards this enemy while it attacks; the first entry that applies wins.
    std::vector<CameraOverrideParameters> PanOverrides;

    // The state the first entry for the tag maps to; none when there is none.
    EnemyState* StateFor(const EnemyStateTag* tag) const;

    static void describe(eng::TypeBuilder<EnemyParameters>& b);
};

class EnemyController : public eng::Behaviour,
                        public AttackTargetListener,
                        public StrikeReceiver,
                        public SmartBombTarget {
public:
    eng::AssetRef<qs::EnemyParameters> EnemyParameters;

    // Shared by every enemy of the engine: an enemy started or stopped an attack run.
    static eng::Event<EnemyController*>& EnemyStartedAttacking();
    static eng::Event<EnemyController*>& EnemyStoppedAttacking();
    // Shared by every enemy of the engine: an enemy started, an enemy's object went.
    static eng::Event<EnemyController*>& EnemySpawned();
    static eng::Event<EnemyController*>& EnemyDestroyed();

    eng::Event<> EvadeVulnerabilityStarted;
    eng::Event<> EvadeVulnerabilityEnded;
    // Raised by the attack-completed action: the enemy's attack run is over.
    eng::Event<> AttackCompleted;
    // Raised once, by the strike that kills the enemy (or a debug kill).
    eng::Event<EnemyController*> Defeated;

    EnemyState* currentState = nullptr;
    EnemyStateTag* currentStateTag = nullptr;
    float TimeEnteredState = -std::numeric_limits<float>::infinity();  // real time since start-up
    CombatToken combatToken = CombatToken::None;
    AIBehaviourPtr CurrentBehaviour;
    float ProneDuration = 2;  // the coordinator's EnemyProneDuration replaces it
    bool IveBeenEvadedRecently = false;
    bool AbleToRespond = true;
    // The response roll and the choice among attacks; the engine's seeded stream when empty.
    EnemyRangeDraw DrawRange;

    EnemyController();
    ~EnemyController() override;

    // ---- Queries
    MovementController* MovementControl() const;
    Facing CharacterFacing() const;  // Unknown without a facing component
    bool HasCombatToken() const { return combatToken != CombatToken::None; }
    CombatToken EnemyCombatToken() const { return combatToken; }
    AIBehaviourComponent* BehaviourComponent() const;
    // The current behaviour throws through a launcher.
    bool IsRangedBehaviour() const;
    void SetBehaviourComponent(AIBehaviourComponent* component);
    bool DisabledByCoordinator() const { return disabledByCoordinator; }
    // Turning it on cancels every named timer of this component. Turning it off gives back what
    // timers cancelled meanwhile would have restored: the right to respond, and the end of an
    // evade's vulnerability; the other timers stay cancelled.
    void SetDisabledByCoordinator(bool disabled);
    float GetHealth() const override;
    eng::Vec3 GetPosition() const override;
    bool IsInState(const EnemyStateTag* state) const { return state && state == currentStateTag; }
    std::string GetEnemyStateName() const;
    float TimeInCurrentState() const;
    // The behaviour agrees and the current state has attacks.
    bool CanAttack() const;
    // Made when the enemy wakes with its parameters, else at the first state change or start;
    // none when the parameters map no normal state.
    RVStateMachine::StateMachine* StateMachine() const { return m_StateMachine.get(); }

    // ---- Commands
    void SetProneDuration(float duration) { ProneDuration = duration; }
    // Nothing for an absent or the current tag, or one that maps no state; otherwise that state
    // becomes current, the real time of entering it is noted and the machine changes to it with
    // no event. The machine's own transitions leave the current tag as it is.
    void ChangeState(EnemyStateTag* newStateTag);
    void ResetState();
    // OnExit of the current behaviour, then OnStart of the new one.
    void ChangeBehaviour(AIBehaviourPtr behaviour);
    void SetRunSpeedMultiplier(float multiplier);
    void GiveCombatToken(CombatToken token);
    // EnemyStoppedAttacking only when a token was held.
    void RemoveCombatToken();
    void StartAttacking();
    void StopAttacking();
    // None without a current state.
    AttackParameters* SelectAttack();
    // Counter-attacks: while the attack's first strike is still to come, each frame may answer it.
    void AttackStartedOnMe(const CombatAttackPtr& attack) override;
    // The response, if any, the current state makes to the attack now; true when it was made.
    bool TryToRespond(const CombatAttackPtr& attack);
    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr& contact) override;
    void DebugKill();

    // ---- Timers (by name)
    void DestroySelf();
    void MakeSelfNotTargetable();
    void SetNotEvadedRecently();
    void SetAbleToRespond() { AbleToRespond = true; }
    // A pause between attacks; nothing runs when it ends.
    void DelayBetweenAttacks() {}
    // Tells the challenges of a gun attack; nothing calls it.
    void NotifyEventDistributor();

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_late_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<EnemyController>& b);

private:
    bool EnsureStateMachine();
    int Draw(int min, int max) const;
    float ResponseReach(const AIResponse& response) const;
    eng::Routine RespondWhileStrikePending(CombatAttackPtr attack);
    void Respond(const AIResponse& response, const CombatAttackPtr& attack);
    void OnStrikeImpacted(CombatContactPtr contact);
    void OnStrikeMissed(CombatContactPtr contact);
    void OnStrikeEvaded(CombatContactPtr contact);
    void StopBehaviourTryingToAttack();
    // Greys the enemy out, leaves only its layer-2 animation states enabled and stops its moves.
    void EnterDeadPresentation();

    // Game seconds a killed enemy's body lies before it goes.
    static constexpr float kBodyLifetime = 5;

    eng::Ref<CombatController> combatController;
    eng::Ref<CharacterTagsComponent> m_Tags;
    eng::Ref<MovementController> movementController;
    eng::Ref<qs::CharacterFacing> facing;
    eng::Ref<CombatHealth> health;
    eng::Ref<AIBehaviourComponent> behaviourComponent;
    bool disabledByCoordinator = false;

    std::shared_ptr<RVStateMachine::StateFactory> m_StateFactory;
    std::shared_ptr<EnemyControllerContext> m_ProcessContext;
    std::shared_ptr<RVStateMachine::StateProcessFactory> m_ProcessFactory;
    std::unique_ptr<RVStateMachine::StateMachine> m_StateMachine;
};

}  // namespace qs
