#pragma once
// A shop's report of the time spent on one item, "Menu." + the item's analytics id.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

class CustomisationPlayer;

struct MenuItemAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    MenuItemAnalyticsEvent(std::string_view eventNamePostfix, AnalyticsAttributes::SessionID session,
                           AnalyticsAttributes::TimeSpentInMenu timeSpent, AnalyticsAttributes::PlayerLevel level,
                           AnalyticsAttributes::CampaignProgress progress);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

    // The shops' report of `seconds` of real time on the item of that postfix, by the player's
    // level (0 without the player) and the latest completed floor.
    static void SubmitTimeOnItem(std::string_view postfix, double seconds, CustomisationPlayer* player);
};

}  // namespace qs
