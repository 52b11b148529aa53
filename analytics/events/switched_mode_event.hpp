#pragma once
// The event of a change of game mode: "Menu.SwitchedGameMode" with the session, the player's
// level, the campaign progress, whether no character was loaded and the new mode.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/events/event_attributes.hpp"

namespace qs {

class SwitchedModeAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Menu.SwitchedGameMode";
    SwitchedModeAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::PlayerLevel level,
                               AnalyticsAttributes::CampaignProgress progress,
                               AnalyticsAttributes::NoCharacterLoaded noCharacterLoaded,
                               AnalyticsAttributes::NewStyleGameMode mode)
        : AnalyticsEvent(std::string(EventName), AttributeListOf(session, level, progress, noCharacterLoaded, mode)) {}
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
