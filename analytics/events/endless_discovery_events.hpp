#pragma once
// The reports of the player finding endless mode: "Endless.NotificationPressed", "Endless.DistrictPressed" and
// "Endless.NotificationAndDistrictDifference".
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

// A duration as the whole-seconds attribute text: halves go to the even neighbour (2.5 s gives
// 2, 3.5 s gives 4), clamped into 32 bits.
std::string AnalyticsWholeSecondsText(double seconds);

struct EndlessModeNotificationPressedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.NotificationPressed";
    // The session and the three cumulative times as they are now.
    static EndlessModeNotificationPressedAnalyticsEvent Current();
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

private:
    explicit EndlessModeNotificationPressedAnalyticsEvent(AnalyticsAttributeList attributes)
        : AnalyticsEvent(std::string(EventName), std::move(attributes)) {}
};

struct EndlessModeDistrictPressedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.DistrictPressed";
    static EndlessModeDistrictPressedAnalyticsEvent Current();
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

private:
    explicit EndlessModeDistrictPressedAnalyticsEvent(AnalyticsAttributeList attributes)
        : AnalyticsEvent(std::string(EventName), std::move(attributes)) {}
};

struct EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.NotificationAndDistrictDifference";
    // secondsBetween: from the notification press to the district press.
    EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(std::string sessionId, double secondsBetween);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
