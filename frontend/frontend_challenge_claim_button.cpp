#include "frontend/frontend_challenge_claim_button.hpp"

#include "core/localization.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "goals/challenge.hpp"

namespace qs {

void FrontendChallengeClaimButton::describe(eng::TypeBuilder<FrontendChallengeClaimButton>& b) {
    b.field("collectLabel", &FrontendChallengeClaimButton::collectLabel);
}

void FrontendChallengeClaimButton::SetChallenge(std::shared_ptr<Challenge> newChallenge) {
    myChallenge = std::move(newChallenge);
    const bool completed = myChallenge && myChallenge->Completed;
    if (auto* button = object().get<eng::ui::Button>()) {
        if (button->is_enabled() != completed) button->set_is_enabled(completed);
    }
    if (eng::ui::Label* label = collectLabel.get())
        label->set_text(Localization::Localize(completed ? "Collect" : "Reward"));
}

}  // namespace qs
