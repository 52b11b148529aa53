#pragma once
// The tutorial phase's report of a results screen closed, "Tutorial.Skip_" + the screen's name.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct SkipScreenAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Tutorial.Skip_";
    static constexpr std::string_view ScoreScreen = "Score_Screen";
    static constexpr std::string_view RewardScreen = "Reward_Screen";
    // timeViewed: the real time since the screen was shown.
    SkipScreenAnalyticsEvent(std::string_view screenName, AnalyticsAttributes::SessionID session,
                             AnalyticsAttributes::WasSkipped skipped, AnalyticsAttributes::TimeViewed timeViewed);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
