#include "analytics/events/igm_popup_event.hpp"

#include <memory>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/attributes/time_span.hpp"

namespace qs {

namespace {

AnalyticsAttributeList PopupAttributes(double timeViewedSeconds) {
    namespace A = AnalyticsAttributes;
    AnalyticsAttributeList list;
    list.push_back(std::make_unique<A::SessionID>(A::SessionID::CurrentID()));
    list.push_back(std::make_unique<A::TimeViewed>(TimeSpanFromSeconds(timeViewedSeconds)));
    list.push_back(std::make_unique<A::CumulativeGameTime>(A::CumulativeGameTime::CurrentCumulativeTime()));
    list.push_back(std::make_unique<A::CumulativeMissionTime>(A::CumulativeMissionTime::CurrentCumulativeTime()));
    list.push_back(
        std::make_unique<A::CumulativeEndlessModeTime>(A::CumulativeEndlessModeTime::CurrentCumulativeTime()));
    return list;
}

}  // namespace

IGMPopupAnalyticsEvent::IGMPopupAnalyticsEvent(std::string_view messageId, double timeViewedSeconds)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(messageId), PopupAttributes(timeViewedSeconds)) {}

}  // namespace qs
