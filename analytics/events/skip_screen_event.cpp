/*
 * Builds the report of a closed screen from its name, whether it was skipped and how long it was
 * viewed.
 */
#include "analytics/events/skip_screen_event.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

// ScoreScreen as the name gives "Tutorial.Skip_Score_Screen".
SkipScreenAnalyticsEvent::SkipScreenAnalyticsEvent(std::string_view screenName, AnalyticsAttributes::SessionID session,
                                                   AnalyticsAttributes::WasSkipped skipped,
                                                   AnalyticsAttributes::TimeViewed timeViewed)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(screenName), AttributeListOf(session, skipped, timeViewed)) {
}

}  // namespace qs
