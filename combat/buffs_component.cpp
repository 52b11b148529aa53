/*
 * Keeps one shared token both here and on the attack component, so whether a buff runs is simply
 * whether Token is set. StartBuff adds the token and schedules a cancel on the timeline that
 * on_update advances; that cancel and the strike event both lead to EndBuff, which takes the token
 * away again. on_create must run first, as it fetches the components and subscribes to strikes.
 */
#include "combat/buffs_component.hpp"

#include "combat/combat_controller.hpp"
#include "combat/combat_strikes.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

void BuffsComponent::on_create() {
    CAC = eng::Ref<CombatAttackComponent>(RVExtensions::GetOrCreateComponent<CombatAttackComponent>(object()));
    EffectsContainer =
        eng::Ref<EffectsTableComponent>(RVExtensions::GetOrCreateComponent<EffectsTableComponent>(object()));
    if (auto* strikes = RVExtensions::GetOrCreateComponent<CombatStrikeController>(object()))
        strikes->StrikeImpacted.add(
            eng::Event<CombatContactPtr>::Handler::bind(this, &BuffsComponent::OnStrikeImpacted));
}

void BuffsComponent::on_update() { Step(eng::Engine::current().clock().delta()); }

void BuffsComponent::StartBuff(float value, float duration) {
    if (Token) EndBuff();
    Token = std::make_shared<DamageToken>(value);
    if (CombatAttackComponent* cac = CAC.get()) cac->AddDamageToken(Token);
    MahTimeline.ScheduleEvent(std::make_shared<RVTimelineEvent>(duration, std::make_shared<Command_CancelBuff>(this)));
    if (BuffEffect)
        if (EffectsTableComponent* effects = EffectsContainer.get())
            effects->RequestOverrideDuration(BuffEffect.get(), duration);
}

// The callers in this class test Token first, so a buff is removed only once. The attack component
// is given the raw pointer, so Token is released last.
void BuffsComponent::EndBuff() {
    if (CombatAttackComponent* cac = CAC.get()) cac->RemoveDamageToken(Token.get());
    if (BuffEffect)
        if (EffectsTableComponent* effects = EffectsContainer.get()) effects->RemoveOverride(BuffEffect.get());
    Token.reset();
}

void BuffsComponent::Timeout() {
    if (Token) EndBuff();
}

void BuffsComponent::OnStrikeImpacted(CombatContactPtr) {
    if (Token) EndBuff();
}

void BuffsComponent::describe(eng::TypeBuilder<BuffsComponent>& b) {
    b.field("BuffEffect", &BuffsComponent::BuffEffect);
}

}  // namespace qs
