/*
 * Answers the message graphs' questions about endless play: how the last run ended, how it
 * compares with earlier ones, and how long ago something happened. The Evaluate methods take their
 * data from the menu bridge's report card, the persistent profile or the friends hub, looked up
 * afresh on each call, and return false when that source is null. Elapsed time runs through one
 * chain, in which SecondsSince reads the engine clock and UnitsSince divides by SecondsPerUnit. A
 * failure along that chain travels as NaN, so the final comparison rejects it without a separate
 * check.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace igm_condition_rules {

bool DividesExactly(int value, int divisor) {
    if (divisor == 0) return false;
    // A value of 0 passes for every non-zero divisor, so a caller that must not match at zero has
    // to test for that itself.
    return int64_t(value) % int64_t(divisor) == 0;
}

double SecondsPerUnit(IGMTimeType type) {
    switch (type) {
        case IGMTimeType::Hours: return 3600.0;
        case IGMTimeType::Days: return 86400.0;
        case IGMTimeType::Minutes: return 60.0;
        case IGMTimeType::Sessions: break;
    }
    // Zero marks a type with no length in seconds. UnitsSince tests for it before dividing.
    return 0.0;
}

double SecondsSince(const eng::DateTime& since) {
    eng::Engine* engine = eng::Engine::current_or_null();
    // NaN rather than 0, because 0 would satisfy a caller's >= test when the amount is 0 or
    // negative.
    if (!engine) return std::numeric_limits<double>::quiet_NaN();
    return engine->wall().utc_now().seconds_since(since);
}

}  // namespace igm_condition_rules

namespace {

// The time since `since` in units of `type`; NaN for Sessions, unknown types or no engine, which
// every comparison turns into false.
double UnitsSince(IGMTimeType type, const eng::DateTime& since) {
    const double unit = igm_condition_rules::SecondsPerUnit(type);
    // Dividing by a zero unit would give infinity for a positive time, and that would pass any >=
    // threshold.
    if (unit == 0) return std::numeric_limits<double>::quiet_NaN();
    // The fraction is kept: 5400 seconds in Hours is 1.5, which reaches an amount of 1 but not 2.
    return igm_condition_rules::SecondsSince(since) / unit;
}

// Points into the bridge's own report instead of copying it, so use it within the evaluation and
// do not store it.
const FrontendEndlessReportCard* EndlessCard() {
    const FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    return bridge ? &bridge->endlessReport : nullptr;
}

}  // namespace

bool IGM_EndlessComplete::Evaluate(eng::Object*) const {
    const FrontendEndlessReportCard* card = EndlessCard();
    if (!card) return false;
    using Status = FrontendEndlessReportCard::EndlessStatus;
    // Any accepts both ways a run can end, but not a card whose status is NotPlayed.
    switch (card->Status) {
        case Status::Quit: return completeType == CompleteType::Quit || completeType == CompleteType::Any;
        case Status::Died: return completeType == CompleteType::Died || completeType == CompleteType::Any;
        case Status::NotPlayed: break;
    }
    return false;
}

// The margin is inclusive: wave 12 against a previous best of 9 satisfies a difference of 3 but
// not 4. A difference of 0 accepts a tie, and a negative one accepts a run that fell short by up
// to that much.
bool IGM_BeatPersonalBestBy::Evaluate(eng::Object*) const {
    const FrontendEndlessReportCard* card = EndlessCard();
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!card || !player) return false;
    // The previous best is -1 until known, and a wave count has no upper bound the card enforces.
    return int64_t(card->WaveReached) - int64_t(player->LastHighestWaveReached()) >= int64_t(difference);
}

bool IGM_HasPlayedEndlessMode::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    return player && player->EndlessHighestLevel() > 0;
}

bool IGM_HasNeverBeenEndlessRank::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    // Strictly below: a highest rank equal to the requirement answers false.
    return player && player->HighestEndlessRank() < rankRequirement;
}

bool IGM_HasNotReachedEndlessRank::Evaluate(eng::Object*) const {
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    return hub && hub->LocalPlayerRank() < rankRequirement;
}

bool IGM_HasNotBoughtEndlessPerksFor::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player) return false;
    // Sessions has to be handled before UnitsSince, which gives NaN for it and would make the
    // condition false for every amount.
    if (timeType == IGMTimeType::Sessions) return player->SessionsSinceLastEndlessPerkBought() >= amount;
    return UnitsSince(timeType, player->TimeLastEndlessPerkBought()) >= double(amount);
}

bool IGM_HasNotPlayedEndlessFor::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player) return false;
    return UnitsSince(timeType, player->LastEndlessPlayTime()) >= double(amount);
}

bool IGM_NoPersonalBestFor::Evaluate(eng::Object*) const {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player) return false;
    if (timeType == IGMTimeType::Sessions) {
        const int sessions = player->SessionsSinceHighestWaveReached();
        // The test for more than 0 is needed because DividesExactly accepts 0. With an amount of 3
        // this holds at 3, 6 and 9 sessions, and with an amount of 0 it never holds.
        return sessions > 0 && igm_condition_rules::DividesExactly(sessions, amount);
    }
    // With an amount of 2 in Hours, 4.0 elapsed leaves a remainder of 0 and passes, while 4.5
    // leaves 0.5 and fails. NaN already fails the test for more than 0.
    const double elapsed = UnitsSince(timeType, player->TimeHighestWaveReached());
    // An amount of 0 gives a NaN remainder, which is not 0.
    return elapsed > 0 && std::fmod(elapsed, double(amount)) == 0;
}

// Each describe registers the base class and then the members its own class adds, so a new
// authored member needs its own field entry here.
void IGM_EndlessComplete::describe(eng::TypeBuilder<IGM_EndlessComplete>& b) {
    b.base<IGMConditionEvent>().field("completeType", &IGM_EndlessComplete::completeType);
}
void IGM_BeatPersonalBestBy::describe(eng::TypeBuilder<IGM_BeatPersonalBestBy>& b) {
    b.base<IGMConditionEvent>().field("difference", &IGM_BeatPersonalBestBy::difference);
}
void IGM_HasPlayedEndlessMode::describe(eng::TypeBuilder<IGM_HasPlayedEndlessMode>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasNeverBeenEndlessRank::describe(eng::TypeBuilder<IGM_HasNeverBeenEndlessRank>& b) {
    b.base<IGMConditionEvent>().field("rankRequirement", &IGM_HasNeverBeenEndlessRank::rankRequirement);
}
void IGM_HasNotReachedEndlessRank::describe(eng::TypeBuilder<IGM_HasNotReachedEndlessRank>& b) {
    b.base<IGMConditionEvent>().field("rankRequirement", &IGM_HasNotReachedEndlessRank::rankRequirement);
}
void IGM_HasNotBoughtEndlessPerksFor::describe(eng::TypeBuilder<IGM_HasNotBoughtEndlessPerksFor>& b) {
    b.base<IGMConditionEvent>()
        .field("timeType", &IGM_HasNotBoughtEndlessPerksFor::timeType)
        .field("amount", &IGM_HasNotBoughtEndlessPerksFor::amount);
}
void IGM_HasNotPlayedEndlessFor::describe(eng::TypeBuilder<IGM_HasNotPlayedEndlessFor>& b) {
    // The timeType field can still hold Sessions here, although Evaluate answers false for it.
    b.base<IGMConditionEvent>()
        .field("timeType", &IGM_HasNotPlayedEndlessFor::timeType)
        .field("amount", &IGM_HasNotPlayedEndlessFor::amount);
}
void IGM_NoPersonalBestFor::describe(eng::TypeBuilder<IGM_NoPersonalBestFor>& b) {
    b.base<IGMConditionEvent>()
        .field("timeType", &IGM_NoPersonalBestFor::timeType)
        .field("amount", &IGM_NoPersonalBestFor::amount);
}

}  // namespace qs
