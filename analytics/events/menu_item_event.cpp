#include "analytics/events/menu_item_event.hpp"

#include <optional>

#include "analytics/events/tutorial_action_events.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

MenuItemAnalyticsEvent::MenuItemAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(NamePrefix) + v.namePostfix,
                     EventTexts({{"SessionID", v.SessionID},
                                 {"TimeSpentInMenu", AnalyticsTenthsText(v.TimeSpentInMenu)},
                                 {"PlayerLevel", std::to_string(v.PlayerLevel)},
                                 {"CampaignProgress", *v.progress.TextValue()}})) {}

void MenuItemAnalyticsEvent::SubmitTimeOnItem(std::string_view postfix, double seconds, CustomisationPlayer* player) {
    MenuItemAnalyticsEvent::Values event;
    event.namePostfix = std::string(postfix);
    event.SessionID = std::to_string(AnalyticsSubmitter::SessionID());
    event.TimeSpentInMenu = seconds;
    if (player) event.PlayerLevel = player->GetCurrentLevel();
    // With nothing completed yet (no record, or its indices below 0) the progress stays at the
    // first floor.
    if (LevelManager* levels = LevelManager::InstanceIfExists())
        if (std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel();
            latest && latest->DistrictIndex >= 0 && latest->TowerIndex >= 0 && latest->FloorIndex >= 0)
            event.progress = {latest->DistrictIndex + 1, latest->TowerIndex + 1, latest->FloorIndex + 1};
    AnalyticsSubmitter::Submit(MenuItemAnalyticsEvent(event));
}

}  // namespace qs
