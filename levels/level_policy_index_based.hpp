#pragma once
// The campaign's policy: floors chosen by tower name must be unlocked; the floor's sides are
// its two player-start markers; a floor runs against its allowed time, its failure or quit
// makes it the latest level again, and its end records the floor's best results in the
// progress tree and reports them.
#include "levels/level_policy.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

class LevelPolicy_IndexBased : public LevelPolicy {
public:
    // Records the floor as just played, starts its timer with the allowed seconds (tuning
    // applied), resets the level's counters and reports the floor's start.
    void InitLevel(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current, LevelAnalytics& analytics,
                   LevelTimeComponent& timer) override;
    // The floor becomes the latest level again and the last visited of its tower.
    void LevelFailed(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                     LevelAnalytics& analytics, LevelTimeComponent& timer, bool timeRanOut) override;
    // As a failure, then the floor-limited perks are resolved.
    void LevelExited(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                     LevelTimeComponent& timer) override;
    // More time before the floor runs out.
    void ApplyRevive(LevelTimeComponent& timer, float additionalTime) override;
    // The report card of the floor, its result merged into the progress tree and saved, the
    // screen asked of the bridge and the outro star panel fired with the card.
    void LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower, int floor,
                          bool outOfTime, FrontendMenuBridge* bridge, LevelTimeComponent& timer) override;

    // The tower exists, has the floor and the floor is unlocked.
    bool IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) override;
    // Makes the unlocked floor the latest level and saves the progress.
    bool LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                          HistoricalLevelDataContainer& history) override;
    // Exactly two player-start markers: the one with the smaller x is the left side.
    void SetupLevelSides(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current) override;
    std::string GetMainMenuName() const override { return "MainMenu"; }

    // The new record reaches three stars or more, and more than the old one had.
    bool CheckNewThreeStar(int district, int tower, int floor,
                           const LevelProgressionData::FloorCompletionData& newRecord,
                           const LevelProgressionData::FloorCompletionData& oldRecord) const;
};

}  // namespace qs
