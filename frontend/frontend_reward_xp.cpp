/*
 * Links one step of the results chain to the mediator: starting registers the step there, and
 * AwardXP reports the ranking as complete. From then on the update polls a completion flag that is
 * set from outside, and starts the next chain element when it turns true.
 */
#include "frontend/frontend_reward_xp.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_tweens.hpp"

namespace qs {

void FrontendRewardXP::on_start() {
    myMediator = eng::Ref<FrontendRewardMediator>(FrontendRewardMediator::GetFromCustomisationCentral());
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->RegisterXPReward(this);
}

void FrontendRewardXP::AwardXP() {
    isTriggered = true;
    if (FrontendRewardMediator* mediator = myMediator.get()) mediator->OnRankingComplete();
}

void FrontendRewardXP::on_update() {
    if (!isTriggered) return;
    const FrontendRewardMediator* mediator = myMediator.get();
    // While the mediator lives, this overwrites whatever ForceSkipping set.
    if (mediator) isSkipping = mediator->IsSkipping();
    if (!IsXPComplete || isChainTriggered) return;
    // Latched first, since the update keeps running and a second ToggleChainer must not follow.
    isChainTriggered = true;
    if (FrontendChainableAdapter* next = nextChainElement.get()) {
        next->ToggleChainer();
        if (mediator && mediator->IsSkipping()) next->ForceSkip();
    }
}

void FrontendRewardXP::describe(eng::TypeBuilder<FrontendRewardXP>& b) {
    b.field("nextChainElement", &FrontendRewardXP::nextChainElement)
        .property("IsXPComplete", [](const FrontendRewardXP& xp) { return xp.IsXPComplete; })
        .method("AwardXP", &FrontendRewardXP::AwardXP)
        .method("AwardXPComplete", &FrontendRewardXP::AwardXPComplete)
        .method("ForceSkipping", &FrontendRewardXP::ForceSkipping);
}

}  // namespace qs
