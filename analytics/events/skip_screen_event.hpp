#pragma once
// The tutorial phase's report of a results screen closed, "Tutorial.Skip_" + the screen's name.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

struct SkipScreenAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Tutorial.Skip_";
    static constexpr std::string_view ScoreScreen = "Score_Screen";
    static constexpr std::string_view RewardScreen = "Reward_Screen";
    struct Values {
        std::string screenName;
        std::string SessionID;
        bool WasSkipped = false;
        double TimeViewed = 0;  // real seconds since the screen was shown
    };
    explicit SkipScreenAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
