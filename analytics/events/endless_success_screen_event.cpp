/*
 * Builds the results screen event from two slots, the session and the bag contents, which are
 * moved into the list.
 */
#include "analytics/events/endless_success_screen_event.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

EndlessModeSuccessScreenAnalyticsEvent::EndlessModeSuccessScreenAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::BonusBagsContents contents)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, std::move(contents))) {}

}  // namespace qs
