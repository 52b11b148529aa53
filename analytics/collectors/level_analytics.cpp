#include "analytics/collectors/level_analytics.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_manager.hpp"
#include "profile/progress_records.hpp"

namespace qs {

std::size_t LevelAnalytics::Slot(KickDirection d) {
    const int i = static_cast<int>(d);
    // A direction outside the table counts only in the total.
    return (i >= 0 && i < AnalyticsAttributes::NumKicksExecuted::kDirectionCount) ? std::size_t(i)
                                                                                  : std::size_t(KickDirection::All);
}

namespace {
// Damage sums stop at the integer limits: a long level of huge hits must not overflow.
void Add(int32_t& total, int32_t amount) { total = profile::SaturatingAdd(total, amount); }
}  // namespace

void LevelAnalytics::OnPlayerAttacked(ActionType kind, KickDirection direction, int32_t damage) {
    switch (kind) {
        case ActionType::Weapon:
            PlayerWeaponSwings += 1;
            Add(PlayerWeaponDamage, damage);
            break;
        case ActionType::Kick: {
            const std::size_t at = Slot(direction);
            const std::size_t all = std::size_t(KickDirection::All);
            // A kick of no particular direction (All) therefore counts twice in the total.
            PlayerKicksMade[at] += 1;
            PlayerKicksMade[all] += 1;
            Add(PlayerKicksDamage[at], damage);
            Add(PlayerKicksDamage[all], damage);
            break;
        }
        case ActionType::Punch:
            PlayerPunchesMade += 1;
            Add(PlayerPunchesDamage, damage);
            break;
        case ActionType::SmartBomb: break;
    }
}

void LevelAnalytics::OnPlayerHitEnemy(ActionType kind, KickDirection direction) {
    switch (kind) {
        case ActionType::Weapon: PlayerWeaponHit += 1; break;
        case ActionType::Kick:
            PlayerKicksHit[Slot(direction)] += 1;
            PlayerKicksHit[std::size_t(KickDirection::All)] += 1;
            break;
        case ActionType::Punch: PlayerPunchesHit += 1; break;
        case ActionType::SmartBomb: break;
    }
}

void LevelAnalytics::OnEnemyContacted(bool causedDeath, bool wasGun) {
    if (!causedDeath) return;
    EnemiesKilled += 1;
    if (wasGun) EnemiesKilledByGun += 1;
}

namespace {
// One more play of the floor being played, while the opening tutorial is measured.
void CountTutorialReplay(const CurrentLevelDataContainer& current) {
    if (!AnalyticsSubmitter::StartTutorialActive()) return;
    LevelManager* manager = LevelManager::InstanceIfExists();
    if (!manager || !current.currentDistrictParams || !current.currentTowerParams) return;
    manager->ReplayFloor(current.currentDistrictParams->Index, current.currentTowerParams->TowerIndex,
                         current.currentFloorIdx);
}
}  // namespace

void LevelAnalytics::OnFloorComplete(const HistoricalLevelDataContainer&, const CurrentLevelDataContainer& current,
                                     bool firstCompletion) {
    ++FloorsCompleted;
    LastFirstCompletion = firstCompletion;
    CountTutorialReplay(current);
}

void LevelAnalytics::OnIndexBasedLevelFailed(const HistoricalLevelDataContainer&,
                                             const CurrentLevelDataContainer& current, bool timeRanOut) {
    ++FloorsFailed;
    LastFailedByTimeOut = timeRanOut;
    CountTutorialReplay(current);
}

void LevelAnalytics::ResetTierOneLevelAnalytics() {
    PlayerPunchesMade = 0;
    PlayerKicksMade = {};
    PlayerWeaponSwings = 0;
    PlayerPunchesDamage = 0;
    PlayerKicksDamage = {};
    PlayerWeaponDamage = 0;
    PlayerEvades = 0;
    EnemyMisses = 0;
    PlayerJumps = 0;
    PlayerCrouches = 0;
    PlayerSmartBombs = 0;
    HighestCombo = 0;
    PlayerPunchesHit = 0;
    PlayerKicksHit = {};
    PlayerWeaponHit = 0;
    PlayerHitByEnemy = 0;
    EnemiesKilledByGun = 0;
    EnemiesKilled = 0;
    CombosPerformed.clear();
    PlayerCombosComplete = 0;
    ++TierOneResets;
}

}  // namespace qs
