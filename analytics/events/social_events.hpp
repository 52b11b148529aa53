#pragma once
// The social network's sign-in and sign-out reports, "Social.Facebook_Login" and
// "Social.Facebook_Logout": the session, whether it succeeded and the three cumulative times.
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

struct FacebookLoginAnalyticsEvent {
    static constexpr std::string_view Name = "Social.Facebook_Login";
    // The session and the cumulative times as they are now.
    static RecordedAnalyticsEvent Current(bool success);
};

struct FacebookLogoutAnalyticsEvent {
    static constexpr std::string_view Name = "Social.Facebook_Logout";
    static RecordedAnalyticsEvent Current(bool success);
};

}  // namespace qs
