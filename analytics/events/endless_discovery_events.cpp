#include "analytics/events/endless_discovery_events.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"
#include "analytics/events/event_attributes.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
struct EndlessDiscoveryState {
    float totalPlayTimeSec = 0;
    float notificationPressed = 0;
    float districtPressed = 0;
};
EndlessDiscoveryState& endlessDiscoveryState() { return eng::engine_local<EndlessDiscoveryState>(); }

// Whole milliseconds, halves away from zero.
std::chrono::milliseconds EndlessDiscoveryMillis(float seconds) {
    const double ms = double(seconds) * 1000.0;
    return std::chrono::milliseconds(int64_t(ms < 0 ? ms - 0.5 : ms + 0.5));
}

// The floor timer's seconds when the latest level is (or is not) an endless one, else 0.
float EndlessDiscoveryFloorSeconds(bool endless) {
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return 0;
    std::optional<CurrentLevelData> latest = levels->LatestLevel();
    const bool latestEndless = latest && latest->IsEndless;
    return latestEndless == endless ? levels->LevelTime().ElapsedFloatTime() : 0.0f;
}

}  // namespace

float& AnalyticsSubmitter::TotalPlayTimeSec() { return endlessDiscoveryState().totalPlayTimeSec; }
float& AnalyticsSubmitter::EndlessNotificationPressed() { return endlessDiscoveryState().notificationPressed; }
float& AnalyticsSubmitter::EndlessDistrictPressed() { return endlessDiscoveryState().districtPressed; }

std::chrono::milliseconds CumulativeGameTime::CurrentCumulativeTime() {
    eng::Engine* engine = eng::Engine::current_or_null();
    const float realTime = engine ? engine->clock().real_time_since_startup() : 0.0f;
    return EndlessDiscoveryMillis(AnalyticsSubmitter::TotalPlayTimeSec() + realTime);
}

std::chrono::milliseconds CumulativeMissionTime::CurrentCumulativeTime() {
    return EndlessDiscoveryMillis(float(AnalyticsSubmitter::TotalMissionTimeSec()) +
                                  EndlessDiscoveryFloorSeconds(false));
}

std::chrono::milliseconds CumulativeEndlessModeTime::CurrentCumulativeTime() {
    return EndlessDiscoveryMillis(float(AnalyticsSubmitter::TotalEndlessModeTimeSec()) +
                                  EndlessDiscoveryFloorSeconds(true));
}

std::string AnalyticsWholeSecondsText(double seconds) {
    return AttributeText::WholeSeconds(TimeSpanFromSeconds(seconds));
}

namespace Attr = AnalyticsAttributes;

EndlessModeNotificationPressedAnalyticsEvent::EndlessModeNotificationPressedAnalyticsEvent(
    Attr::SessionID session, Attr::CumulativeGameTime gameTime, Attr::CumulativeMissionTime missionTime,
    Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, gameTime, missionTime, endlessTime)) {}

EndlessModeNotificationPressedAnalyticsEvent EndlessModeNotificationPressedAnalyticsEvent::Current() {
    return EndlessModeNotificationPressedAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::CumulativeGameTime::CurrentCumulativeTime(),
        Attr::CumulativeMissionTime::CurrentCumulativeTime(), Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

EndlessModeDistrictPressedAnalyticsEvent::EndlessModeDistrictPressedAnalyticsEvent(
    Attr::SessionID session, Attr::CumulativeGameTime gameTime, Attr::CumulativeMissionTime missionTime,
    Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, gameTime, missionTime, endlessTime)) {}

EndlessModeDistrictPressedAnalyticsEvent EndlessModeDistrictPressedAnalyticsEvent::Current() {
    return EndlessModeDistrictPressedAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::CumulativeGameTime::CurrentCumulativeTime(),
        Attr::CumulativeMissionTime::CurrentCumulativeTime(), Attr::CumulativeEndlessModeTime::CurrentCumulativeTime());
}

EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent::EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent(
    Attr::SessionID session, Attr::EndlessTimeBetweenNotificationAndPlay between)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, between)) {}

}  // namespace qs
