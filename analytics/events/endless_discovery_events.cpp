#include "analytics/events/endless_discovery_events.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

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

RecordedAnalyticsEvent EndlessDiscoveryWithTimes(std::string_view name) {
    return {std::string(name),
            {{"session_id", AnalyticsSubmitter::SessionID()},
             {std::string(CumulativeGameTime::Id),
              AnalyticsWholeSecondsText(double(CumulativeGameTime::CurrentCumulativeTime().count()) / 1000.0)},
             {std::string(CumulativeMissionTime::Id),
              AnalyticsWholeSecondsText(double(CumulativeMissionTime::CurrentCumulativeTime().count()) / 1000.0)},
             {std::string(CumulativeEndlessModeTime::Id),
              AnalyticsWholeSecondsText(double(CumulativeEndlessModeTime::CurrentCumulativeTime().count()) / 1000.0)}}};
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
    if (std::isnan(seconds)) return "0";
    const double r = std::nearbyint(seconds);  // the default rounding mode sends ties to even
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::to_string(std::numeric_limits<int32_t>::max());
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::to_string(std::numeric_limits<int32_t>::min());
    return std::to_string(int32_t(r));
}

RecordedAnalyticsEvent EndlessModeNotificationPressedAnalyticsEvent::Current() {
    return EndlessDiscoveryWithTimes(Name);
}

RecordedAnalyticsEvent EndlessModeDistrictPressedAnalyticsEvent::Current() { return EndlessDiscoveryWithTimes(Name); }

RecordedAnalyticsEvent EndlessModeNotificationAndDistrictDifferenceAnalyticsEvent::ToEvent() const {
    return {std::string(Name),
            {{"session_id", sessionId},
             {"endless_time_between_notification_and_district", AnalyticsWholeSecondsText(secondsBetween)}}};
}

}  // namespace qs
