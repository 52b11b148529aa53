/*
 * Turns taps on the objective panels into close and skip calls. The cancel button works in two
 * steps: OnClick only arms delays, and on_update acts once they trigger. The skip button acts
 * directly within OnClick. Both find their panel on parentDisplay in on_start.
 */
#include "hud/hud_objective_buttons.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"

namespace qs {

void HUDCancelObjectiveDisplay::on_start() {
    eng::Object* parent = parentDisplay.get();
    display = eng::Ref<HUDObjectiveDisplay>(parent ? parent->get<HUDObjectiveDisplay>() : nullptr);
    // The intro panel is looked for only when there is no score screen, which therefore wins if
    // the parent carries both.
    if (!display)
        introDisplay = eng::Ref<HUDIntroObjectiveDisplay>(parent ? parent->get<HUDIntroObjectiveDisplay>() : nullptr);
    delay.Reset();
}

void HUDCancelObjectiveDisplay::OnClick() {
    delay.Set();
    // Each follow-up action runs on its own delay, independent of whether a panel was there to
    // close.
    for (NeededAction& action : onSuccess) action.delay.Set();
}

void HUDCancelObjectiveDisplay::on_update() {
    if (delay.IsTriggered()) Trigger();
    for (NeededAction& action : onSuccess)
        if (action.delay.IsTriggered()) action.Trigger();
}

void HUDCancelObjectiveDisplay::Trigger() {
    if (HUDObjectiveDisplay* outro = display.get()) {
        // The first tap on a running chain calls Skip, which sets IsSkipping; the second tap then
        // closes the screen even if the tweens have not yet reported finished.
        if (outro->IsSkipping || outro->AreTweenersFinished())
            outro->DeactivatePanel();
        else
            outro->Skip();
    } else if (HUDIntroObjectiveDisplay* intro = introDisplay.get()) {
        intro->DeactivatePanel();
    }
    // Disarms the delay, so that one tap does not act again on the following frame.
    delay.Reset();
}

void HUDCancelObjectiveDisplay::describe(eng::TypeBuilder<HUDCancelObjectiveDisplay>& b) {
    b.field("display", &HUDCancelObjectiveDisplay::display)
        .field("introDisplay", &HUDCancelObjectiveDisplay::introDisplay)
        .field("parentDisplay", &HUDCancelObjectiveDisplay::parentDisplay)
        .field("onSuccess", &HUDCancelObjectiveDisplay::onSuccess)
        .field("delay", &HUDCancelObjectiveDisplay::delay)
        .method("OnClick", &HUDCancelObjectiveDisplay::OnClick)
        .method("Trigger", &HUDCancelObjectiveDisplay::Trigger);
}

void HUDSkipObjectiveDisplay::on_start() {
    eng::Object* parent = parentDisplay.get();
    display = eng::Ref<HUDObjectiveDisplay>(parent ? parent->get<HUDObjectiveDisplay>() : nullptr);
}

void HUDSkipObjectiveDisplay::OnClick() {
    HUDObjectiveDisplay* outro = display.get();
    // A score screen without a first tween counts as finished, so the button does nothing there.
    if (outro && !outro->IsSkipping && !outro->AreTweenersFinished()) outro->Skip();
}

void HUDSkipObjectiveDisplay::describe(eng::TypeBuilder<HUDSkipObjectiveDisplay>& b) {
    b.field("display", &HUDSkipObjectiveDisplay::display)
        .field("parentDisplay", &HUDSkipObjectiveDisplay::parentDisplay)
        .method("OnClick", &HUDSkipObjectiveDisplay::OnClick);
}

}  // namespace qs
