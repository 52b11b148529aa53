#pragma once
// What happens in one level, counted for the analytics: here the attacks the player made and the
// damage they carried. The level manager owns one collector for the whole process and forwards
// the combat notifications it receives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analytics/attributes/first_contact_type.hpp"
#include "analytics/attributes/num_kicks_executed.hpp"
#include "frontend/frontend_report_card.hpp"

namespace qs {

class HistoricalLevelDataContainer;
class CurrentLevelDataContainer;

class LevelAnalytics {
public:
    using ActionType = AnalyticsAttributes::FirstContactType::ActionType;
    using KickDirection = AnalyticsAttributes::NumKicksExecuted::KickDirection;
    using KickTable = std::array<int32_t, AnalyticsAttributes::NumKicksExecuted::kDirectionCount>;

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
    void OnPlayerUsedSmartBomb() { ++PlayerSmartBombs; }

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

    // One hit the player landed: a kick counts at its direction and at All.
    void OnPlayerHitEnemy(ActionType kind, KickDirection direction);
    // One contact of the player's strikes: a kill counts, and a gun kill again by itself.
    void OnEnemyContacted(bool causedDeath, bool wasGun);
    int32_t PlayerKicksHitTotal() const { return PlayerKicksHit[std::size_t(KickDirection::All)]; }

    // The ids of the combos the player performed, in order, and how many.
    std::vector<int32_t> CombosPerformed;
    int32_t PlayerCombosComplete = 0;
    void OnPlayerPerformCombo(int32_t comboId) {
        ++PlayerCombosComplete;
        CombosPerformed.push_back(comboId);
    }

    // The floor's end: completed (first completion or not), or failed (time ran out or died).
    // While the opening tutorial is measured each counts one more play of the floor being
    // played. Least form: the floor events themselves come with the analytics; the calls are
    // recorded.
    void OnFloorComplete(const HistoricalLevelDataContainer& history, const CurrentLevelDataContainer& current,
                         bool firstCompletion);
    void OnIndexBasedLevelFailed(const HistoricalLevelDataContainer& history, const CurrentLevelDataContainer& current,
                                 bool timeRanOut);
    int32_t FloorsCompleted = 0;
    int32_t FloorsFailed = 0;
    bool LastFirstCompletion = false;
    bool LastFailedByTimeOut = false;

    // A floor or endless run starts: every counter of the level back to 0.
    void ResetTierOneLevelAnalytics();
    int32_t TierOneResets = 0;
    // The combat counts of the level, sent as one group. Recorded.
    void SendCombatCounts() { ++CombatCountsSent; }
    int32_t CombatCountsSent = 0;
    // An endless run starts; an endless run ended with its report. Recorded.
    void OnEndlessModeLevelStarted(const HistoricalLevelDataContainer&, const CurrentLevelDataContainer&) {
        ++EndlessRunsStarted;
    }
    void OnEndlessModeLevelFinished(const FrontendEndlessReportCard& card, bool didQuit) {
        ++EndlessRunsFinished;
        LastEndlessReport = card;
        LastEndlessQuit = didQuit;
    }
    int32_t EndlessRunsStarted = 0;
    int32_t EndlessRunsFinished = 0;
    FrontendEndlessReportCard LastEndlessReport;
    bool LastEndlessQuit = false;

private:
    static std::size_t Slot(KickDirection d);
};

}  // namespace qs
