/*
 * Turns level-long combat counters into per-wave and per-death reports for an endless run. The
 * start and the first update that finds a player record the opening ammo, health and vest; each
 * finished wave then sends the differences and moves the baselines up to the current values. A
 * revive answer reads the same baselines without moving them, so it describes the wave still being
 * fought. The differences hold only while the level counters keep growing from the values last
 * seen, so those must not be reset between waves.
 */
#include "analytics/collectors/endless_analytics_submitter.hpp"

#include <cstdlib>

#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/endless_events.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_flow.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace A = AnalyticsAttributes;

namespace {

int EquippedAmmo() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    return profile ? profile->GetEquippedWeaponAmmo() : 0;
}

const CombatHealth* PlayerHealth() {
    const PlayerController* player = PlayerController::LocalPlayer();
    return player ? player->object().get<CombatHealth>() : nullptr;
}

// The live vest charges of the player's strike receiver; 0 without one.
int VestCharges() {
    const PlayerController* player = PlayerController::LocalPlayer();
    const PlayerStrikeReceiver* receiver = player ? player->object().get<PlayerStrikeReceiver>() : nullptr;
    int charges = 0, durability = 0;
    if (receiver) receiver->GetLiveVestCondition(charges, durability);
    return charges;
}

// A counter's growth since its baseline, which then moves up to it.
int Since(int now, int& baseline) {
    // The subtraction is done in 64 bits so that it cannot overflow, and the result is then
    // narrowed to int. With now at 250 and a baseline of 180 it returns 70 and leaves the baseline
    // at 250, so a second call with the same value returns 0.
    const int grown = int(int64_t(now) - baseline);
    baseline = now;
    return grown;
}

}  // namespace

LevelAnalytics* EndlessAnalyticsSubmitter::Analytics() {
    if (LevelManager* levels = LevelManager::InstanceIfExists()) return &levels->Analytics();
    if (!warnedNoLevelManager_) {
        warnedNoLevelManager_ = true;
        eng::Log::warning("EndlessAnalyticsSubmitter: no level manager; the run's waves and deaths go unreported",
                          &object());
    }
    return nullptr;
}

void EndlessAnalyticsSubmitter::on_start() {
    analytics = Analytics();
    lastAmmoCount = EquippedAmmo();
}

// The flag is set once a player exists, even if it lacks a health or strike component; the
// matching starting value then stays as it was and is not looked for again.
void EndlessAnalyticsSubmitter::on_update() {
    if (healthSet) return;
    const PlayerController* player = PlayerController::LocalPlayer();
    if (!player) return;
    if (const CombatHealth* health = player->object().get<CombatHealth>()) lastHealth = health->CurrentHealth();
    if (const PlayerStrikeReceiver* receiver = player->object().get<PlayerStrikeReceiver>()) {
        int durability = 0;
        receiver->GetLiveVestCondition(lastVestChargesRemaining, durability);
    }
    healthSet = true;
}

// The early returns come before any baseline moves, so a step that is not a wave, or a missing
// collector, leaves its growth to be counted in the next reported wave.
void EndlessAnalyticsSubmitter::OnEndlessWaveComplete(FlowParameters* parameters) {
    if (!parameters || !parameters->IsWave()) return;
    // Looked up again rather than kept from on_start, when the level manager may not have existed
    // yet.
    analytics = Analytics();
    if (!analytics) return;
    ++waveNumber;  // reported waves only
    const LevelAnalytics& a = *analytics;
    constexpr std::size_t all = std::size_t(LevelAnalytics::KickDirection::All);

    const int punchDamage = Since(a.PlayerPunchesDamage, TotalPunchesDamage);
    // Only the total slot is differenced, and its baseline moves later, when the whole array is
    // copied, so this must stay above that copy.
    const int kickDamage = int(int64_t(a.PlayerKicksDamage[all]) - TotalKicksDamage[all]);
    const int weaponDamage = Since(a.PlayerWeaponDamage, TotalWeaponsDamage);
    const int combos = Since(a.PlayerCombosComplete, TotalCombosComplete);
    std::array<int, 12> melee{}, ranged{};
    // Sums 24 differences of int size, so it is kept in 64 bits and limited to the int range only
    // when the event is built.
    int64_t healthLost = 0;
    for (std::size_t i = 0; i < melee.size(); ++i) {
        melee[i] = Since(a.EnemyMeleeTotalDamage[i], TotalEnemyMeleeDamage[i]);
        ranged[i] = Since(a.EnemyRangedTotalDamage[i], TotalEnemyRangedDamage[i]);
        healthLost += Since(a.EnemyMeleeActualDamage[i], ActualEnemyMeleeDamage[i]);
        healthLost += Since(a.EnemyRangedActualDamage[i], ActualEnemyRangedDamage[i]);
    }

    const int vestNow = VestCharges();
    const int ammoNow = EquippedAmmo();
    int cashBags = 0, bonusBags = 0;
    if (const ScoreManager* scores = ScoreManager::Instance()) {
        cashBags = scores->GetTotalBonusTypeCount(PickupBonus::BonusType::Money);
        bonusBags = scores->GetTotalBonusTypeCount(PickupBonus::BonusType::Custom);
    }
    LevelManager* levels = LevelManager::InstanceIfExists();
    const float elapsed = levels ? levels->LevelTime().ElapsedFloatTime() : lastElapsedTime;

    TotalKicksDamage = a.PlayerKicksDamage;
    // These contact and evade baselines are not reported here; they are the starting point for
    // OnReviveResult in the next wave.
    TotalPunchesContacted = a.PlayerPunchesHit;
    TotalKicksContacted = a.PlayerKicksHit;
    TotalWeaponsContacted = a.PlayerWeaponHit;
    TotalEvades = a.PlayerEvades;
    const int smartBombsUsed = int(std::llabs(int64_t(ammoNow) - lastAmmoCount));
    lastAmmoCount = ammoNow;
    const int cashBagsInWave = Since(cashBags, lastCashBagCount);
    const int bonusBagsInWave = Since(bonusBags, lastBonusBagCount);
    const float waveTime = elapsed - lastElapsedTime;
    lastElapsedTime = elapsed;
    // The health left at this wave's end is what the next wave starts with, which OnReviveResult
    // reports.
    if (const CombatHealth* health = PlayerHealth()) lastHealth = health->CurrentHealth();
    // Charges spent in the wave: 3 before and 1 now gives 2.
    const int vestUsed = int(int64_t(lastVestChargesRemaining) - vestNow);
    lastVestChargesRemaining = vestNow;

    using E = LevelAnalytics::EnemyType;
    auto meleeOf = [&](int i) { return A::EnemyActualDamageCaused(E(i), melee[std::size_t(i)]); };
    // Only five enemy types have a ranged figure in the event; the growth of the others is still
    // taken above, which keeps their baselines current.
    auto rangedOf = [&](E type) { return A::EnemyActualRangedDamageCaused(type, ranged[std::size_t(type)]); };
    AnalyticsSubmitter::Submit(EndlessWaveCompletedAnalyticsEvent(
        A::SessionID::CurrentID(), A::EndlessWaveReached(waveNumber),
        {meleeOf(0), meleeOf(1), meleeOf(2), meleeOf(3), meleeOf(4), meleeOf(5), meleeOf(6), meleeOf(7), meleeOf(8),
         meleeOf(9), meleeOf(10), meleeOf(11)},
        {rangedOf(E::KnifeLow), rangedOf(E::KnifeHigh), rangedOf(E::KnifeMixed), rangedOf(E::Barrel),
         rangedOf(E::FatBoss)},
        A::PunchDamage(punchDamage), A::KicksDamage(kickDamage, LevelAnalytics::KickDirection::All),
        A::WeaponDamage(weaponDamage), A::NumCombosExecuted(combos),
        A::HealthLost(catalogue::SaturatedInt(double(healthLost))), A::SmartBombsUsed(smartBombsUsed),
        A::SmartBombsRemaining(ammoNow), A::CashBagsCollectedCount(cashBagsInWave),
        A::BonusBagsCollectedCount(bonusBagsInWave), A::EndlessWaveTime(TimeSpanFromSeconds(waveTime)),
        A::VestChargesRemaining(vestNow), A::VestChargesUsed(vestUsed)));
}

// waveNumber counts finished waves, so after three reports a death belongs to wave 4. The
// baselines are left alone, and a second death in the same wave therefore reports counts since the
// wave began, including those before the first death.
void EndlessAnalyticsSubmitter::OnReviveResult(bool accepted) {
    analytics = Analytics();
    if (!analytics) return;
    const LevelAnalytics& a = *analytics;
    const AICoordinator* coordinator = ExistingInstance<AICoordinator>();
    AnalyticsSubmitter::Submit(EndlessModeDiedAnalyticsEvent(
        A::SessionID::CurrentID(), A::EndlessWaveReached(waveNumber + 1), A::DidRevive(accepted),
        A::Killer(a.lastAttacker), A::DiedFrom(a.lastAttackTag), A::EnemyMisses(a.PlayerEvades - TotalEvades),
        A::NumPunchesContacted(a.PlayerPunchesHit - TotalPunchesContacted),
        A::NumKicksContacted(
            a.PlayerKicksHitTotal() - TotalKicksContacted[std::size_t(LevelAnalytics::KickDirection::All)],
            LevelAnalytics::KickDirection::All),
        A::NumWeaponsContacted(a.PlayerWeaponHit - TotalWeaponsContacted),
        A::EnemiesOnScreen(coordinator ? coordinator->GetEnemyCount() : 0),
        A::HealthAtWaveStart(catalogue::TruncateToInt(lastHealth))));
    // A later death in this wave starts from one more full health bar.
    if (const CombatHealth* health = PlayerHealth()) lastHealth += health->MaxHealth;
}

void EndlessAnalyticsSubmitter::describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b) {
    b.field("waveNumber", &EndlessAnalyticsSubmitter::waveNumber);
}

}  // namespace qs
