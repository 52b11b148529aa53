#pragma once
// The endless results screen's report of what the run's first three bonus bags held.
#include <array>
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

struct EndlessModeSuccessScreenAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.Success_Screen";
    struct Values {
        std::string SessionID;
        // The analytics ids of bags 0 to 2, "" for each bag the run did not collect.
        std::array<std::string, 3> BonusBagsContents;
    };
    // The contents travel as one attribute, the three ids joined by commas ("XP_1,,").
    explicit EndlessModeSuccessScreenAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
