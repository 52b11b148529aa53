#pragma once
// A menu's report of the time spent on one item, "Menu." + the item's postfix.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"

namespace qs {

class CustomisationPlayer;

struct MenuItemAnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    std::string namePostfix;
    std::string SessionID;
    double TimeSpentInMenu = 0;  // real seconds on the item
    int PlayerLevel = 1;
    CampaignProgress progress;  // district, tower and floor counted from 1

    RecordedAnalyticsEvent ToEvent() const;

    // The shops' report of `seconds` on the item of that postfix, by the player's level and the
    // latest completed floor (the first floor while nothing is completed).
    static void SubmitTimeOnItem(std::string_view postfix, double seconds, CustomisationPlayer* player);
};

}  // namespace qs
