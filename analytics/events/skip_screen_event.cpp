#include "analytics/events/skip_screen_event.hpp"

#include "analytics/events/tutorial_action_events.hpp"

namespace qs {

SkipScreenAnalyticsEvent::SkipScreenAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(NamePrefix) + v.screenName,
                     EventTexts({{"SessionID", v.SessionID},
                                 {"WasSkipped", v.WasSkipped ? "True" : "False"},
                                 {"TimeViewed", AnalyticsTenthsText(v.TimeViewed)}})) {}

}  // namespace qs
