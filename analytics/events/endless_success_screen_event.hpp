#pragma once
// The endless results screen's report of what the run's first three bonus bags held.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct EndlessModeSuccessScreenAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.Success_Screen";
    // contents: exactly three ids, "" for each bag the run did not collect.
    EndlessModeSuccessScreenAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                           AnalyticsAttributes::BonusBagsContents contents);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
