/*
 * Answers questions about the last floor played and about the player's overall progress. The
 * mission, floor, tower and district conditions all read one report card held by the reward
 * mediator, so they speak of the floor on that card and not of the player's history. The rest read
 * the level manager, the persistent profile or the first play time. Where a source is absent the
 * answer is false.
 */
#include <cmath>

#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "levels/level_manager.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// The reward mediator lives on "CustomisationCentral", so without the centre there is no card.
const FrontendReportCard* LastFloorCard() {
    // The card is borrowed from the mediator by address, not copied. Callers read it within one
    // Evaluate and do not keep the pointer.
    const FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral();
    return mediator ? &mediator->GetReportCard() : nullptr;
}

// Success and failure are tested separately, so a card with any other result satisfies neither; do
// not replace one test with the negation of the other.
bool CardSucceeded(const FrontendReportCard& card) { return card.result == FrontendReportCard::Result::Success; }
bool CardFailed(const FrontendReportCard& card) { return card.result == FrontendReportCard::Result::Failure; }

// All three numbers must match, as a floor number alone does not name a floor across towers and
// districts.
bool CardIsFloor(const FrontendReportCard& card, int district, int tower, int floor) {
    return card.district == district && card.tower == tower && card.floor == floor;
}

}  // namespace

bool IGM_MissionSuccess::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && CardSucceeded(*card);
}

// Covers every failure that was not a timeout, with no check for an actual death. Together with
// the timed-out condition it splits failed cards in two: exactly one of them is true for a failed
// card.
bool IGM_MissionFailed_Death::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && CardFailed(*card) && !card->isOutOfTime;
}

bool IGM_MissionFailed_TimedOut::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && CardFailed(*card) && card->isOutOfTime;
}

// Matches the last card only. Once the card shows another floor, a floor that was completed
// earlier gives false here.
bool IGM_IsSpecificLevelComplete::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && CardIsFloor(*card, district, tower, floor) && CardSucceeded(*card);
}

bool IGM_IsSpecificLevelFailed::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && CardIsFloor(*card, district, tower, floor) && CardFailed(*card);
}

// Takes the card's flag as it stands, without also checking the card's result or which tower it
// was.
bool IGM_IsTowerComplete::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && card->isTowerComplete;
}

bool IGM_IsDistrictComplete::Evaluate(eng::Object*) const {
    const FrontendReportCard* card = LastFloorCard();
    return card && card->isDistrictComplete;
}

bool IGM_DidUseWeaponLastFloor::Evaluate(eng::Object*) const {
    // Asking must not bring a level manager into a menu that has none.
    const LevelManager* manager = LevelManager::InstanceIfExists();
    // What is counted is the level's smart bombs; other weapon use does not enter into this
    // answer.
    return manager && manager->Analytics().PlayerSmartBombs > 0;
}

// With no persistent profile the answer is false, so a graph then takes the same branch as for a
// player past the tutorial.
bool IGM_IsInTutorial::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    return player && !player->HasCompletedFirstTwentyMinutes();
}

// True only while the profile still reports a fresh level-up; a player resting at level 10 with
// `multiple` 5 gets false.
bool IGM_IsLevelAMultipleOf::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player || !player->GetHasJustLeveled()) return false;
    const int level = player->GetCurrentLevel();
    // Zero is settled here and does not reach the division rule: only level 0 counts as a multiple
    // of 0, so level 7 with `multiple` 0 gives false.
    if (multiple == 0) return level == 0;
    return igm_condition_rules::DividesExactly(level, multiple);
}

bool IGM_PlayedTimeIsGreaterThan::Evaluate(eng::Object*) const {
    // Seconds become days by dividing by 86400, and the fraction is then dropped so that only
    // whole days count. For a threshold of 3, 250000 seconds is about 2.89 days, truncated to 2,
    // and gives false; 259200 seconds is exactly 3 and gives true. Reaching the threshold is
    // enough, despite the name.
    const double days = igm_condition_rules::SecondsSince(AnalyticsSubmitter::FirstPlayTime()) / 86400.0;
    return std::trunc(days) >= double(dayThreshold);  // NaN (no engine) compares false
}

void IGM_MissionSuccess::describe(eng::TypeBuilder<IGM_MissionSuccess>& b) { b.base<IGMConditionEvent>(); }
void IGM_MissionFailed_Death::describe(eng::TypeBuilder<IGM_MissionFailed_Death>& b) { b.base<IGMConditionEvent>(); }
void IGM_MissionFailed_TimedOut::describe(eng::TypeBuilder<IGM_MissionFailed_TimedOut>& b) {
    b.base<IGMConditionEvent>();
}
// District, tower and floor are registered together because Evaluate compares all three with the
// card; a field left at its default still takes part in the match.
void IGM_IsSpecificLevelComplete::describe(eng::TypeBuilder<IGM_IsSpecificLevelComplete>& b) {
    b.base<IGMConditionEvent>()
        .field("district", &IGM_IsSpecificLevelComplete::district)
        .field("tower", &IGM_IsSpecificLevelComplete::tower)
        .field("floor", &IGM_IsSpecificLevelComplete::floor);
}
void IGM_IsSpecificLevelFailed::describe(eng::TypeBuilder<IGM_IsSpecificLevelFailed>& b) {
    b.base<IGMConditionEvent>()
        .field("district", &IGM_IsSpecificLevelFailed::district)
        .field("tower", &IGM_IsSpecificLevelFailed::tower)
        .field("floor", &IGM_IsSpecificLevelFailed::floor);
}
void IGM_IsTowerComplete::describe(eng::TypeBuilder<IGM_IsTowerComplete>& b) { b.base<IGMConditionEvent>(); }
void IGM_IsDistrictComplete::describe(eng::TypeBuilder<IGM_IsDistrictComplete>& b) { b.base<IGMConditionEvent>(); }
void IGM_DidUseWeaponLastFloor::describe(eng::TypeBuilder<IGM_DidUseWeaponLastFloor>& b) {
    b.base<IGMConditionEvent>();
}
void IGM_IsInTutorial::describe(eng::TypeBuilder<IGM_IsInTutorial>& b) { b.base<IGMConditionEvent>(); }
void IGM_IsLevelAMultipleOf::describe(eng::TypeBuilder<IGM_IsLevelAMultipleOf>& b) {
    b.base<IGMConditionEvent>().field("multiple", &IGM_IsLevelAMultipleOf::multiple);
}
void IGM_PlayedTimeIsGreaterThan::describe(eng::TypeBuilder<IGM_PlayedTimeIsGreaterThan>& b) {
    b.base<IGMConditionEvent>().field("dayThreshold", &IGM_PlayedTimeIsGreaterThan::dayThreshold);
}

}  // namespace qs
