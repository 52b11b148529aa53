#pragma once
// The social network's reports: "Social.Facebook_Login" and "Social.Facebook_Logout" (the
// session, whether it succeeded and the three cumulative times) and
// "Social.Facebook_Legal_Response" (the legal text accepted or not, and the territory).
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct FacebookLoginAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Social.Facebook_Login";
    FacebookLoginAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                AnalyticsAttributes::FacebookActionSuccess success,
                                AnalyticsAttributes::CumulativeGameTime gameTime,
                                AnalyticsAttributes::CumulativeMissionTime missionTime,
                                AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    // The session and the cumulative times as they are now.
    static FacebookLoginAnalyticsEvent Current(bool success);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct FacebookLogoutAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Social.Facebook_Logout";
    FacebookLogoutAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                 AnalyticsAttributes::FacebookActionSuccess success,
                                 AnalyticsAttributes::CumulativeGameTime gameTime,
                                 AnalyticsAttributes::CumulativeMissionTime missionTime,
                                 AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    static FacebookLogoutAnalyticsEvent Current(bool success);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct FacebookLegalResponseAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Social.Facebook_Legal_Response";
    FacebookLegalResponseAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                        AnalyticsAttributes::FacebookAcceptedLegalText accepted,
                                        AnalyticsAttributes::Territory territory,
                                        AnalyticsAttributes::CumulativeGameTime gameTime,
                                        AnalyticsAttributes::CumulativeMissionTime missionTime,
                                        AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    // With the device's country and the cumulative times as they are now.
    static FacebookLegalResponseAnalyticsEvent Current(bool accepted);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
