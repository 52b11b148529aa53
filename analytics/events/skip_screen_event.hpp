#pragma once
// The tutorial phase's report of a results screen closed, "Tutorial.Skip_" + the screen's name.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

struct SkipScreenAnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Tutorial.Skip_";
    static constexpr std::string_view ScoreScreen = "Score_Screen";
    static constexpr std::string_view RewardScreen = "Reward_Screen";
    std::string screenName;
    std::string SessionID;
    bool WasSkipped = false;
    double TimeViewed = 0;  // real seconds since the screen was shown

    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
