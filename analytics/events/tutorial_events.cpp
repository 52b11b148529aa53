/*
 * Builds the opening tutorial's reports. The completed and failed events take their attributes
 * from one shared helper, while the intro movie and progress events list theirs in their own
 * constructors.
 */
#include "analytics/events/tutorial_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace {
// The single place where a floor's statistics become attributes, which keeps the completed and
// failed reports alike.
AnalyticsAttributeList TutorialFloorAttributes(const TutorialFloorStatistics& s) {
    // The order sent is the one written here, not the struct's declaration order. A member added
    // to TutorialFloorStatistics stays unreported until it is listed here as well.
    return AttributeListOf(s.session, s.floor, s.punchesExecuted, s.punchesContacted, s.kicksExecuted, s.kicksContacted,
                           s.weaponSwings, s.weaponsContacted, s.combosExecuted, s.strikesReceived,
                           s.enemyStrikesMissed, s.evades, s.replayCount, s.timeTaken, s.gameTime, s.missionTime,
                           s.endlessTime);
}
}  // namespace

IntroMovieAnalyticsEvent::IntroMovieAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                                   AnalyticsAttributes::TimeViewed timeViewed)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, timeViewed)) {}

TutorialFloorCompletedAnalyticsEvent::TutorialFloorCompletedAnalyticsEvent(const TutorialFloorStatistics& statistics)
    : AnalyticsEvent(std::string(EventName), TutorialFloorAttributes(statistics)) {}

TutorialFloorFailedAnalyticsEvent::TutorialFloorFailedAnalyticsEvent(const TutorialFloorStatistics& statistics)
    : AnalyticsEvent(std::string(EventName), TutorialFloorAttributes(statistics)) {}

// Sixteen attributes, seven of them kick counts. These share the type Kicks, so exchanging
// normalNE and normalSE, in a call or in this list, compiles and merely files the counts under the
// wrong direction.
TutorialFloorProgressAnalyticsEvent::TutorialFloorProgressAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::FloorEnteredCount enteredCount,
    AnalyticsAttributes::FloorId floor, AnalyticsAttributes::NumPunchesContacted punchesContacted, Kicks normalE,
    Kicks normalNE, Kicks normalSE, Kicks floorE, Kicks floorNE, Kicks aerialE, Kicks aerialSE,
    AnalyticsAttributes::NumJumps jumps, AnalyticsAttributes::NumCrouches crouches,
    AnalyticsAttributes::NumCombosExecuted combos, AnalyticsAttributes::NumSmartBombUsed smartBombs,
    AnalyticsAttributes::NumWeaponsContacted weaponsContacted)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, enteredCount, floor, punchesContacted, normalE,
                                                             normalNE, normalSE, floorE, floorNE, aerialE, aerialSE,
                                                             jumps, crouches, combos, smartBombs, weaponsContacted)) {}

}  // namespace qs
