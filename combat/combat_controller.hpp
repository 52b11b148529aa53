#pragma once
// The front door of every fighter's combat: wind up, attack, react, block. The authorisation
// decides whether an attack or a block may start now; the attack component runs one attack from
// start to finish.
//
// An attack is active while it is current and the fighter's breakout window is active.
#include <memory>

#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/input_category.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ActionController;
class CombatAnimation;
class CombatAttackComponent;
class CombatStrikeController;

class CombatAuthorization : public eng::Behaviour {
public:
    bool IsAttackAllowed(const CombatAttack& attack);
    bool IsReactionAllowed(const CombatReaction&) { return true; }
    bool IsBlockAllowed();

    void on_create() override;

private:
    eng::Ref<CombatBreakoutController> m_BreakoutController;
    eng::Ref<CombatAttackComponent> m_AttackController;
    eng::Ref<CombatReactionController> m_ReactionController;
    eng::Ref<CombatHealth> m_Health;
};

class CombatAttackComponent : public eng::Behaviour {
public:
    eng::Event<CombatAttackPtr> AttackStarted;
    // With the attack when it finishes; with none when it is interrupted.
    eng::Event<CombatAttackPtr> AttackFinished;

    DamageEvaluator DamageCalc;

    const CombatAttackPtr& CurrentAttack() const { return m_CurrentAttack; }
    // The category asset, or null when the resource is missing or of another kind.
    const InputCategory* inputMatcher() const { return m_InputMatcher; }

    void AddDamageToken(DamageTokenPtr token) { DamageCalc.AddToken(std::move(token)); }
    void RemoveDamageToken(const DamageToken* token) { DamageCalc.RemoveToken(token); }

    bool IsAttacking() const;
    bool CanBeInterruptedBy(const CombatAttack& attack);
    void Interrupt();
    void PerformWindup(const CombatAttackPtr& attack);
    void PerformAttack(const CombatAttackPtr& attack);
    // max(animation length, BreakOutTime, every strike's Time) - AnimationBlendTime.
    static float DetermineDuration(const AttackParameters* atkParams);

    bool IsPunchAttack(const CombatAttack& attack) const;
    bool IsWeaponAttack(const CombatAttack& attack) const;
    bool IsKickAttack(const CombatAttack& attack,
                      AnalyticsAttributes::NumKicksExecuted::KickDirection& kickDirection) const;

    void FinishAttack();
    void PlayHoldAnimation();

    void on_create() override;

    static void describe(eng::TypeBuilder<CombatAttackComponent>& b);

private:
    void ReportToLevel(const CombatAttack& attack);

    eng::Ref<ActionController> m_ActionController;
    eng::Ref<CombatBreakoutController> m_BreakoutController;
    eng::Ref<CombatStrikeController> m_StrikeController;
    eng::Ref<CombatTargets> m_Targets;
    eng::Ref<CombatDelayedReactionFlag> m_DelayedReactionFlag;
    CombatAttackPtr m_CurrentAttack;
    const InputCategory* m_InputMatcher = nullptr;
};

class CombatController : public eng::Behaviour {
public:
    // Unless the fighter may attack now, nothing happens.
    void RequestWindup(const CombatAttackPtr& attack);
    void RequestAttack(const CombatAttackPtr& attack);
    // Without authorisation: stop blocking, interrupt the attack and the reaction, start it.
    void PerformAttack(const CombatAttackPtr& attack);
    // A counter-attack at `victim`, without authorisation.
    void RequestAttackAsReaction(AttackParameters* atkParams, eng::Ref<eng::Object> victim);
    // Held back while the delayed-reaction flag is set and it comes from the own victim; else
    // performed at once.
    void RequestReaction(const CombatReactionPtr& reaction);
    void PerformReaction(const CombatReactionPtr& reaction);
    void CancelDelayedReaction() { m_DelayedReaction.reset(); }
    void OnDelayedReactionStopped();
    void StartBlock(BlockParameters* blockParams);
    void StopBlock();
    bool IsBlocking() const;
    bool IsInCombat() const;
    bool IsReacting() const;

    const CombatReactionPtr& DelayedReaction() const { return m_DelayedReaction; }
    CombatAttackComponent* AttackComponent() const { return m_AttackComponent.get(); }
    CombatReactionController* ReactionController() const { return m_ReactionController.get(); }

    void on_create() override;

private:
    eng::Ref<CombatAuthorization> m_Authorization;
    eng::Ref<CombatAttackComponent> m_AttackComponent;
    eng::Ref<CombatReactionController> m_ReactionController;
    eng::Ref<CombatBlockController> m_BlockController;
    eng::Ref<CombatDelayedReactionFlag> m_DelayedReactionFlag;
    CombatReactionPtr m_DelayedReaction;
};

}  // namespace qs
