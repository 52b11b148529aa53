#pragma once
// The endless run's policy: any floor index of the endless tower plays its first floor; the
// sides are fixed at first and then follow the scenery tiles.
#include "levels/level_policy.hpp"

namespace qs {

class LevelPolicy_Endless : public LevelPolicy {
public:
    bool didQuit = false;  // the run ended by the player's quit, not by death

    // The set-up, revive and report steps come with the level's outcome.
    void InitLevel(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelAnalytics&,
                   LevelTimeComponent&) override {}
    void LevelFailed(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelAnalytics&, LevelTimeComponent&,
                     bool) override {
        didQuit = false;
    }
    void LevelExited(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelTimeComponent&) override {
        didQuit = true;
    }
    void ApplyRevive(LevelTimeComponent&, float) override {}
    void LoadRewardScreen(bool, bool, bool, int, int, int, bool, FrontendMenuBridge*, LevelTimeComponent&) override {}

    bool IsLoadLevelByIndexPossible(std::string_view, int) override { return true; }
    bool LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                          HistoricalLevelDataContainer& history) override;
    void SetupLevelSides(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current) override;
    std::string GetMainMenuName() const override { return "ArcadeMode"; }
    // The scenery removed tiles: the sides become its new ends.
    void OnTileRemove(float leftmostX, float rightmostX);
};

}  // namespace qs
