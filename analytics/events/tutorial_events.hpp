/*
 * Declares events that are complete once constructed: the constructor passes name and attributes
 * to the AnalyticsEvent base, and Submit hands them to a provider. For a completed or failed floor
 * the caller first fills one statistics record, then builds the event that matches the outcome.
 * The progress event takes its values as separate arguments instead.
 */
#pragma once
// The opening tutorial's reports of the intro movie and of each floor played in it:
// "Tutorial.Intro_Movie", "Tutorial.Floor_Completed", "Tutorial.Floor_Failed" and
// "Tutorial.Floor_Progress".
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct IntroMovieAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.Intro_Movie";
    IntroMovieAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeViewed timeViewed);
    // Const, as the name and attributes were already settled by the constructor.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// The floor's statistics; completed and failed floors carry the same seventeen attributes.
struct TutorialFloorStatistics {
    // No member has an initializer here, so whoever fills the record supplies every value. In a
    // positional braced list the values follow this declaration order, and a member inserted
    // midway shifts those after it.
    AnalyticsAttributes::SessionID session;
    AnalyticsAttributes::FloorId floor;
    // Executed and contacted counts have separate types, so a mix-up of the two shows in the
    // member's type, not only in its name.
    AnalyticsAttributes::NumPunchesExecuted punchesExecuted;
    AnalyticsAttributes::NumPunchesContacted punchesContacted;
    AnalyticsAttributes::NumKicksExecuted kicksExecuted;
    AnalyticsAttributes::NumKicksContacted kicksContacted;
    AnalyticsAttributes::NumWeaponSwings weaponSwings;
    AnalyticsAttributes::NumWeaponsContacted weaponsContacted;
    AnalyticsAttributes::NumCombosExecuted combosExecuted;
    AnalyticsAttributes::StrikesReceived strikesReceived;
    AnalyticsAttributes::NumEnemyStrikesMissed enemyStrikesMissed;
    AnalyticsAttributes::SuccessfulEvades evades;
    AnalyticsAttributes::FloorReplayCount replayCount;
    AnalyticsAttributes::TimeTaken timeTaken;
    AnalyticsAttributes::CumulativeGameTime gameTime;
    AnalyticsAttributes::CumulativeMissionTime missionTime;
    AnalyticsAttributes::CumulativeEndlessModeTime endlessTime;
};

struct TutorialFloorCompletedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.Floor_Completed";
    // Explicit, so a statistics record never turns into a completed event unasked; the failed
    // event accepts the very same record.
    explicit TutorialFloorCompletedAnalyticsEvent(const TutorialFloorStatistics& statistics);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct TutorialFloorFailedAnalyticsEvent : AnalyticsEvent {
    // With the attributes the same as a completed floor's, this name alone carries the outcome.
    static constexpr std::string_view EventName = "Tutorial.Floor_Failed";
    explicit TutorialFloorFailedAnalyticsEvent(const TutorialFloorStatistics& statistics);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// The seven kick counts are those of the directions NormalE, NormalNE, NormalSE, FloorE,
// FloorNE, AerialE and AerialSE, in that order.
struct TutorialFloorProgressAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.Floor_Progress";
    using Kicks = AnalyticsAttributes::NumKicksContacted;
    // Only contacted punches and kicks are taken, without the executed counts that
    // TutorialFloorStatistics also holds.
    TutorialFloorProgressAnalyticsEvent(
        AnalyticsAttributes::SessionID session, AnalyticsAttributes::FloorEnteredCount enteredCount,
        AnalyticsAttributes::FloorId floor, AnalyticsAttributes::NumPunchesContacted punchesContacted, Kicks normalE,
        Kicks normalNE, Kicks normalSE, Kicks floorE, Kicks floorNE, Kicks aerialE, Kicks aerialSE,
        AnalyticsAttributes::NumJumps jumps, AnalyticsAttributes::NumCrouches crouches,
        AnalyticsAttributes::NumCombosExecuted combos, AnalyticsAttributes::NumSmartBombUsed smartBombs,
        AnalyticsAttributes::NumWeaponsContacted weaponsContacted);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
