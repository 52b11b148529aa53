#pragma once
// The reports of the player finding endless mode: "Endless.NotificationPressed", "Endless.DistrictPressed" and
// "Endless.NotificationAndDistrictDifference".
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"

namespace qs {

// A duration as the whole-seconds attribute text: halves go to the even neighbour (2.5 s gives
// 2, 3.5 s gives 4), clamped into 32 bits.
std::string AnalyticsWholeSecondsText(double seconds);

struct EndlessModeNotificationPressedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.NotificationPressed";
    EndlessModeNotificationPressedAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                                 AnalyticsAttributes::CumulativeGameTime gameTime,
                                                 AnalyticsAttributes::CumulativeMissionTime missionTime,
                                                 AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    // The session and the three cumulative times as they are now.
    static EndlessModeNotificationPressedAnalyticsEvent Current();
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct EndlessModeDistrictPressedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.DistrictPressed";
    EndlessModeDistrictPressedAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                             AnalyticsAttributes::CumulativeGameTime gameTime,
                                             AnalyticsAttributes::CumulativeMissionTime missionTime,
                                             AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    static EndlessModeDistrictPressedAnalyticsEvent Current();
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.NotificationAndDistrictDifference";
    // between: from the notification press to the district press, in play time.
    EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(
        AnalyticsAttributes::SessionID session, AnalyticsAttributes::EndlessTimeBetweenNotificationAndPlay between);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
