#pragma once
// The endless run's analytics collector, made by the endless runner from its template. It turns
// the level collector's level-long counters into per-wave figures: each counter it reports has a
// baseline, its value at the last wave end, which the next report subtracts.
#include <array>
#include <cstdint>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FlowParameters;
class LevelAnalytics;

class EndlessAnalyticsSubmitter : public eng::Behaviour {
public:
    static constexpr const char* WaveCompletedEvent = "Endless.Wave_Completed";
    static constexpr const char* DiedEvent = "Endless.Death";

    int waveNumber = 0;  // waves reported in this run
    LevelAnalytics* analytics = nullptr;
    int TotalPunchesContacted = 0;
    std::array<int, 8> TotalKicksContacted{};
    int TotalWeaponsContacted = 0;
    int TotalPunchesDamage = 0;
    std::array<int, 8> TotalKicksDamage{};
    int TotalWeaponsDamage = 0;
    int TotalEvades = 0;
    int TotalCombosComplete = 0;
    std::array<int, 12> TotalEnemyMeleeDamage{};
    std::array<int, 12> TotalEnemyRangedDamage{};
    std::array<int, 12> ActualEnemyMeleeDamage{};
    std::array<int, 12> ActualEnemyRangedDamage{};
    int lastAmmoCount = 0;
    int lastCashBagCount = 0;
    int lastBonusBagCount = 0;
    float lastElapsedTime = 0;
    float lastHealth = 0;  // the player's health as the current wave began
    bool healthSet = false;
    int lastVestChargesRemaining = 0;

    void on_start() override;
    // Reads the player's health and vest once the player exists, then does nothing.
    void on_update() override;

    // A step of the run has finished; only waves are reported.
    void OnEndlessWaveComplete(FlowParameters* parameters);
    // The player has answered the revive offer after dying in the run.
    void OnReviveResult(bool accepted);

    static void describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b);

private:
    // The level manager's collector, or null with one warning for the run.
    LevelAnalytics* Analytics();
    bool warnedNoLevelManager_ = false;
};

}  // namespace qs
