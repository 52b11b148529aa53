/*
 * Decides whether a fighter may attack, block or react, and carries an attack from start to
 * finish. Requests enter through CombatController, which asks CombatAuthorization, stops the
 * block, the running attack and the reaction, and only then starts the new action.
 * CombatAttackComponent holds the current attack, schedules its strikes, actions and breakout
 * window, tells listeners, and ends it through a delayed call or Interrupt. A reaction to a
 * counter-hit may be held back while the attack's delay flag is set, and is requested again when
 * the flag clears. That sequence matters: interrupting after a start would cancel the new action.
 */
#include "combat/combat_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "catalogue/int_conversions.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "core/action_controller.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// Returns the cached component, finding or adding it again when the reference is empty, which
// includes a component destroyed since. Callers that use the result unchecked rely on get_or_add
// giving one.
template <class T>
T* Ensure(eng::Ref<T>& ref, eng::Object& o) {
    if (!ref) ref = eng::Ref<T>(o.get_or_add<T>());
    return ref.get();
}

// The listeners of an object, gathered first: a listener may change the object's components.
template <class I>
std::vector<I*> Listeners(const eng::Object& o) {
    std::vector<I*> out;
    // The cast goes sideways from a component to an interface that needn't derive from Component,
    // so any component can listen just by implementing it.
    for (eng::Component* c : o.components())
        if (auto* l = dynamic_cast<I*>(c)) out.push_back(l);
    return out;
}

constexpr const char* kInputCategoryPath = "InputCategory";

// Kept through engine_local, so the error below is logged once for the engine and not once for
// each fighter.
struct InputCategoryReport {
    bool reported = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Authorisation

void CombatAuthorization::on_create() {
    m_BreakoutController = eng::Ref<CombatBreakoutController>(object().get_or_add<CombatBreakoutController>());
    m_AttackController = eng::Ref<CombatAttackComponent>(object().get_or_add<CombatAttackComponent>());
    m_ReactionController = eng::Ref<CombatReactionController>(object().get_or_add<CombatReactionController>());
    m_Health = eng::Ref<CombatHealth>(object().get_or_add<CombatHealth>());
}

bool CombatAuthorization::IsAttackAllowed(const CombatAttack& attack) {
    CombatBreakoutController* breakout = Ensure(m_BreakoutController, object());
    CombatAttackComponent* attacks = Ensure(m_AttackController, object());
    CombatReactionController* reactions = Ensure(m_ReactionController, object());
    if (CombatHealth* health = Ensure(m_Health, object()); health && health->IsDead()) return false;
    // A reaction whose breakout hasn't opened refuses every attack. This comes before the test of
    // the current attack, so a reverse breakout can't get round it.
    if (reactions && reactions->IsReacting() && breakout->IsActive() && !breakout->IsBreakoutAllowed()) return false;
    // With an attack running and its breakout active, the answer rests with CanBeInterruptedBy,
    // which also accepts a reverse breakout. In the other cases nothing holds the fighter back.
    return !attacks->CurrentAttack() || !breakout->IsActive() || attacks->CanBeInterruptedBy(attack);
}

bool CombatAuthorization::IsBlockAllowed() {
    if (CombatHealth* health = Ensure(m_Health, object()); health && health->IsDead()) return false;
    CombatBreakoutController* breakout = Ensure(m_BreakoutController, object());
    // Blocks have no reverse breakout: while an action is active they wait for the ordinary
    // breakout.
    return !breakout->IsActive() || breakout->IsBreakoutAllowed();
}

// ---------------------------------------------------------------------------------------------
// The attack component

void CombatAttackComponent::on_create() {
    m_ActionController = eng::Ref<ActionController>(object().get_or_add<ActionController>());
    m_BreakoutController = eng::Ref<CombatBreakoutController>(object().get_or_add<CombatBreakoutController>());
    m_StrikeController = eng::Ref<CombatStrikeController>(object().get_or_add<CombatStrikeController>());
    m_Targets = eng::Ref<CombatTargets>(object().get_or_add<CombatTargets>());
    m_DelayedReactionFlag = eng::Ref<CombatDelayedReactionFlag>(object().get_or_add<CombatDelayedReactionFlag>());
    m_InputMatcher = eng::Resources::load<InputCategory>(kInputCategoryPath);
    if (!m_InputMatcher) {
        // Category damage tokens and the attack report need it; one line per run says why they
        // do nothing.
        InputCategoryReport& report = eng::engine_local<InputCategoryReport>();
        if (!report.reported) {
            report.reported = true;
            eng::Log::error(
                "resource \"InputCategory\" is missing or not an InputCategory: category damage tokens "
                "and attack reports are off",
                &object());
        }
    }
}

bool CombatAttackComponent::IsAttacking() const {
    const CombatBreakoutController* breakout = m_BreakoutController.get();
    // A current attack isn't enough: a held one stays current after PlayHoldAnimation, so the
    // breakout must be active as well.
    return m_CurrentAttack && breakout && breakout->IsActive();
}

bool CombatAttackComponent::CanBeInterruptedBy(const CombatAttack& attack) {
    if (!m_CurrentAttack) return true;
    CombatBreakoutController* breakout = Ensure(m_BreakoutController, object());
    // False in one case only: the breakout is active, hasn't opened, and the incoming attack can't
    // reverse it.
    return !(breakout->IsActive() && !breakout->IsBreakoutAllowed() &&
             !breakout->CanReverseBreakout(attack, *m_CurrentAttack));
}

void CombatAttackComponent::Interrupt() {
    if (!m_CurrentAttack) return;
    CombatBreakoutController* breakout = Ensure(m_BreakoutController, object());
    // With no active breakout the attack is simply forgotten: no AttackFinished is raised, and
    // strikes, actions and targets are left as they are.
    if (!breakout->IsActive()) {
        m_CurrentAttack.reset();
        return;
    }
    // Cleared before the event, so a listener that calls Interrupt again returns at once.
    // Listeners get null here, where FinishAttack passes the attack, and can tell an interruption
    // from a normal end.
    m_CurrentAttack.reset();
    AttackFinished.raise(nullptr);
    breakout->CancelAction();
    Ensure(m_StrikeController, object())->CancelAllStrikes();
    Ensure(m_ActionController, object())->FinishAllActions(true);
    CombatTargets* targets = Ensure(m_Targets, object());
    targets->SetVictim({});
    targets->SetAttacker({});
    // A delayed call left over from this attack would otherwise end the next one early.
    cancel_invoke("FinishAttack");
    cancel_invoke("PlayHoldAnimation");
}

void CombatAttackComponent::PerformWindup(const CombatAttackPtr& attack) {
    if (!attack) return;
    // A windup plays its animation and notifies listeners but doesn't become the current attack,
    // and schedules no strikes. Null parameters make the cast give null, so only the animation is
    // skipped.
    if (auto* windup = dynamic_cast<AttackWithWindupParameters*>(attack->AttackParameters))
        if (CombatAnimation* anim = FindCombatAnimation(object()))
            anim->PlayCombatAnimation(windup->WindupAnimation.get());
    Ensure(m_StrikeController, object())->CancelAllStrikes();
    for (AttackListener* listener : Listeners<AttackListener>(object())) listener->WindupStartedByMe(attack);
}

// Takes the latest of the animation's end, the breakout time and the strike times, less the blend
// time. With a 1.2 s animation, breakout at 0.9, strikes at 0.4 and 0.7 and a blend of 0.2, the
// result is 1.2 - 0.2 = 1.0.
float CombatAttackComponent::DetermineDuration(const AttackParameters* atkParams) {
    if (!atkParams) return 0;
    float longest = atkParams->AnimationToPlay ? atkParams->AnimationToPlay->length : 0.0f;
    longest = std::max(longest, atkParams->BreakOutTime);
    for (const StrikeData& strike : atkParams->Strikes) longest = std::max(longest, strike.Time);
    return longest - atkParams->AnimationBlendTime;
}

// Starts the attack without asking for permission or raising AttackFinished for an earlier one;
// CombatController does both beforehand. An attack without parameters is refused before any state
// changes.
void CombatAttackComponent::PerformAttack(const CombatAttackPtr& attackIn) {
    if (!attackIn) return;
    // Held for the whole start: listeners may replace the caller's pointer.
    const CombatAttackPtr attack = attackIn;
    AttackParameters* atkParams = attack->AttackParameters;
    if (!atkParams) {
        eng::Log::error("an attack without parameters cannot start", &object());
        return;
    }
    const eng::Ref<eng::Object> victim = attack->Victim();
    CombatStrikeController* strikes = Ensure(m_StrikeController, object());
    ActionController* actions = Ensure(m_ActionController, object());

    // Everything left from the previous attack goes before anything new is scheduled, since these
    // calls would take the new strikes, actions and delayed calls with it.
    strikes->CancelAllStrikes();
    cancel_invoke();
    actions->FinishAllActions(true);
    const float duration = DetermineDuration(atkParams);
    // Scales the attack object itself, so the listeners and the level report below read the scaled
    // value. Starting the same object twice would scale it twice: 10 with a factor of 1.5 gives
    // 15, then 22.5.
    if (!attack->NoDamageScale) attack->Damage = attack->Damage * DamageCalc.Evaluate(*attack, m_InputMatcher);
    Ensure(m_BreakoutController, object())
        ->ScheduleAction(duration, atkParams->BreakOutTime, atkParams->ReverseBreakOutTime);
    if (CombatAnimation* anim = FindCombatAnimation(object()))
        anim->CrossFadeCombatAnimation(atkParams->AnimationToPlay.get(), atkParams->AnimationBlendTime);
    strikes->ScheduleStrikes(attack);
    actions->ScheduleCombatActions(atkParams->Actions2, attack);
    Ensure(m_DelayedReactionFlag, object())->SetFlagWindow(atkParams->DelayReactionWindow);
    CombatTargets* targets = Ensure(m_Targets, object());
    targets->SetVictim(victim);
    targets->SetAttacker(object().ref());
    // Set before the notices go out, so a listener that asks for the current attack finds this
    // one.
    m_CurrentAttack = attack;

    const bool isPlayer = object().get<PlayerController>() != nullptr;
    if (isPlayer)
        if (EventDistributor* bus = EventDistributor::Instance())
            bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::AttackStarted, std::any(attack), 0));
    if (isPlayer)
        if (LevelManager* level = LevelManager::Instance()) level->OnPlayerAttackStarted(attack);

    AttackStarted.raise(attack);

    // Tells everyone the selector finds in the attack's direction, not just the victim. The
    // selector may list absent targets, which are skipped, and an object listed twice is told
    // twice.
    if (attack->TargetSelector) {
        std::vector<eng::Ref<eng::Object>> targeted;
        attack->TargetSelector->Targets(attack->AttackDirection, targeted);
        for (const eng::Ref<eng::Object>& t : targeted)
            if (const eng::Object* target = t.get())
                for (AttackTargetListener* listener : Listeners<AttackTargetListener>(*target))
                    listener->AttackStartedOnMe(attack);
    }
    for (AttackListener* listener : Listeners<AttackListener>(object())) listener->AttackStartedByMe(attack);

    // A held attack waits for the full animation before the hold is considered; others finish
    // after the duration, which is shorter by the blend time. With the 1.2 s animation and 0.2
    // blend from above, that is 1.2 against 1.0.
    if (atkParams->HoldAnimation)
        invoke("PlayHoldAnimation", atkParams->AnimationToPlay ? atkParams->AnimationToPlay->length : 0.0f);
    else
        invoke("FinishAttack", duration);

    ReportToLevel(*attack);
}

void CombatAttackComponent::ReportToLevel(const CombatAttack& attack) {
    if (!m_InputMatcher) return;
    using Action = AnalyticsAttributes::FirstContactType::ActionType;
    using Kick = AnalyticsAttributes::NumKicksExecuted::KickDirection;
    // The level counts whole damage; designer damage times the tokens may lie outside the
    // integer range (or be NaN), where a plain conversion is undefined.
    const int32_t damage = catalogue::TruncateToInt(attack.Damage);
    // The first category that matches wins, in the order punch, weapon, kick, and an attack in
    // none of them isn't reported. The direction stays All unless it is a kick.
    Action kind;
    Kick direction = Kick::All;
    if (IsPunchAttack(attack))
        kind = Action::Punch;
    else if (IsWeaponAttack(attack))
        kind = Action::Weapon;
    else if (IsKickAttack(attack, direction))
        kind = Action::Kick;
    else
        return;
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerAttacked(kind, direction, damage);
}

bool CombatAttackComponent::IsPunchAttack(const CombatAttack& attack) const {
    return m_InputMatcher && m_InputMatcher->IsTagCategory(InputCategory::TagCategory::Punch, attack);
}

bool CombatAttackComponent::IsWeaponAttack(const CombatAttack& attack) const {
    return m_InputMatcher && m_InputMatcher->IsTagCategory(InputCategory::TagCategory::Weapon, attack);
}

bool CombatAttackComponent::IsKickAttack(const CombatAttack& attack,
                                         AnalyticsAttributes::NumKicksExecuted::KickDirection& kickDirection) const {
    if (m_InputMatcher && m_InputMatcher->IsTagCategory(InputCategory::TagCategory::Kick, attack)) {
        kickDirection = m_InputMatcher->GetKickDirection(attack);
        return true;
    }
    // The out parameter is written on this path too, so callers needn't set it first.
    kickDirection = AnalyticsAttributes::NumKicksExecuted::KickDirection::All;
    return false;
}

void CombatAttackComponent::FinishAttack() {
    // Raised while the attack is still current, so listeners can read it; it is cleared last. With
    // no current attack they receive null and the targets are still cleared.
    AttackFinished.raise(m_CurrentAttack);
    if (m_CurrentAttack) Ensure(m_ActionController, object())->FinishAllActions(false);
    CombatTargets* targets = Ensure(m_Targets, object());
    targets->SetVictim({});
    targets->SetAttacker({});
    m_CurrentAttack.reset();
}

void CombatAttackComponent::PlayHoldAnimation() {
    if (m_CurrentAttack && m_CurrentAttack->AttackParameters) {
        const AttackParameters& p = *m_CurrentAttack->AttackParameters;
        // Holding needs a condition that is set and true for this object; without one the attack
        // finishes here. While it is held, AttackFinished isn't raised and the targets stay set.
        if (GameObjectConditionInterface* condition = p.HoldAnimCondition.get();
            condition && condition->IsValid(object().ref())) {
            // The attack stays current until something replaces it.
            if (CombatAnimation* anim = FindCombatAnimation(object())) anim->PlayCombatAnimation(p.HoldAnimation.get());
            return;
        }
    }
    FinishAttack();
}

void CombatAttackComponent::describe(eng::TypeBuilder<CombatAttackComponent>& b) {
    // PerformAttack and Interrupt refer to the two methods by these strings, so a rename has to be
    // made in all three places.
    b.property("IsAttacking", &CombatAttackComponent::IsAttacking)
        .method("FinishAttack", &CombatAttackComponent::FinishAttack)
        .method("PlayHoldAnimation", &CombatAttackComponent::PlayHoldAnimation);
}

// ---------------------------------------------------------------------------------------------
// The controller

void CombatController::on_create() {
    // Keep this first: the authorization's on_create adds a CombatAttackComponent, and the next
    // line only looks one up. Without one, requests still stop blocks and reactions but start no
    // attack.
    m_Authorization = eng::Ref<CombatAuthorization>(object().get_or_add<CombatAuthorization>());
    m_AttackComponent = eng::Ref<CombatAttackComponent>(object().get<CombatAttackComponent>());
    m_ReactionController = eng::Ref<CombatReactionController>(object().get_or_add<CombatReactionController>());
    m_BlockController = eng::Ref<CombatBlockController>(object().get<CombatBlockController>());
    m_DelayedReactionFlag = eng::Ref<CombatDelayedReactionFlag>(object().get_or_add<CombatDelayedReactionFlag>());
    if (CombatDelayedReactionFlag* flag = m_DelayedReactionFlag.get())
        flag->FlagUnset.add(eng::Event<>::Handler::bind(this, &CombatController::OnDelayedReactionStopped));
}

void CombatController::RequestWindup(const CombatAttackPtr& attack) {
    if (!attack) return;
    CombatAuthorization* auth = Ensure(m_Authorization, object());
    // A refused windup is dropped without notice. An accepted one interrupts neither the current
    // attack nor a reaction, though PerformWindup cancels pending strikes.
    if (!auth->IsAttackAllowed(*attack)) return;
    if (CombatAttackComponent* attacks = m_AttackComponent.get()) attacks->PerformWindup(attack);
}

void CombatController::RequestAttack(const CombatAttackPtr& attack) {
    if (!attack) return;
    CombatAuthorization* auth = Ensure(m_Authorization, object());
    if (auth->IsAttackAllowed(*attack)) PerformAttack(attack);
}

void CombatController::PerformAttack(const CombatAttackPtr& attack) {
    // The caller's reference may be the very pointer that Interrupt clears, such as the current
    // attack, so a copy keeps the attack alive until it starts.
    const CombatAttackPtr keep = attack;
    StopBlock();
    CombatAttackComponent* attacks = m_AttackComponent.get();
    if (attacks) attacks->Interrupt();
    if (CombatReactionController* reactions = Ensure(m_ReactionController, object())) reactions->Interrupt();
    if (attacks) attacks->PerformAttack(keep);
}

void CombatController::RequestAttackAsReaction(AttackParameters* atkParams, eng::Ref<eng::Object> victim) {
    // Doesn't ask IsAttackAllowed, so it can start during a reaction that would refuse ordinary
    // attacks; PerformAttack then interrupts that reaction.
    PerformAttack(std::make_shared<CombatAttack>(atkParams, object().ref(), victim));
}

void CombatController::RequestReaction(const CombatReactionPtr& reaction) {
    if (!reaction) return;
    const CombatAttackComponent* attacks = m_AttackComponent.get();
    const CombatAttack* current = attacks ? attacks->CurrentAttack().get() : nullptr;
    const CombatAttack* incoming = reaction->Attack();
    // True when the fighter is hit by the one it is attacking. If the player attacks an enemy and
    // that enemy strikes back, the reaction can wait; a hit from a second enemy plays at once.
    // Testing the victim first keeps two absent references from counting as a match.
    const bool counterHit = current && incoming && current->Victim() && current->Victim() == incoming->Attacker;
    const CombatDelayedReactionFlag* flag = m_DelayedReactionFlag.get();
    if (flag && flag->IsSet() && counterHit) {
        // There is one place for a held reaction, so a later counter-hit replaces an earlier one.
        m_DelayedReaction = reaction;
        return;
    }
    PerformReaction(reaction);
}

void CombatController::PerformReaction(const CombatReactionPtr& reaction) {
    const CombatReactionPtr keep = reaction;
    StopBlock();
    if (CombatAttackComponent* attacks = m_AttackComponent.get()) attacks->Interrupt();
    CombatReactionController* reactions = Ensure(m_ReactionController, object());
    // Interrupting has to come before PlayReaction, or it would stop the reaction just started.
    reactions->Interrupt();
    reactions->PlayReaction(keep);
}

void CombatController::OnDelayedReactionStopped() {
    // The place is emptied before the request, because RequestReaction may fill it again if the
    // flag has been set anew. If the attack has ended meanwhile, the reaction plays straight away.
    CombatReactionPtr held = std::move(m_DelayedReaction);
    m_DelayedReaction.reset();
    if (held) RequestReaction(held);
}

void CombatController::StartBlock(BlockParameters* blockParams) {
    // Looked up on each call, so a block controller added after on_create is found. Both checks
    // come before the interruptions: a refused block leaves the current attack or reaction
    // running.
    CombatBlockController* block = object().get<CombatBlockController>();
    if (!block || !Ensure(m_Authorization, object())->IsBlockAllowed()) return;
    if (CombatAttackComponent* attacks = m_AttackComponent.get()) attacks->Interrupt();
    Ensure(m_ReactionController, object())->Interrupt();
    block->StartBlock(blockParams);
}

void CombatController::StopBlock() {
    if (CombatBlockController* block = object().get<CombatBlockController>()) block->StopBlock();
}

bool CombatController::IsBlocking() const {
    const CombatBlockController* block = object().get<CombatBlockController>();
    return block && block->IsBlocking();
}

bool CombatController::IsInCombat() const {
    const CombatAttackComponent* attacks = m_AttackComponent.get();
    // Blocking alone doesn't count as combat, nor does a held attack whose breakout is no longer
    // active.
    return (attacks && attacks->IsAttacking()) || IsReacting();
}

bool CombatController::IsReacting() const {
    const CombatReactionController* reactions = m_ReactionController.get();
    return reactions && reactions->IsReacting();
}

}  // namespace qs
