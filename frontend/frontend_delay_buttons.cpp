/*
 * Buttons that act some time after they are clicked: passing the click on, switching objects on or
 * off, or running a derived class's own action. A click sets the delay and on_update acts once it
 * has triggered; except for FrontendPanelEnabling, an instant delay is dealt with inside the click
 * itself. Several classes also act from on_disable, so that a click still waiting is not lost when
 * the updates stop. Resetting the delay marks the click as used up, which keeps one click from
 * acting twice.
 */
#include "frontend/frontend_delay_buttons.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
// Null targets are skipped here, so callers can pass an unset or expired reference straight in.
void SendDelayButtonClick(eng::Object* target) {
    if (target) target->world().send_message(target, "OnClick");
}
}  // namespace

// ---- FrontendBehaviourWithDelay

void FrontendBehaviourWithDelay::on_start() {
    // Reset comes before InnerStart, so a derived class that sets the delay there keeps it.
    delay.Reset();
    InnerStart();
}

// InnerUpdate runs first, so the derived class has its state for this frame ready when Trigger is
// called.
void FrontendBehaviourWithDelay::on_update() {
    InnerUpdate();
    if (delay.IsTriggered()) {
        Trigger();
        // The reset follows Trigger, so a delay that Trigger itself sets is cleared again.
        delay.Reset();
    }
}

void FrontendBehaviourWithDelay::OnClick() {
    delay.Set();
    if (delay.IsInstant()) {
        Trigger();
        delay.Reset();
    }
}

void FrontendBehaviourWithDelay::describe(eng::TypeBuilder<FrontendBehaviourWithDelay>& b) {
    b.field("delay", &FrontendBehaviourWithDelay::delay).method("OnClick", &FrontendBehaviourWithDelay::OnClick);
}

// ---- FrontendArbitaryButtonRedirect

void FrontendArbitaryButtonRedirect::on_start() { delay.Reset(); }

void FrontendArbitaryButtonRedirect::OnClick() {
    delay.Set();
    if (delay.IsInstant()) Fire();
}

void FrontendArbitaryButtonRedirect::on_update() {
    if (delay.IsTriggered()) Fire();
}

// A click still waiting is sent now, ahead of its time, because on_update will not run to send it
// later.
void FrontendArbitaryButtonRedirect::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendArbitaryButtonRedirect::Fire() {
    // Reset before sending: if the click's handler disables this object, on_disable finds nothing
    // pending and does not send a second click.
    delay.Reset();
    SendDelayButtonClick(redirectTarget.get());
}

void FrontendArbitaryButtonRedirect::describe(eng::TypeBuilder<FrontendArbitaryButtonRedirect>& b) {
    b.field("redirectTarget", &FrontendArbitaryButtonRedirect::redirectTarget)
        .field("delay", &FrontendArbitaryButtonRedirect::delay)
        .method("OnClick", &FrontendArbitaryButtonRedirect::OnClick);
}

// ---- FrontendArbitaryEnabler

void FrontendArbitaryEnabler::on_start() { delay.Reset(); }

void FrontendArbitaryEnabler::OnClick() {
    delay.Set();
    if (delay.IsInstant()) Fire();
}

void FrontendArbitaryEnabler::on_update() {
    if (delay.IsTriggered()) Fire();
}

void FrontendArbitaryEnabler::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendArbitaryEnabler::Fire() {
    delay.Reset();
    // The delay is already reset, so a component that is not enabled uses up the click without
    // changing anything.
    if (!enabled()) return;
    for (const EnablableThing& thing : stateChangers) {
        eng::Object* target = thing.stateChanger.get();
        if (!target) continue;
        switch (thing.action) {
            case Action::Enable: target->set_active(true); break;
            case Action::Disable: target->set_active(false); break;
            // Toggles on the state in the hierarchy, unlike FrontendPanelEnabling, which looks at
            // the object's own flag. An object that is on beneath an inactive parent counts as off
            // here and is set active.
            case Action::Toggle: target->set_active(!target->active_in_hierarchy()); break;
        }
    }
}

void FrontendArbitaryEnabler::EnablableThing::describe(eng::TypeBuilder<EnablableThing>& b) {
    b.field("stateChanger", &EnablableThing::stateChanger).field("action", &EnablableThing::action);
}

void FrontendArbitaryEnabler::describe(eng::TypeBuilder<FrontendArbitaryEnabler>& b) {
    b.field("stateChangers", &FrontendArbitaryEnabler::stateChangers)
        .field("delay", &FrontendArbitaryEnabler::delay)
        .method("OnClick", &FrontendArbitaryEnabler::OnClick);
}

// ---- FrontendArbitaryRedirectSequence

void FrontendArbitaryRedirectSequence::on_start() { delay.Reset(); }

void FrontendArbitaryRedirectSequence::OnClick() {
    delay.Set();
    if (delay.IsInstant()) Fire();
}

void FrontendArbitaryRedirectSequence::on_update() {
    if (delay.IsTriggered()) Fire();
}

void FrontendArbitaryRedirectSequence::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendArbitaryRedirectSequence::Fire() {
    delay.Reset();
    if (!enabled()) return;
    // The clicks go out in list order, and a target listed twice is clicked twice.
    for (const eng::Ref<eng::Object>& target : redirectTargets) SendDelayButtonClick(target.get());
}

void FrontendArbitaryRedirectSequence::describe(eng::TypeBuilder<FrontendArbitaryRedirectSequence>& b) {
    b.field("redirectTargets", &FrontendArbitaryRedirectSequence::redirectTargets)
        .field("delay", &FrontendArbitaryRedirectSequence::delay)
        .method("OnClick", &FrontendArbitaryRedirectSequence::OnClick);
}

// ---- FrontendPanelEnabling

void FrontendPanelEnabling::StartUp() { delay.Reset(); }

// Only sets the delay, with no check for an instant one, so the panel never changes within the
// click itself but from on_update or on_disable.
void FrontendPanelEnabling::OnClick() { delay.Set(); }

// A click left over from before the object was enabled is dropped rather than carried out late.
void FrontendPanelEnabling::on_enable() {
    if (delay.IsSet()) delay.Reset();
}

void FrontendPanelEnabling::on_update() {
    if (delay.IsTriggered()) Fire();
}

void FrontendPanelEnabling::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendPanelEnabling::Fire() {
    eng::Object* target = panel.get();
    // A missing panel or a component that is not enabled still falls through to the reset, so the
    // click does not stay pending.
    if (enabled() && target) {
        switch (action) {
            case Action::Enable:
                // set_active is called only when the panel's own flag would change, so a repeated
                // click with Enable or Disable does nothing more.
                if (!target->active_self()) target->set_active(true);
                break;
            case Action::Disable:
                if (target->active_self()) target->set_active(false);
                break;
            case Action::Toggle: target->set_active(!target->active_self()); break;
        }
    }
    delay.Reset();
}

void FrontendPanelEnabling::describe(eng::TypeBuilder<FrontendPanelEnabling>& b) {
    b.field("panel", &FrontendPanelEnabling::panel)
        .field("action", &FrontendPanelEnabling::action)
        .field("delay", &FrontendPanelEnabling::delay)
        .method("OnClick", [](FrontendPanelEnabling& p) { p.OnClick(); });
}

// ---- FrontendDeviceCheck

void FrontendDeviceCheck::on_start() { delay.Reset(); }

void FrontendDeviceCheck::OnClick() {
    delay.Set();
    if (delay.IsInstant()) delay.Reset();
}

void FrontendDeviceCheck::on_update() {
    if (delay.IsTriggered()) delay.Reset();
}

void FrontendDeviceCheck::on_disable() {
    if (delay.IsSet()) delay.Reset();
}

void FrontendDeviceCheck::describe(eng::TypeBuilder<FrontendDeviceCheck>& b) {
    b.field("delay", &FrontendDeviceCheck::delay)
        .property("IsIpod4", &FrontendDeviceCheck::IsIpod4)
        .method("OnClick", &FrontendDeviceCheck::OnClick);
}

}  // namespace qs
