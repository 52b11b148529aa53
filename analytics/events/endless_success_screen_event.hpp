#pragma once
// The endless results screen's report of what the run's first three bonus bags held.
#include <array>
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

struct EndlessModeSuccessScreenAnalyticsEvent {
    static constexpr std::string_view Name = "Endless.Success_Screen";
    std::string SessionID;
    // The analytics ids of bags 0 to 2, "" for each bag the run did not collect.
    std::array<std::string, 3> BonusBagsContents;

    // The contents travel as one attribute, the three ids joined by commas ("XP_1,,").
    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
