/*
 * Decides whether an enemy strike that missed was dodged on purpose. OpenOn builds a window,
 * subscribes its four handlers to the attacker's and the player's components and opens it.
 * OnPlayerEvaded then sets a flag, which OnStrikeMissed reads to choose the callback and the
 * gameplay events. An impact or the end of the attack leads to Cleanup, which clears the callbacks
 * and removes the subscriptions.
 */
#include "combat/skill_evade.hpp"

#include <any>

#include "combat/combat_controller.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/evade_controller.hpp"
#include "core/event_distributor.hpp"
#include "core/rv_extensions.hpp"

namespace qs {

namespace {
// Without an event distributor the event is dropped silently.
void Send(GameplayEvent::Type type, std::any info) {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(type, std::move(info), 0));
}
}  // namespace

SkillEvade::SkillEvade(AttackerCallback success, AttackerCallback miss, CombatStrikeController* strikes,
                       CombatAttackComponent* attacks, EvadeController* evades)
    : SkillEvadeSuccess(std::move(success)), AttackMiss(std::move(miss)) {
    if (strikes) strikeController.emplace_back(strikes);
    if (attacks) attackComponent.emplace_back(attacks);
    if (evades) evadeController.emplace_back(evades);
}

// Offsets the window's own address by the slot, so each handler of each living window has a
// distinct key that Cleanup can rebuild without storing it. A window at address 1000 uses 1001 to
// 1004.
eng::DelegateKey SkillEvade::Key(Slot slot) const {
    return eng::DelegateKey(reinterpret_cast<const char*>(this) + slot);
}

void SkillEvade::OnPlayerEvaded() {
    // Evades outside the open window do not count. The flag is not lowered again, so one evade
    // covers all later misses reported to this window.
    if (windowStatus == WindowStatus::Open) PlayerHasEvadedInsideWindow = true;
}

void SkillEvade::OnStrikeMissed(CombatContactPtr contact) {
    if (!contact) return;
    // Read once, so that a callback touching the window cannot make the events below disagree with
    // the callback chosen.
    const bool skill = PlayerHasEvadedInsideWindow;
    if (skill) {
        SkillEvadeSuccess(contact->Attacker);
        // Marked before the events go out, so whoever receives the contact with SkillEvade already
        // sees it as evaded.
        contact->Evaded = true;
    } else {
        AttackMiss(contact->Attacker);
    }
    using T = GameplayEvent::Type;
    if (skill) {
        // Sent first and with an empty payload; the contact travels only with the SkillEvade event
        // that follows.
        Send(T::SkillEvadeStarted, {});
        Send(T::SkillEvade, contact);
    } else {
        Send(T::Evade, contact);
    }
}

void SkillEvade::OnStrikeImpacted(CombatContactPtr) {
    windowStatus = WindowStatus::None;
    Cleanup();
}

// Subscribed to AttackFinished, so it runs whenever the attacker's component raises that event,
// whichever attack is passed.
void SkillEvade::OnAttackCancelled(CombatAttackPtr attack) {
    Send(GameplayEvent::Type::EvadeCancelled, attack);
    windowStatus = WindowStatus::None;
    Cleanup();
}

void SkillEvade::Cleanup() {
    SkillEvadeSuccess = {};
    AttackMiss = {};
    // Removal compares keys only, so stand-ins with the same keys find the subscriptions.
    const eng::Event<CombatContactPtr>::Handler impacted(Key(kImpacted), [](CombatContactPtr) {});
    const eng::Event<CombatContactPtr>::Handler missed(Key(kMissed), [](CombatContactPtr) {});
    const eng::Event<CombatAttackPtr>::Handler cancelled(Key(kCancelled), [](CombatAttackPtr) {});
    const eng::Event<>::Handler evaded(Key(kEvaded), [] {});
    // References that no longer resolve to a component are skipped, here and in the loops below.
    for (const auto& s : strikeController)
        if (CombatStrikeController* c = s.get()) {
            c->StrikeImpacted.remove(impacted);
            c->StrikeMissed.remove(missed);
        }
    for (const auto& a : attackComponent)
        if (CombatAttackComponent* c = a.get()) c->AttackFinished.remove(cancelled);
    for (const auto& e : evadeController)
        if (EvadeController* c = e.get()) c->UnregisterDelegate(evaded);
}

// This and the other handler makers call shared_from_this, so the window must already be held by a
// shared_ptr; on a plain object, or inside the constructor, the call would throw.
eng::Event<>::Handler SkillEvade::PlayerEvadedHandler() {
    return eng::Event<>::Handler(Key(kEvaded), [self = shared_from_this()] { self->OnPlayerEvaded(); });
}

eng::Event<CombatContactPtr>::Handler SkillEvade::StrikeImpactedHandler() {
    return eng::Event<CombatContactPtr>::Handler(
        Key(kImpacted), [self = shared_from_this()](CombatContactPtr c) { self->OnStrikeImpacted(std::move(c)); });
}

eng::Event<CombatContactPtr>::Handler SkillEvade::StrikeMissedHandler() {
    return eng::Event<CombatContactPtr>::Handler(
        Key(kMissed), [self = shared_from_this()](CombatContactPtr c) { self->OnStrikeMissed(std::move(c)); });
}

eng::Event<CombatAttackPtr>::Handler SkillEvade::AttackCancelledHandler() {
    return eng::Event<CombatAttackPtr>::Handler(
        Key(kCancelled), [self = shared_from_this()](CombatAttackPtr a) { self->OnAttackCancelled(std::move(a)); });
}

std::shared_ptr<SkillEvade> SkillEvade::OpenOn(eng::Object& attacker, eng::Object& player) {
    EvadeController* evades = RVExtensions::GetOrCreateComponent<EvadeController>(player);
    CombatStrikeController* strikes = RVExtensions::GetOrCreateComponent<CombatStrikeController>(attacker);
    CombatAttackComponent* attacks = RVExtensions::GetOrCreateComponent<CombatAttackComponent>(attacker);
    auto window = std::make_shared<SkillEvade>(AttackerCallback::bind(evades, &EvadeController::OnSkillEvadeSuccess),
                                               AttackerCallback::bind(evades, &EvadeController::OnAttackMissNoEvade),
                                               strikes, attacks, evades);
    if (evades) evades->RegisterDelegate(window->PlayerEvadedHandler());
    if (strikes) {
        strikes->StrikeImpacted.add(window->StrikeImpactedHandler());
        strikes->StrikeMissed.add(window->StrikeMissedHandler());
    }
    if (attacks) attacks->AttackFinished.add(window->AttackCancelledHandler());
    // Opened last, once the handlers are in place; until then OnPlayerEvaded ignores evades.
    window->OpenWindow();
    // The caller may drop the result as long as one subscription was made, since the handlers
    // share ownership.
    return window;
}

}  // namespace qs
