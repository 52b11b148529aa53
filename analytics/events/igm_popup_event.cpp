/*
 * Builds the report of one viewed message from its id and a time in seconds, and fetches the
 * session and play times itself.
 */
#include "analytics/events/igm_popup_event.hpp"

#include <string>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/attributes/time_span.hpp"
#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

// The current values are read while the constructor runs, so an event built early and kept would
// still report the moment of its construction.
IGMPopupAnalyticsEvent::IGMPopupAnalyticsEvent(std::string_view messageId, double timeViewedSeconds)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(messageId),
                     AttributeListOf(AA::SessionID::CurrentID(), AA::TimeViewed(TimeSpanFromSeconds(timeViewedSeconds)),
                                     AA::CumulativeGameTime::CurrentCumulativeTime(),
                                     AA::CumulativeMissionTime::CurrentCumulativeTime(),
                                     AA::CumulativeEndlessModeTime::CurrentCumulativeTime())) {}

}  // namespace qs
