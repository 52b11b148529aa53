/*
 * Sends a claim for myChallenge to the mediator when the delay triggers, and keeps the button in
 * step with the challenge's completion. SetChallenge supplies the challenge and switches the
 * button and label; on_update polls the delay and calls Trigger, which passes the challenge on.
 * The mediator can come from its own field, from the mediatorObj property or from a world search.
 */
#include "frontend/frontend_challenge_claim_button.hpp"

#include "core/localization.hpp"
#include "engine/core/maths.hpp"
#include "engine/physics/physics.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_challenges.hpp"
#include "frontend/frontend_tweens.hpp"
#include "goals/challenge.hpp"

namespace qs {

namespace {
// Compares all four channels with a tolerance, so black with visible alpha does not count as
// clear.
bool ClaimButtonColourIsClear(const eng::Color& c) {
    const eng::Color clear = eng::Color::clear();
    return eng::approximately(c.r, clear.r) && eng::approximately(c.g, clear.g) && eng::approximately(c.b, clear.b) &&
           eng::approximately(c.a, clear.a);
}
}  // namespace

void FrontendChallengeClaimButton::describe(eng::TypeBuilder<FrontendChallengeClaimButton>& b) {
    using B = FrontendChallengeClaimButton;
    b.field("mediator", &B::mediator)
        .field("delay", &B::delay)
        .field("collectLabel", &B::collectLabel)
        .property(
            "mediatorObj",
            [](const B& button) {
                const FrontendChallengeMediator* m = button.mediator.get();
                return m ? eng::Ref<eng::Object>(&m->object()) : eng::Ref<eng::Object>();
            },
            [](B& button, eng::Ref<eng::Object> o) { button.SetMediatorObj(o.get()); })
        .method("OnClick", &B::OnClick);
}

// A null object leaves the current mediator alone, while an object without that component empties
// the reference, leaving Trigger to search for one.
void FrontendChallengeClaimButton::SetMediatorObj(eng::Object* mediatorObject) {
    if (!mediatorObject) return;
    mediator = eng::Ref<FrontendChallengeMediator>(mediatorObject->get<FrontendChallengeMediator>());
}

void FrontendChallengeClaimButton::on_start() {
    delay.Reset();
    fxTrigger = eng::Ref<FrontendEffectsButtonTrigger>(object().get<FrontendEffectsButtonTrigger>());
}

void FrontendChallengeClaimButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendChallengeClaimButton::Trigger() {
    delay.Reset();
    // Buttons in a template of their own cannot name the scene's mediator; a press finds it.
    if (!mediator.get())
        mediator = eng::Ref<FrontendChallengeMediator>(world().find_first<FrontendChallengeMediator>());
    // With no active mediator in the world the request is dropped, though the delay has already
    // been reset.
    if (FrontendChallengeMediator* m = mediator.get()) m->RequestClaimChallenge(myChallenge);
}

void FrontendChallengeClaimButton::SetChallenge(std::shared_ptr<Challenge> newChallenge) {
    myChallenge = std::move(newChallenge);
    // No challenge counts as not completed, so an enabled button is disabled and the label reads
    // "Reward".
    const bool completed = myChallenge && myChallenge->Completed;
    if (auto* button = object().get<eng::ui::Button>()) {
        // Acts only when the state differs, so repeated calls with the same outcome leave button,
        // collider and colour untouched.
        if (!button->is_enabled() && completed) {
            if (eng::Collider* collider = object().get<eng::Collider>()) collider->set_enabled(true);
            // A button drawn in transparent black keeps whatever colour it shows now.
            eng::ui::Widget* widget = object().get<eng::ui::Widget>();
            const bool keepColour = ClaimButtonColourIsClear(button->default_color) && widget;
            // Read before set_is_enabled, so that the colour shown now can be put back afterwards.
            const eng::Color shown = widget ? widget->color() : eng::Color::clear();
            button->set_is_enabled(true);
            if (keepColour) widget->set_color(shown);
        } else if (button->is_enabled() && !completed) {
            button->set_is_enabled(false);
        }
    }
    if (eng::ui::Label* label = collectLabel.get())
        label->set_text(Localization::Localize(completed ? "Collect" : "Reward"));
}

}  // namespace qs
