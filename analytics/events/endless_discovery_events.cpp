/*
 * Builds the three events that trace a player's way into endless mode. The two press events carry
 * the session and the cumulative times, read by their Current() methods, while the difference
 * event carries a duration that its caller supplies.
 */
#include "analytics/events/endless_discovery_events.hpp"

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"
#include "analytics/events/event_attributes.hpp"

namespace qs {

// Goes through a time span first, so the text follows the rounding of the whole-seconds
// attributes.
std::string AnalyticsWholeSecondsText(double seconds) {
    return AttributeText::WholeSeconds(TimeSpanFromSeconds(seconds));
}

namespace Attr = AnalyticsAttributes;

EndlessModeNotificationPressedAnalyticsEvent::EndlessModeNotificationPressedAnalyticsEvent(
    Attr::SessionID session, Attr::CumulativeGameTime gameTime, Attr::CumulativeMissionTime missionTime,
    Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, gameTime, missionTime, endlessTime)) {}

// Reads the values at the moment of the call, so call it when the press happens. C++ leaves the
// order of the four reads open; none may rely on another having run first.
EndlessModeNotificationPressedAnalyticsEvent EndlessModeNotificationPressedAnalyticsEvent::Current() {
    return EndlessModeNotificationPressedAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::CumulativeGameTime::CurrentCumulativeTime(),
        Attr::CumulativeMissionTime::CurrentCumulativeTime(), Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

EndlessModeDistrictPressedAnalyticsEvent::EndlessModeDistrictPressedAnalyticsEvent(
    Attr::SessionID session, Attr::CumulativeGameTime gameTime, Attr::CumulativeMissionTime missionTime,
    Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, gameTime, missionTime, endlessTime)) {}

// Same snapshot as for the notification press, under the district event's name.
EndlessModeDistrictPressedAnalyticsEvent EndlessModeDistrictPressedAnalyticsEvent::Current() {
    return EndlessModeDistrictPressedAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::CumulativeGameTime::CurrentCumulativeTime(),
        Attr::CumulativeMissionTime::CurrentCumulativeTime(), Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

// Has no Current(), since the caller must supply the time between the two presses.
EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent::EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(
    Attr::SessionID session, Attr::EndlessTimeBetweenNotificationAndPlay between)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, between)) {}

}  // namespace qs
