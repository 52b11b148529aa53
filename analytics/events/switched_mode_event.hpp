#pragma once
// The event of a change of game mode: "Menu.SwitchedGameMode" with the session, the player's
// level, the campaign progress, whether no character was loaded and the new mode.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"
#include "levels/level_types.hpp"

namespace qs {

class SwitchedModeAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Menu.SwitchedGameMode";
    struct Values {
        std::string sessionId;
        int playerLevel = 1;
        AnalyticsAttributes::CampaignProgress progress{1, 1, 1};
        bool noCharacterLoaded = false;
        Mode mode = Mode::Story;
    };
    explicit SwitchedModeAnalyticsEvent(const Values& v)
        : AnalyticsEvent(std::string(EventName),
                         EventTexts({{"SessionID", v.sessionId},
                                     {"PlayerLevel", std::to_string(v.playerLevel)},
                                     {"CampaignProgress", *v.progress.TextValue()},
                                     {"NoCharacterLoaded", v.noCharacterLoaded ? "True" : "False"},
                                     // Every mode but the story is reported as the challenge mode.
                                     {"NewStyleGameMode", v.mode == Mode::Story ? "Story" : "Challenge"}})) {}
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
