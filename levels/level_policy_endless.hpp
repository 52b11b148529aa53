#pragma once
// The endless run's policy: any floor index of the endless tower plays its first floor; the run
// is untimed; the sides are fixed at first and then follow the scenery tiles; its end, by quit
// or death, records the waves reached and reports the run.
#include "levels/level_policy.hpp"

namespace qs {

class LevelPolicy_Endless : public LevelPolicy {
public:
    bool didQuit = false;  // the run ended by the player's quit, not by death

    // Starts the timer untimed, records the run as just played, has the scenery report its tile
    // removals and reports the run's start.
    void InitLevel(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current, LevelAnalytics& analytics,
                   LevelTimeComponent& timer) override;
    void LevelFailed(HistoricalLevelDataContainer&, CurrentLevelDataContainer&, LevelAnalytics&, LevelTimeComponent&,
                     bool) override {
        didQuit = false;
    }
    // A quit is reported at once, to the persistent bridge when there is one.
    void LevelExited(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                     LevelTimeComponent& timer) override;
    // A revive gives no time: the run is untimed.
    void ApplyRevive(LevelTimeComponent&, float) override {}
    // The run's report card; bests and the week's result recorded; the bridge, when there is
    // one, asked for the endless-complete screen.
    void LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower, int floor,
                          bool outOfTime, FrontendMenuBridge* bridge, LevelTimeComponent& timer) override;

    bool IsLoadLevelByIndexPossible(std::string_view, int) override { return true; }
    bool LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                          HistoricalLevelDataContainer& history) override;
    void SetupLevelSides(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current) override;
    std::string GetMainMenuName() const override { return "ArcadeMode"; }
    // The scenery removed tiles: the sides become its new ends.
    void OnTileRemove(float leftmostX, float rightmostX);
};

}  // namespace qs
