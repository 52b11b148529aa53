// The attributes built from the game's current state. Each read tolerates a missing part (no
// level manager before boot, during quit or in a unit without levels; no profile; no engine) and
// never creates one.
#include <optional>
#include <string>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "core/locale_manager.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs::AnalyticsAttributes {
namespace {

float RealTimeSinceStartup() {
    const eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->clock().real_time_since_startup() : 0.0f;
}

// The floor timer's elapsed time when the latest level is (or is not) an endless one; 0 without
// a level manager or its record.
float ElapsedFloorTime(bool endless) {
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return 0.0f;
    const std::optional<CurrentLevelData> latest = levels->LatestLevel();
    if (!latest || latest->IsEndless != endless) return 0.0f;
    return levels->LevelTime().ElapsedFloatTime();
}

}  // namespace

CampaignProgress CampaignProgress::CurrentProgress() {
    CurrentLevelData completed(-1, -1, -1);
    if (const LevelManager* levels = LevelManager::InstanceIfExists())
        if (const std::optional<CurrentLevelData> record = levels->LatestCompletedLevel()) completed = *record;
    return CampaignProgress(completed.DistrictIndex + 1, completed.TowerIndex + 1, completed.FloorIndex + 1);
}

CumulativeGameTime CumulativeGameTime::CurrentCumulativeTime() {
    const float total = AnalyticsSubmitter::TotalPlayTimeSec() + RealTimeSinceStartup();
    return CumulativeGameTime(TimeSpanFromSeconds(total));
}

CumulativeMissionTime CumulativeMissionTime::CurrentCumulativeTime() {
    const float total = AnalyticsSubmitter::TotalMissionTimeSec() + ElapsedFloorTime(false);
    return CumulativeMissionTime(TimeSpanFromSeconds(total));
}

CumulativeEndlessModeTime CumulativeEndlessModeTime::CurrentCumulativeTime() {
    const float total = AnalyticsSubmitter::TotalEndlessModeTimeSec() + ElapsedFloorTime(true);
    return CumulativeEndlessModeTime(TimeSpanFromSeconds(total));
}

PlayerLevel PlayerLevel::CurrentLevel() {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    return PlayerLevel(player ? player->GetCurrentLevel() : 0);
}

RealWorldCurrencyUsed RealWorldCurrencyUsed::LocalCurrency() {
    return RealWorldCurrencyUsed(LocaleManager::CurrentRegion().currency_symbol());
}

SessionID SessionID::CurrentID() { return SessionID(AnalyticsSubmitter::SessionID()); }

TimeOfDay TimeOfDay::CurrentLocalTime() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return TimeOfDay(0, 0);
    const eng::DateTime now = engine->wall().local_now();
    return TimeOfDay(now.hour(), now.minute());
}

}  // namespace qs::AnalyticsAttributes
