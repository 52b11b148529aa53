#pragma once
// The campaign's policy: floors chosen by tower name must be unlocked; the floor's sides are
// its two player-start markers.
#include "levels/level_policy.hpp"

namespace qs {

class LevelPolicy_IndexBased : public LevelPolicy {
public:
    // The set-up, failure, quit, revive and report steps come with the level's outcome.
    void InitLevel(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelAnalytics&,
                   LevelTimeComponent&) override {}
    void LevelFailed(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelAnalytics&, LevelTimeComponent&,
                     bool) override {}
    void LevelExited(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelTimeComponent&) override {}
    void ApplyRevive(LevelTimeComponent&, float) override {}
    void LoadRewardScreen(bool, bool, bool, int, int, int, bool, FrontendMenuBridge*, LevelTimeComponent&) override {}

    // The tower exists, has the floor and the floor is unlocked.
    bool IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) override;
    // Makes the unlocked floor the latest level and saves the progress.
    bool LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                          HistoricalLevelDataContainer& history) override;
    // Exactly two player-start markers: the one with the smaller x is the left side.
    void SetupLevelSides(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current) override;
    std::string GetMainMenuName() const override { return "MainMenu"; }
};

}  // namespace qs
