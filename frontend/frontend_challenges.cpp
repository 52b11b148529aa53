/*
 * Joins the front end to the challenge manager and the persistent player profile. A claim must get
 * past the challenge's own flags, the presence of a manager and that manager's consent before
 * money is added and the set is refreshed. The notification subscribes to the manager's swap and
 * completion events when it starts, recounts the waiting claims on either, and removes both
 * handlers when it is destroyed. Its wanted visibility lives in one flag, which the late update
 * enforces. The remaining classes forward a mode request, register labels or format amounts.
 */
#include "frontend/frontend_challenges.hpp"

#include <fmt/format.h>

#include "engine/types/types.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

using RewardType = catalogue::ChallengeReward::RewardType;

// ---- FrontendChallengeMediator

void FrontendChallengeMediator::describe(eng::TypeBuilder<FrontendChallengeMediator>& b) {
    b.field("player", &FrontendChallengeMediator::player);
}

void FrontendChallengeMediator::on_start() {
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

bool FrontendChallengeMediator::RequestClaimChallenge(const std::shared_ptr<Challenge>& challenge) {
    // The null test comes first because the two flags are read through the pointer. A challenge
    // already marked as claimed stops here, before the manager is asked, so it is not paid again.
    if (!challenge || challenge->Claimed || !challenge->Completed) return false;
    ChallengeMgr* manager = ChallengeMgr::Instance();
    if (!manager || !manager->ClaimChallenge(challenge)) return false;
    // Money follows only once the manager has accepted the claim. The true returned below reports
    // that acceptance, not a payment: the award adds nothing for other reward kinds or without a
    // profile.
    AwardChallengeMoney(*challenge);
    manager->RefreshChallengeSet();
    return true;
}

void FrontendChallengeMediator::AwardChallengeMoney(const Challenge& challenge) {
    // Looks the profile up again when the reference taken at start yields nothing, for instance
    // when a claim comes before on_start.
    if (!player.get()) player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    CustomisationPlayer* profile = player.get();
    if (!profile) return;
    switch (challenge.reward.type) {
        case RewardType::Cash: profile->AddCoinEarned(challenge.reward.rewardValue); break;
        case RewardType::Gold: profile->AddGoldEarned(challenge.reward.rewardValue); break;
        default: break;
    }
}

// ---- FrontendChallengeNotification

void FrontendChallengeNotification::describe(eng::TypeBuilder<FrontendChallengeNotification>& b) {
    b.field("NotificationLabel", &FrontendChallengeNotification::NotificationLabel)
        .field("NotificationObject", &FrontendChallengeNotification::NotificationObject)
        .method("Refresh", &FrontendChallengeNotification::Refresh);
}

int FrontendChallengeNotification::WaitingClaims() {
    ChallengeMgr* manager = ChallengeMgr::Instance();
    // A missing manager counts as zero claims, so the badge is hidden rather than the call
    // failing.
    return manager ? manager->GetCompletedChallenges() : 0;
}

void FrontendChallengeNotification::on_start() {
    // subscribedTo_ records that the handlers were added, which stops a second subscription, and
    // it tells on_destroy which manager to remove them from.
    if (ChallengeMgr* manager = ChallengeMgr::Instance(); manager && !subscribedTo_.get()) {
        manager->OnChallengeSwap.add(
            ChallengeMgr::OnChallengeSwapDel::bind(this, &FrontendChallengeNotification::OnChallengeSwap));
        manager->OnComplete.add(
            Challenge::ChallengeEvent::Handler::bind(this, &FrontendChallengeNotification::OnChallengeComplete));
        subscribedTo_ = eng::Ref<ChallengeMgr>(manager);
    }
    // Counts once directly, since challenges completed before the subscription raised no event
    // here.
    Refresh();
}

// Only the flag is worked out here; the late update brings the badge into line with it. The label
// keeps its text until the next Refresh.
void FrontendChallengeNotification::on_enable() { desiredActiveFlag = WaitingClaims() > 0; }

void FrontendChallengeNotification::Refresh() {
    const int waiting = WaitingClaims();
    if (eng::ui::Label* label = NotificationLabel.get()) label->set_text(std::to_string(waiting));
    if (eng::Object* badge = NotificationObject.get()) {
        // The flag moves together with the object. If only the object were switched, the next late
        // update would put it back.
        desiredActiveFlag = waiting > 0;
        badge->set_active(desiredActiveFlag);
    }
}

void FrontendChallengeNotification::on_late_update() {
    eng::Object* badge = NotificationObject.get();
    if (badge && badge->active_self() != desiredActiveFlag) badge->set_active(desiredActiveFlag);
}

void FrontendChallengeNotification::on_destroy() {
    // Teardown looks only for the manager it subscribed to; it never makes one.
    ChallengeMgr* manager = subscribedTo_.get();
    subscribedTo_ = {};
    if (!manager) return;
    // The handlers are bound afresh, so they must name the same object and methods as in on_start
    // to match the ones added there.
    manager->OnChallengeSwap.remove(
        ChallengeMgr::OnChallengeSwapDel::bind(this, &FrontendChallengeNotification::OnChallengeSwap));
    manager->OnComplete.remove(
        Challenge::ChallengeEvent::Handler::bind(this, &FrontendChallengeNotification::OnChallengeComplete));
}

void FrontendChallengeNotification::OnChallengeSwap(std::shared_ptr<Challenge>, std::string) { Refresh(); }

void FrontendChallengeNotification::OnChallengeComplete(std::shared_ptr<Challenge>) { Refresh(); }

// ---- the mode button and the populators

void FrontendChallengeModeRequestButton::describe(eng::TypeBuilder<FrontendChallengeModeRequestButton>& b) {
    b.field("PlaceBet", &FrontendChallengeModeRequestButton::PlaceBet)
        .method("OnClick", &FrontendChallengeModeRequestButton::OnClick);
}

void FrontendChallengeModeRequestButton::OnClick() {
    if (ChallengeMgr* manager = ChallengeMgr::Instance()) manager->RequestChallengeMode();
}

void FrontendBusChallengePopulator::describe(eng::TypeBuilder<FrontendBusChallengePopulator>& b) {
    b.field("descriptionLabel", &FrontendBusChallengePopulator::descriptionLabel)
        .field("rewardLabel", &FrontendBusChallengePopulator::rewardLabel);
}

void FrontendBoatChallengePopulator::describe(eng::TypeBuilder<FrontendBoatChallengePopulator>& b) {
    using P = FrontendBoatChallengePopulator;
    b.field("easyDescription", &P::easyDescription)
        .field("easyTimeBonus", &P::easyTimeBonus)
        .field("easyRewardAmount", &P::easyRewardAmount)
        .field("mediumDescription", &P::mediumDescription)
        .field("mediumTimeBonus", &P::mediumTimeBonus)
        .field("mediumRewardAmount", &P::mediumRewardAmount)
        .field("hardDescription", &P::hardDescription)
        .field("hardTimeBonus", &P::hardTimeBonus)
        .field("hardRewardAmount", &P::hardRewardAmount);
}

// The amount is appended as plain digits without grouping, so 12500 ends the string as 12500.
std::string FrontendBoatChallengePopulator::FormatMoney(int amount) {
    return "[FFFFFF]{[-][D8D4D5]" + std::to_string(amount);
}

// The plus is fixed text rather than a computed sign, so 0 gives "+0s".
std::string FrontendBoatChallengePopulator::FormatTime(int amount) { return fmt::format("+{0}s", amount); }

}  // namespace qs
