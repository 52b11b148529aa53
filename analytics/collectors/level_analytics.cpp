#include "analytics/collectors/level_analytics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/tutorial_first_action_event.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/core/log.hpp"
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

void LevelAnalytics::ReportFirstContact(ActionType kind, KickDirection direction) {
    if (FirstContactMade) return;
    FirstContactMade = true;
    LevelManager* manager = LevelManager::InstanceIfExists();
    const double elapsed = manager ? double(manager->LevelTime().ElapsedFloatTime()) : 0.0;
    namespace A = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(TutorialFirstActionAnalyticsEvent(A::SessionID::CurrentID(),
                                                                 A::TimeTilFirstContact(TimeSpanFromSeconds(elapsed)),
                                                                 A::FirstContactType(kind, direction)));
}

void LevelAnalytics::OnPlayerUsedSmartBomb() {
    ++PlayerSmartBombs;
    ReportFirstContact(ActionType::SmartBomb, KickDirection::All);
}

void LevelAnalytics::OnPlayerHitEnemy(ActionType kind, KickDirection direction) {
    ReportFirstContact(kind, direction);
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

void LevelAnalytics::OnEnemyContacted(const CombatContact& contact) {
    if (!contact.CausedDeath) return;
    EnemiesKilled += 1;
    const CombatAttack* attack = contact.Attack();
    if (attack && attack->WasGun) EnemiesKilledByGun += 1;
}

bool LevelAnalytics::InTables(EnemyType type) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < AnalyticsAttributes::EnemyTypeHit::kTypeCount) return true;
    if (std::find(warnedTypes_.begin(), warnedTypes_.end(), i) == warnedTypes_.end()) {
        warnedTypes_.push_back(i);
        eng::Log::warning(
            fmt::format("LevelAnalytics: enemy type {} is outside the tables; its hits count only "
                        "as hits taken",
                        i));
    }
    return false;
}

namespace {

// The attacker's enemy type: a projectile's thrower, or the enemy's authored type. None for an
// attacker of neither kind.
std::optional<LevelAnalytics::EnemyType> AttackerType(const eng::Object* attacker, bool& ranged) {
    ranged = false;
    if (!attacker) return std::nullopt;
    if (const ProjectileBridge* bridge = attacker->get<ProjectileBridge>()) {
        if (const Projectile* projectile = bridge->Projectile()) {
            ranged = true;
            return projectile->ThrowerType();
        }
    }
    if (const EnemyController* enemy = attacker->get<EnemyController>())
        if (const EnemyParameters* parameters = enemy->EnemyParameters.get()) return parameters->AnalyticsEnemyType;
    return std::nullopt;
}

// Damage of a hit as whole points: the fraction is cut off, and what no counter holds is held
// to its range.
int32_t WholeDamage(float damage) {
    if (!(damage == damage)) return 0;
    const float cut = std::trunc(damage);
    if (cut >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (cut <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(cut);
}

}  // namespace

void LevelAnalytics::OnPlayerHitByEnemy(const eng::Object* attacker) {
    PlayerHitByEnemy += 1;
    bool ranged = false;
    const std::optional<EnemyType> type = AttackerType(attacker, ranged);
    if (!type || !InTables(*type)) return;
    EnemyTable& table = ranged ? EnemyRangedDamage : EnemyMeleeDamage;
    table[std::size_t(*type)] += 1;
}

void LevelAnalytics::OnPlayerHitByEnemyActualDamage(const CombatContact& contact, bool vestNegated) {
    const CombatAttack* attack = contact.Attack();
    bool ranged = false;
    const std::optional<EnemyType> type = AttackerType(contact.Attacker.get(), ranged);
    if (type && attack && InTables(*type)) {
        const std::size_t at = std::size_t(*type);
        const int32_t damage = WholeDamage(attack->Damage);
        Add((ranged ? EnemyRangedTotalDamage : EnemyMeleeTotalDamage)[at], damage);
        if (!vestNegated) Add((ranged ? EnemyRangedActualDamage : EnemyMeleeActualDamage)[at], damage);
        lastAttacker = *type;
    }
    const AttackParameters* parameters = attack ? attack->AttackParameters : nullptr;
    if (parameters && !parameters->TagsNew.empty())
        if (const AttackTag* tag = parameters->TagsNew.front().get()) lastAttackTag = Localization::AssetName(*tag);
}

std::string LevelAnalytics::GetComboList() const {
    std::string list;
    for (std::size_t i = 0; i < PlayerCombos.size(); ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(PlayerCombos[i]);
    }
    return list;
}

std::string LevelAnalytics::BuildAnalyticsAttackStringFromList(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text;
    return joined;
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
    PlayerCombosComplete = 0;
    PlayerCombos = {};
    EnemyMeleeDamage = {};
    EnemyRangedDamage = {};
    EnemyMeleeTotalDamage = {};
    EnemyRangedTotalDamage = {};
    EnemyMeleeActualDamage = {};
    EnemyRangedActualDamage = {};
    FirstContactMade = false;
    VestChargesRemaining = 0;
    TotalVestCharges = 0;
    AnalyticsSubmitter::ResetPauseCounters();
    ++TierOneResets;
}

}  // namespace qs
