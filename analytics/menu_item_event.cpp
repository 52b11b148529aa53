/*
 * Turns a menu item's plain fields into a named event, with each value written as text.
 */
#include "analytics/menu_item_event.hpp"

#include "analytics/tutorial_action_events.hpp"

namespace qs {

AnalyticsEvent MenuItemAnalyticsEvent::ToEvent() const {
    // A postfix of Shop gives Menu.Shop.
    return {std::string(NamePrefix) + namePostfix,
            {{"SessionID", SessionID},
             {"TimeSpentInMenu", AnalyticsTenthsText(TimeSpentInMenu)},
             {"PlayerLevel", std::to_string(PlayerLevel)},
             {"CampaignProgress", progress.Text()}}};
}

}  // namespace qs
