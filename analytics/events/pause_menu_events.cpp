#include "analytics/events/pause_menu_events.hpp"

#include <memory>
#include <string>
#include <utility>

namespace qs {

namespace {
template <class... Attribute>
void AddPauseAttributes(AnalyticsAttributeList& list, const Attribute&... attributes) {
    (list.push_back(std::make_unique<Attribute>(attributes)), ...);
}

AnalyticsAttributeList PauseAttributes(const PauseAnalyticsValues& v,
                                       const AnalyticsAttributes::PauseMenuExitOption* exitOption) {
    AnalyticsAttributeList list;
    AddPauseAttributes(list, v.session, v.floor, v.timeViewed);
    if (exitOption) AddPauseAttributes(list, *exitOption);
    for (const AnalyticsAttributes::NumInfoClicks& clicks : v.infoClicks) AddPauseAttributes(list, clicks);
    AddPauseAttributes(list, v.gameTime, v.missionTime, v.endlessTime);
    return list;
}
}  // namespace

ObjectivesMenuAnalyticsEvent::ObjectivesMenuAnalyticsEvent(const PauseAnalyticsValues& v)
    : AnalyticsEvent(std::string(EventName), PauseAttributes(v, nullptr)) {}

PauseMenuAnalyticsEvent::PauseMenuAnalyticsEvent(const PauseAnalyticsValues& v,
                                                 AnalyticsAttributes::PauseMenuExitOption exitOption,
                                                 AnalyticsAttributes::TimeInLevel timeInLevel,
                                                 AnalyticsAttributes::PauseCount pauseCount)
    : AnalyticsEvent(std::string(EventName), PauseAttributes(v, &exitOption)) {
    AnalyticsAttributeList rest;
    AddPauseAttributes(rest, timeInLevel, pauseCount);
    AddAttributes(std::move(rest));
}

}  // namespace qs
