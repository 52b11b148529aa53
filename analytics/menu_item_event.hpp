#pragma once
// A menu's report of the time spent on one item, "Menu." + the item's postfix.
#include <string>
#include <string_view>

#include "analytics/analytics_submitter.hpp"
#include "analytics/currency_events.hpp"

namespace qs {

struct MenuItemAnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Menu.";
    std::string namePostfix;
    std::string SessionID;
    double TimeSpentInMenu = 0;  // real seconds on the item
    int PlayerLevel = 1;
    CampaignProgress progress;  // district, tower and floor counted from 1

    AnalyticsEvent ToEvent() const;
};

}  // namespace qs
