/*
 * Spreads one shared set of pause values into the attribute lists of two reports, so both take
 * their common figures from the same struct.
 */
#include "analytics/events/pause_menu_events.hpp"

#include <string>

#include "analytics/events/event_attributes.hpp"

namespace qs {

// The clicks are passed in array order, so the caller must store objective 1 at index 0 and
// objective 3 at index 2.
ObjectivesMenuAnalyticsEvent::ObjectivesMenuAnalyticsEvent(const PauseAnalyticsValues& v)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(v.session, v.floor, v.timeViewed, v.infoClicks[0], v.infoClicks[1],
                                     v.infoClicks[2], v.gameTime, v.missionTime, v.endlessTime)) {}

// Twelve attributes: the nine of the objectives report in the same relative order, plus three
// passed separately.
PauseMenuAnalyticsEvent::PauseMenuAnalyticsEvent(const PauseAnalyticsValues& v,
                                                 AnalyticsAttributes::PauseMenuExitOption exitOption,
                                                 AnalyticsAttributes::TimeInLevel timeInLevel,
                                                 AnalyticsAttributes::PauseCount pauseCount)
    : AnalyticsEvent(
          std::string(EventName),
          AttributeListOf(v.session, v.floor, v.timeViewed, exitOption, v.infoClicks[0], v.infoClicks[1],
                          v.infoClicks[2], v.gameTime, v.missionTime, v.endlessTime, timeInLevel, pauseCount)) {}

}  // namespace qs
