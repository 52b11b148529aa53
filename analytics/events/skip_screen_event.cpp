#include "analytics/events/skip_screen_event.hpp"

#include "analytics/events/tutorial_action_events.hpp"

namespace qs {

RecordedAnalyticsEvent SkipScreenAnalyticsEvent::ToEvent() const {
    return {std::string(NamePrefix) + screenName,
            {{"SessionID", SessionID},
             {"WasSkipped", WasSkipped ? "True" : "False"},
             {"TimeViewed", AnalyticsTenthsText(TimeViewed)}}};
}

}  // namespace qs
