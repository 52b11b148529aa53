#pragma once
// A menu's report of the time spent on one item, "Menu." + the item's postfix.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

class CustomisationPlayer;

struct MenuItemAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    struct Values {
        std::string namePostfix;
        std::string SessionID;
        double TimeSpentInMenu = 0;  // real seconds on the item
        int PlayerLevel = 1;
        AnalyticsAttributes::CampaignProgress progress{1, 1, 1};  // district, tower and floor counted from 1
    };
    explicit MenuItemAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }

    // The shops' report of `seconds` on the item of that postfix, by the player's level and the
    // latest completed floor (the first floor while nothing is completed).
    static void SubmitTimeOnItem(std::string_view postfix, double seconds, CustomisationPlayer* player);
};

}  // namespace qs
