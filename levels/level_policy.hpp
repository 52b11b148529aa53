#pragma once
// What differs between a campaign floor and an endless run: how a floor is chosen by tower
// name, how it is set up, where its sides come from, what a revive gives, what failure and quit
// record, the end report and the menu play returns to. The level manager owns one at a time.
#include <string>
#include <string_view>

namespace qs {

class HistoricalLevelDataContainer;
class CurrentLevelDataContainer;
class LevelAnalytics;
class LevelTimeComponent;
class FrontendMenuBridge;

class LevelPolicy {
public:
    virtual ~LevelPolicy() = default;

    virtual void InitLevel(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                           LevelAnalytics& analytics, LevelTimeComponent& timer) = 0;
    virtual void LevelFailed(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                             LevelAnalytics& analytics, LevelTimeComponent& timer, bool timeRanOut) = 0;
    virtual void LevelExited(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                             LevelTimeComponent& timer) = 0;
    virtual bool IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) = 0;
    virtual bool LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                                  HistoricalLevelDataContainer& history) = 0;
    virtual void SetupLevelSides(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current) = 0;
    virtual void ApplyRevive(LevelTimeComponent& timer, float additionalTime) = 0;
    virtual void LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower,
                                  int floor, bool outOfTime, FrontendMenuBridge* bridge, LevelTimeComponent& timer) = 0;
    virtual std::string GetMainMenuName() const = 0;
};

}  // namespace qs
