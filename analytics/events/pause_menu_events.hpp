#pragma once
// The tutorial phase's reports of a closed pause: "Tutorial.Pause_Menu_Exit" for the pause menu,
// "Tutorial.IntroObj_Info" for the intro objectives panel.
#include <array>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

// What both report: the session, the floor just played, how long the pause lasted, the clicks
// on each objective's information (numbered 1 to 3) and the three cumulative times.
struct PauseAnalyticsValues {
    AnalyticsAttributes::SessionID session;
    AnalyticsAttributes::FloorId floor;
    AnalyticsAttributes::TimeViewed timeViewed;
    std::array<AnalyticsAttributes::NumInfoClicks, 3> infoClicks;
    AnalyticsAttributes::CumulativeGameTime gameTime;
    AnalyticsAttributes::CumulativeMissionTime missionTime;
    AnalyticsAttributes::CumulativeEndlessModeTime endlessTime;
};

class ObjectivesMenuAnalyticsEvent final : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Tutorial.IntroObj_Info";
    explicit ObjectivesMenuAnalyticsEvent(const PauseAnalyticsValues& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

class PauseMenuAnalyticsEvent final : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Tutorial.Pause_Menu_Exit";
    // The exit option follows the time viewed; the time in level and the pause count close it.
    PauseMenuAnalyticsEvent(const PauseAnalyticsValues& values, AnalyticsAttributes::PauseMenuExitOption exitOption,
                            AnalyticsAttributes::TimeInLevel timeInLevel, AnalyticsAttributes::PauseCount pauseCount);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
