/*
 * Builds the report of time spent on a menu item and offers a static shortcut that gathers the
 * remaining values and submits it at once.
 */
#include "analytics/events/menu_item_event.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_attributes.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// The caller supplies all values here; SubmitTimeOnItem is the route that looks up the session and
// progress itself.
MenuItemAnalyticsEvent::MenuItemAnalyticsEvent(std::string_view eventNamePostfix,
                                               AnalyticsAttributes::SessionID session,
                                               AnalyticsAttributes::TimeSpentInMenu timeSpent,
                                               AnalyticsAttributes::PlayerLevel level,
                                               AnalyticsAttributes::CampaignProgress progress)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(eventNamePostfix),
                     AttributeListOf(session, timeSpent, level, progress)) {}

void MenuItemAnalyticsEvent::SubmitTimeOnItem(std::string_view postfix, double seconds, CustomisationPlayer* player) {
    namespace Attr = AnalyticsAttributes;
    // The event is a temporary that is destroyed at the end of this statement, so nothing may keep
    // a reference to it after Submit returns.
    AnalyticsSubmitter::Submit(MenuItemAnalyticsEvent(
        postfix, Attr::SessionID::CurrentID(), Attr::TimeSpentInMenu(TimeSpanFromSeconds(seconds)),
        Attr::PlayerLevel(player ? player->GetCurrentLevel() : 0), Attr::CampaignProgress::CurrentProgress()));
}

}  // namespace qs
