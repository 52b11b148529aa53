#pragma once
// What happens in one level, counted for the analytics: the attacks the player made and landed,
// the hits taken by enemy type, combos, evades, kills, and the first contact. The level manager
// owns one collector for the whole process and forwards the combat notifications it receives.
// Counting runs on every strike and combo: it never allocates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/attributes/enemy_type_hit.hpp"
#include "analytics/attributes/first_contact_type.hpp"
#include "analytics/attributes/num_kicks_executed.hpp"
#include "frontend/frontend_report_card.hpp"

namespace qs {

class HistoricalLevelDataContainer;
class CurrentLevelDataContainer;
class CombatContact;
}  // namespace qs
namespace eng {
class Object;
}
namespace qs {

class LevelAnalytics {
public:
    using ActionType = AnalyticsAttributes::FirstContactType::ActionType;
    using KickDirection = AnalyticsAttributes::NumKicksExecuted::KickDirection;
    using EnemyType = AnalyticsAttributes::EnemyTypeHit::EnemyType;
    using KickTable = std::array<int32_t, AnalyticsAttributes::NumKicksExecuted::kDirectionCount>;
    using EnemyTable = std::array<int32_t, AnalyticsAttributes::EnemyTypeHit::kTypeCount>;
    static constexpr int kComboCount = 58;

    int32_t PlayerPunchesMade = 0;
    KickTable PlayerKicksMade{};
    int32_t PlayerWeaponSwings = 0;

    int32_t PlayerPunchesDamage = 0;
    KickTable PlayerKicksDamage{};
    int32_t PlayerWeaponDamage = 0;

    int32_t PlayerEvades = 0;  // skill evades
    int32_t EnemyMisses = 0;   // enemy strikes that missed without a skill evade
    int32_t PlayerJumps = 0;
    int32_t PlayerCrouches = 0;
    int32_t PlayerSmartBombs = 0;
    int32_t HighestCombo = 0;  // the longest hit chain of the level
    // The player has landed a first hit, or used a smart bomb, in this level.
    bool FirstContactMade = false;
    void OnPlayerEvaded() { ++PlayerEvades; }
    void OnPlayerJumped() { ++PlayerJumps; }
    void OnPlayerCrouched() { ++PlayerCrouches; }
    void OnEnemyMissed() { ++EnemyMisses; }
    // A hit chain of that length just ended.
    void OnHitReset(int32_t lastHitCount) {
        if (lastHitCount > HighestCombo) HighestCombo = lastHitCount;
    }
    // A smart bomb's use, which is a first contact when nothing came before it.
    void OnPlayerUsedSmartBomb();

    // One attack the player made: a kick counts at its direction and at All.
    void OnPlayerAttacked(ActionType kind, KickDirection direction, int32_t damage);

    int32_t KicksMade(KickDirection d) const { return PlayerKicksMade[Slot(d)]; }
    int32_t KicksDamage(KickDirection d) const { return PlayerKicksDamage[Slot(d)]; }

    // Hits the player's strikes landed, kills, and hits the player took.
    int32_t PlayerPunchesHit = 0;
    KickTable PlayerKicksHit{};
    int32_t PlayerWeaponHit = 0;
    int32_t PlayerHitByEnemy = 0;
    int32_t EnemiesKilledByGun = 0;
    int32_t EnemiesKilled = 0;

    // One hit the player landed: the level's first sends the first-contact report; a kick counts
    // at its direction and at All.
    void OnPlayerHitEnemy(ActionType kind, KickDirection direction);
    // One contact of the player's strikes: a kill counts, and a gun kill again by itself.
    void OnEnemyContacted(const CombatContact& contact);
    int32_t PlayerKicksHitTotal() const { return PlayerKicksHit[std::size_t(KickDirection::All)]; }

    // Combos performed, and completions per combo id; an id outside the table counts only in
    // the total.
    int32_t PlayerCombosComplete = 0;
    std::array<int32_t, kComboCount> PlayerCombos{};
    void OnPlayerPerformCombo(int32_t comboId) {
        ++PlayerCombosComplete;
        if (comboId >= 0 && comboId < kComboCount) ++PlayerCombos[std::size_t(comboId)];
    }
    // The combo counts in id order, joined with ", ".
    std::string GetComboList() const;

    // Hits the player took: counted by the attacker's enemy type (its thrower's for a
    // projectile), with their damage whole and the part the vest did not absorb.
    EnemyTable EnemyMeleeDamage{};
    EnemyTable EnemyRangedDamage{};
    EnemyTable EnemyMeleeTotalDamage{};
    EnemyTable EnemyRangedTotalDamage{};
    EnemyTable EnemyMeleeActualDamage{};
    EnemyTable EnemyRangedActualDamage{};
    // The type and first attack tag of the last enemy attack that hit the player; a new level
    // keeps them.
    EnemyType lastAttacker = EnemyType::BrokenWheel;
    std::string lastAttackTag;
    // An attacker without an enemy type, or with one outside the tables, counts here only.
    void OnPlayerHitByEnemy(const eng::Object* attacker);
    // Right after OnPlayerHitByEnemy for the same contact.
    void OnPlayerHitByEnemyActualDamage(const CombatContact& contact, bool vestNegated);

    // Filled just before the combat report.
    int32_t VestChargesRemaining = 0;
    int32_t TotalVestCharges = 0;

    // The texts concatenated in order, with no separator.
    static std::string BuildAnalyticsAttackStringFromList(const std::vector<std::string>& texts);

    // The floor's end, completed (first completion or not) or failed (time ran out or died):
    // the floor, stars, combat and, while the opening tutorial is measured, tutorial events.
    // The floor's time goes into the mission total once, after the events' totals are taken.
    void OnFloorComplete(const HistoricalLevelDataContainer& history, const CurrentLevelDataContainer& current,
                         bool firstCompletion);
    void OnIndexBasedLevelFailed(const HistoricalLevelDataContainer& history, const CurrentLevelDataContainer& current,
                                 bool timeRanOut);
    int32_t FloorsCompleted = 0;
    int32_t FloorsFailed = 0;
    bool LastFirstCompletion = false;
    bool LastFailedByTimeOut = false;

    // A floor or endless run starts: every counter and table of the level back to 0 and the
    // first contact to come again; the last attacker and its tag stay.
    void ResetTierOneLevelAnalytics();
    int32_t TierOneResets = 0;
    // The combat group of the level just played: damage taken by enemy type, the combo list and
    // the vest's charges.
    void SendCombatCounts();
    int32_t CombatCountsSent = 0;
    // The live vest charges of the local player and the equipped vest's capacity, each left as it
    // was without a player or a profile.
    void GetVestCounts();
    // An endless run starts; an endless run ended with its report, its time added to the endless
    // total before "Endless.Finished" reports that total.
    void OnEndlessModeLevelStarted(const HistoricalLevelDataContainer& history,
                                   const CurrentLevelDataContainer& current);
    void OnEndlessModeLevelFinished(const FrontendEndlessReportCard& card, bool didQuit);
    int32_t EndlessRunsStarted = 0;
    int32_t EndlessRunsFinished = 0;
    FrontendEndlessReportCard LastEndlessReport;
    bool LastEndlessQuit = false;

private:
    static std::size_t Slot(KickDirection d);
    void ReportFirstContact(ActionType kind, KickDirection direction);
    // Whether the type indexes the enemy tables; a type outside them is warned about once.
    bool InTables(EnemyType type);

    std::vector<int> warnedTypes_;
};

}  // namespace qs
