/*
 * Implements the conditions and coroutine actions that authored combat data runs against a fight.
 * The conditions about a strike's outcome ask the context's single contact first and fall back to
 * the whole attack when there is none. The movement actions take one step, yield, and recheck both
 * fighters on resuming, because either may vanish while the routine is suspended. The chaining
 * actions build a new attack or reaction and hand it to the fighter's CombatController.
 */
#include "combat/combat_action_assets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/evade_controller.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

namespace {

// The one contact a contact or reaction context stands for; null for an attack.
CombatContactPtr ContactOf(const CombatContext& context) {
    // A dynamic_cast of null yields null, so an empty context and one that provides no contact
    // both give null here.
    auto* provider = dynamic_cast<CombatContactProvider*>(context.get());
    return provider ? provider->Contact() : nullptr;
}

// An object already marked for destruction counts as gone even while its reference is still alive.
bool Gone(const eng::Ref<eng::Object>& o) { return !o.alive() || o->destroying(); }

eng::Ref<eng::Object> AttackerRef(const CombatContext& context) {
    CombatAttack* attack = context ? context->Attack() : nullptr;
    return attack ? attack->Attacker : eng::Ref<eng::Object>();
}

// Where the attacker stands DistanceFromVictim beside the target, on its own side.
float Destination(float attackerX, float targetX, float distance) {
    // With distance 0.5 and a target at 5, an attacker at 2 is sent to 4.5 and one at 8 to 5.5.
    // Equal positions fall to the right-hand side.
    return attackerX < targetX ? targetX - distance : targetX + distance;
}

void MoveX(eng::Object& o, float step) { o.translate(eng::Vec3{step, 0, 0}); }

void Release(const eng::Ref<eng::Object>& target) {
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance())
        monitor->RemoveIgnoreEnemy(target.get());
}

}  // namespace

bool AttackCausedDeath::IsValid(CombatContext context) {
    // A contact's own answer is final even when it is false: the attack's other contacts are not
    // consulted, so with two victims each is judged alone.
    if (CombatContactPtr c = ContactOf(context)) return c->CausedDeath;
    CombatAttack* a = context ? context->Attack() : nullptr;
    return a && a->AnyCausedDeath();
}

bool AttackEvaded::IsValid(CombatContext context) {
    if (CombatContactPtr c = ContactOf(context)) return c->Evaded;
    CombatAttack* a = context ? context->Attack() : nullptr;
    return a && a->AnyEvaded();
}

bool AttackImpacted::IsValid(CombatContext context) {
    if (CombatContactPtr c = ContactOf(context)) return c->Impacted;
    CombatAttack* a = context ? context->Attack() : nullptr;
    return a && a->AnyImpacted();
}

bool VictimInterrupted::IsValid(CombatContext context) {
    // The contact stores the negative, so it is inverted before the comparison: an interrupted
    // victim matches Interrupted true, any other matches Interrupted false.
    if (CombatContactPtr c = ContactOf(context)) return Interrupted == !c->VictimWasNotInterrupted;
    CombatAttack* a = context ? context->Attack() : nullptr;
    // With no attack, or one without interrupted contacts, the right side is false, so the
    // condition holds when Interrupted is false, even for an empty context.
    return Interrupted == (a && a->AnyInterrupted());
}
void VictimInterrupted::describe(eng::TypeBuilder<VictimInterrupted>& b) {
    b.field("Interrupted", &VictimInterrupted::Interrupted);
}

bool VictimIsFacingAttacker::IsValid(CombatContext context) {
    eng::Object* victim = context ? context->Victim().get() : nullptr;
    eng::Object* attacker = AttackerRef(context).get();
    const CharacterFacing* facing = victim ? victim->get<CharacterFacing>() : nullptr;
    // Missing data gives false whatever Away says, so Away does not simply negate the result.
    if (!facing || !attacker) return false;
    const bool attackerRight = attacker->position().x > victim->position().x;
    const bool faces = attackerRight ? facing->CurrentFacing == Facing::Right : facing->CurrentFacing == Facing::Left;
    // Attacker at 3, victim at 1 facing Right: faces is true, so the result is true with Away
    // false and false with Away true.
    return faces != Away;
}
void VictimIsFacingAttacker::describe(eng::TypeBuilder<VictimIsFacingAttacker>& b) {
    b.field("Away", &VictimIsFacingAttacker::Away);
}

bool HitsReceivedCount::IsValid(CombatContext context) {
    eng::Object* victim = context ? context->Victim().get() : nullptr;
    const StrikeTracker* tracker = victim ? victim->get<StrikeTracker>() : nullptr;
    // An empty context or a missing victim ends up here as well, since both leave tracker null.
    if (!tracker) throw std::runtime_error("Unable to use HitReceivedCount without StrikeTracker Component");
    return tracker->StrikeCount(Duration) >= HitCount;
}
void HitsReceivedCount::describe(eng::TypeBuilder<HitsReceivedCount>& b) {
    b.field("HitCount", &HitsReceivedCount::HitCount).field("Duration", &HitsReceivedCount::Duration);
}

ActionRoutine AttackCompleted::Run(GameObjectContext context) {
    eng::Object* o = context.get();
    if (EnemyController* enemy = o ? o->get<EnemyController>() : nullptr) enemy->AttackCompleted.raise();
    co_return;
}

ActionRoutine AttackerEffectOnVictim::Run(CombatContext context) {
    eng::Object* attacker = AttackerRef(context).get();
    eng::Object* victim = context ? context->Victim().get() : nullptr;
    if (Tag.get() && attacker && victim) {
        CombatEffects* shown = RVExtensions::GetOrCreateComponent<CombatEffects>(*victim);
        RVExtensions::GetOrCreateComponent<EffectsTableComponent>(*attacker)->PlayEffectOn(Tag.get(), shown);
    }
    co_return;
}
void AttackerEffectOnVictim::describe(eng::TypeBuilder<AttackerEffectOnVictim>& b) {
    b.field("Tag", &AttackerEffectOnVictim::Tag);
}

ActionRoutine AttackerAttachToTarget::Run(CombatContext context) {
    const eng::Ref<eng::Object> attacker = AttackerRef(context);
    const eng::Ref<eng::Object> target = context ? context->Victim() : eng::Ref<eng::Object>();
    if (Gone(target) || Gone(attacker)) co_return;
    // From here on the target is ignored by the monitor until Release, so the exits below either
    // release it themselves or leave that to Finish.
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance()) monitor->AddIgnoreEnemy(target.get());

    bool attached = false;
    float travelLeft = MaxTravelDistance;
    float timeLeft = InitialBlendTime;
    // Without a blend time the attacker counts as attached at once: its first step covers the
    // whole gap, and MaxTravelDistance does not limit it.
    if (InitialBlendTime <= 0) {
        attached = true;
    } else if (timeLeft <= 0 || travelLeft <= 0) {
        Release(target);
        co_return;
    }
    for (;;) {
        // Either side destroyed mid-run ends it; Finish still releases the target.
        if (Gone(target) || Gone(attacker)) co_return;
        const float dt = eng::Engine::current().clock().delta();
        const float x = attacker->position().x;
        // Worked out anew after each resume, so the attacker follows a moving target.
        const float destination = Destination(x, target->position().x, DistanceFromVictim);
        float step = destination - x;
        // Taking dt / timeLeft of the remaining gap gives an even pace: with 0.3 to go, 0.1 left
        // and dt 0.025 the step is a quarter, 0.075; next frame it is a third of 0.225, again
        // 0.075. The inner clamp stops a long frame from overshooting, the outer one keeps the
        // step within the travel budget.
        if (!attached) step = std::clamp(step * std::clamp(dt / timeLeft, 0.0f, 1.0f), -travelLeft, travelLeft);
        MoveX(*attacker, step);
        attached = std::fabs(attacker->position().x - destination) <= std::numeric_limits<float>::denorm_min();
        timeLeft -= dt;
        travelLeft -= std::fabs(step);
        co_yield nullptr;
        // Tested after the yield, so an unattached pass starts only with time and travel left; the
        // division by timeLeft and the bounds of the clamp above depend on that.
        if (!attached && (timeLeft <= 0 || travelLeft <= 0)) {
            Release(target);
            co_return;
        }
    }
}

void AttackerAttachToTarget::Finish(CombatContext context, bool) {
    // Finished and interrupted runs are treated alike; Run may already have released the target
    // itself.
    if (context) Release(context->Victim());
}

void AttackerAttachToTarget::describe(eng::TypeBuilder<AttackerAttachToTarget>& b) {
    b.field("InitialBlendTime", &AttackerAttachToTarget::InitialBlendTime)
        .field("MaxTravelDistance", &AttackerAttachToTarget::MaxTravelDistance)
        .field("DistanceFromVictim", &AttackerAttachToTarget::DistanceFromVictim);
}

ActionRoutine AttackerScaledMovement::Run(CombatContext context) {
    const eng::Ref<eng::Object> attacker = AttackerRef(context);
    const eng::Ref<eng::Object> target = context ? context->Victim() : eng::Ref<eng::Object>();
    if (Gone(target) || Gone(attacker)) co_return;
    if (std::fabs(attacker->position().x - target->position().x) > MaxDistanceFromVictim) co_return;
    float travelLeft = TravelDistance;
    float timeLeft = Duration;
    for (;;) {
        if (Gone(target) || Gone(attacker)) co_return;
        // Has to precede the division by timeLeft below; it also ends a run authored with no
        // duration or no travel before it moves.
        if (timeLeft <= 0 || travelLeft <= 0) co_return;
        const float x = attacker->position().x;
        const float toMove = Destination(x, target->position().x, DistanceFromVictim) - x;
        if (std::fabs(toMove) < DistanceFromVictim) co_return;
        const float dt = eng::Engine::current().clock().delta();
        // With 1 to go, 0.1 left, dt 0.025 and a TravelDistance of 0.1, a quarter would be 0.25,
        // so the step is cut to 0.1; that uses up the budget and the next pass ends.
        const float step = std::clamp(toMove * std::clamp(dt / timeLeft, 0.0f, 1.0f), -travelLeft, travelLeft);
        MoveX(*attacker, step);
        timeLeft -= dt;
        travelLeft -= std::fabs(step);
        co_yield nullptr;
    }
}

void AttackerScaledMovement::describe(eng::TypeBuilder<AttackerScaledMovement>& b) {
    b.field("Duration", &AttackerScaledMovement::Duration)
        .field("DistanceFromVictim", &AttackerScaledMovement::DistanceFromVictim)
        .field("TravelDistance", &AttackerScaledMovement::TravelDistance)
        .field("MaxDistanceFromVictim", &AttackerScaledMovement::MaxDistanceFromVictim);
}

ActionRoutine PerformAttack::Run(CombatContext context) {
    if (!context) co_return;
    const eng::Ref<eng::Object> attackerOfContext = AttackerRef(context);
    const eng::Ref<eng::Object> victimOfContext = context->Victim();
    // For a context where A struck B, ByVictim makes B the attacker and A the victim of the new
    // attack.
    const eng::Ref<eng::Object> attacker = ByVictim ? victimOfContext : attackerOfContext;
    const eng::Ref<eng::Object> victim = ByVictim ? attackerOfContext : victimOfContext;
    if (Gone(attacker)) co_return;
    RVExtensions::GetOrCreateComponent<CombatController>(*attacker.get())
        ->PerformAttack(std::make_shared<CombatAttack>(Attack.get(), attacker, victim));
}

void PerformAttack::describe(eng::TypeBuilder<PerformAttack>& b) {
    b.field("Attack", &PerformAttack::Attack).field("ByVictim", &PerformAttack::ByVictim);
}

ActionRoutine PerformReaction::Run(CombatContext context) {
    CombatAttack* attack = context ? context->Attack() : nullptr;
    if (!attack) co_return;
    eng::Ref<eng::Object> target = Target == TargetType::Attacker ? attack->Attacker : context->Victim();
    // The partner is looked up on the target chosen above and replaces it, so the test that
    // follows must cover the partner as well.
    if (OnTargetsPartner.get() && !Gone(target))
        target = RVExtensions::GetOrCreateComponent<CombatTargets>(*target.get())->Get(*OnTargetsPartner.get());
    if (Gone(target)) co_return;
    CombatContactPtr contact = ContactOf(context);
    // The context's contact is reused only if it is about this very target. Otherwise, say when
    // the attacker is to react, a contact without a strike is added to the attack and from then on
    // counts in its All and Any queries.
    if (!contact || contact->Victim().get() != target.get())
        contact = attack->Share(attack->AddContact(target, nullptr));
    RVExtensions::GetOrCreateComponent<CombatController>(*target.get())
        ->PerformReaction(std::make_shared<CombatReaction>(Reaction.get(), contact));
}

void PerformReaction::describe(eng::TypeBuilder<PerformReaction>& b) {
    b.field("Reaction", &PerformReaction::Reaction)
        .field("Target", &PerformReaction::Target)
        .field("OnTargetsPartner", &PerformReaction::OnTargetsPartner);
}

ActionRoutine EvadeStarted::Run(GameObjectContext context) {
    if (eng::Object* o = context.get()) {
        EvadeController* evades = RVExtensions::GetOrCreateComponent<EvadeController>(*o);
        evades->OnEvadeStarted();
        evades->SetSkillEvadeEffect(&SkillEvadeSocket, SkillEvadeEffect.get(), SkillEvadeAudioCue.get());
    }
    co_return;
}

void EvadeStarted::describe(eng::TypeBuilder<EvadeStarted>& b) {
    b.field("SkillEvadeSocket", &EvadeStarted::SkillEvadeSocket)
        .field("SkillEvadeEffect", &EvadeStarted::SkillEvadeEffect)
        .field("SkillEvadeAudioCue", &EvadeStarted::SkillEvadeAudioCue);
}

void register_combat_action_asset_types() {
    // The numbers must match the TargetType values in the header, or an authored name would select
    // the other fighter.
    eng::register_enum<PerformReaction::TargetType>("combat.PerformReaction.TargetType",
                                                    {{"Victim", 0}, {"Attacker", 1}});
    eng::register_type<AttackCausedDeath>("combat.AttackCausedDeath");
    eng::register_type<AttackEvaded>("combat.AttackEvaded");
    eng::register_type<AttackImpacted>("combat.AttackImpacted");
    eng::register_type<VictimInterrupted>("combat.VictimInterrupted");
    eng::register_type<VictimIsFacingAttacker>("combat.VictimIsFacingAttacker");
    eng::register_type<HitsReceivedCount>("combat.HitsReceivedCount");
    eng::register_type<AttackCompleted>("combat.AttackCompleted");
    eng::register_type<AttackerEffectOnVictim>("combat.AttackerEffectOnVictim");
    eng::register_type<AttackerAttachToTarget>("combat.AttackerAttachToTarget");
    eng::register_type<AttackerScaledMovement>("combat.AttackerScaledMovement");
    eng::register_type<PerformAttack>("combat.PerformAttack");
    eng::register_type<PerformReaction>("combat.PerformReaction");
    eng::register_type<EvadeStarted>("combat.EvadeStarted");
}

}  // namespace qs
