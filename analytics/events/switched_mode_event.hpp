#pragma once
// The event of a change of game mode: "Menu.SwitchedGameMode" with the session, the player's
// level, the campaign progress, whether no character was loaded and the new mode.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
#include "levels/level_types.hpp"

namespace qs {

class SwitchedModeAnalyticsEvent {
public:
    static constexpr std::string_view Name = "Menu.SwitchedGameMode";

    std::string sessionId;
    int playerLevel = 1;
    CampaignProgress progress;
    bool noCharacterLoaded = false;
    Mode mode = Mode::Story;

    RecordedAnalyticsEvent ToEvent() const {
        return {std::string(Name),
                {{"SessionID", sessionId},
                 {"PlayerLevel", std::to_string(playerLevel)},
                 {"CampaignProgress", progress.Text()},
                 {"NoCharacterLoaded", noCharacterLoaded ? "True" : "False"},
                 // Every mode but the story is reported as the challenge mode.
                 {"NewStyleGameMode", mode == Mode::Story ? "Story" : "Challenge"}}};
    }
};

}  // namespace qs
