#pragma once
// The level being loaded or played: its district, tower, floor and section, the floor's side
// points and authored flow list, and per tower the floor last visited.
#include <memory>
#include <vector>

#include "engine/core/delegate.hpp"
#include "levels/level_records.hpp"
#include "levels/level_types.hpp"

namespace qs {

class GameParameters;
class DistrictParameters;
class TowerParameters;
class LevelParameters;

class CurrentLevelDataContainer {
public:
    // Loads the resource "GameParams"; `levelChanged` is the manager's event, raised when a
    // latest level is set.
    explicit CurrentLevelDataContainer(eng::Event<int, int, int>* levelChanged);

    const GameParameters* gameParams = nullptr;
    const DistrictParameters* currentDistrictParams = nullptr;
    const TowerParameters* currentTowerParams = nullptr;
    int currentFloorIdx = -1;
    int currentSectionIdx = -1;
    std::unique_ptr<LevelData> levelData = std::make_unique<LevelData>();
    LevelParameters* currentLevelParameters = nullptr;
    LevelType currentLevelType = LevelType::Normal;
    // Per district of the game parameters, per tower: the floor last visited, -1 until set.
    std::vector<std::vector<int>> lastVisitedFloorForTower;

    // Campaign: nothing for a missing district or tower or a negative floor; otherwise makes it
    // current, unlocks it in the progress tree, sets the historical LatestLevel and raises
    // LevelChanged.
    void SetLatestLevelData(const DistrictParameters* district, const TowerParameters* tower, int floor,
                            HistoricalLevelDataContainer& history);
    // Endless: floor 0 of the tower with fresh level data, raising LevelChanged; neither unlocks
    // nor touches LatestLevel.
    void SetLatestLevelData(const DistrictParameters* district, const TowerParameters* tower,
                            HistoricalLevelDataContainer& history);

    const DistrictParameters* GetEndlessDistrict() const;
    // 0 for an index out of range.
    int GetLastVisitedFloorForTower(int district, int tower) const;
    // Ignored out of range; otherwise stores the floor and saves the last level played.
    void SetLastVisitedFloorForTower(int district, int tower, int floor);

private:
    eng::Event<int, int, int>* levelChanged_;
};

}  // namespace qs
