#include "analytics/events/endless_discovery_events.hpp"

#include <memory>

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"

namespace qs {

namespace {
AnalyticsAttributeList EndlessDiscoveryWithTimes() {
    namespace A = AnalyticsAttributes;
    AnalyticsAttributeList attributes;
    attributes.push_back(std::make_unique<A::SessionID>(A::SessionID::CurrentID()));
    attributes.push_back(std::make_unique<A::CumulativeGameTime>(A::CumulativeGameTime::CurrentCumulativeTime()));
    attributes.push_back(std::make_unique<A::CumulativeMissionTime>(A::CumulativeMissionTime::CurrentCumulativeTime()));
    attributes.push_back(
        std::make_unique<A::CumulativeEndlessModeTime>(A::CumulativeEndlessModeTime::CurrentCumulativeTime()));
    return attributes;
}
}  // namespace

std::string AnalyticsWholeSecondsText(double seconds) {
    return AttributeText::WholeSeconds(TimeSpanFromSeconds(seconds));
}

EndlessModeNotificationPressedAnalyticsEvent EndlessModeNotificationPressedAnalyticsEvent::Current() {
    return EndlessModeNotificationPressedAnalyticsEvent(EndlessDiscoveryWithTimes());
}
EndlessModeDistrictPressedAnalyticsEvent EndlessModeDistrictPressedAnalyticsEvent::Current() {
    return EndlessModeDistrictPressedAnalyticsEvent(EndlessDiscoveryWithTimes());
}
EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent::EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(
    std::string sessionId, double secondsBetween)
    : AnalyticsEvent(std::string(EventName), EventTexts({{"session_id", std::move(sessionId)},
                                                         {"endless_time_between_notification_and_district",
                                                          AnalyticsWholeSecondsText(secondsBetween)}})) {}

}  // namespace qs
