#pragma once
// The social network's sign-in and sign-out reports, "Social.Facebook_Login" and
// "Social.Facebook_Logout": the session, whether it succeeded and the three cumulative times.
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

struct FacebookLoginAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Social.Facebook_Login";
    // The session and the cumulative times as they are now.
    static FacebookLoginAnalyticsEvent Current(bool success);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

private:
    explicit FacebookLoginAnalyticsEvent(AnalyticsAttributeList attributes)
        : AnalyticsEvent(std::string(EventName), std::move(attributes)) {}
};

struct FacebookLogoutAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Social.Facebook_Logout";
    static FacebookLogoutAnalyticsEvent Current(bool success);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

private:
    explicit FacebookLogoutAnalyticsEvent(AnalyticsAttributeList attributes)
        : AnalyticsEvent(std::string(EventName), std::move(attributes)) {}
};

}  // namespace qs
