/*
 * Keeps which level is current, and the floor last visited in each tower. The tower table is sized
 * once, from the loaded game parameters. Both SetLatestLevelData overloads raise the level-changed
 * event as their last step, so a listener already reads the new district, tower and floor.
 */
#include "levels/current_level_data_container.hpp"

#include <cmath>

#include "engine/content/content.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

// The absolute value makes the order of the two side points irrelevant: sides at x = -4 and x = 11
// give 15 either way round.
float LevelData::GetLevelLengthX() const { return std::fabs(LevelSides[0].x - LevelSides[1].x); }

CurrentLevelDataContainer::CurrentLevelDataContainer(eng::Event<int, int, int>* levelChanged)
    : levelChanged_(levelChanged) {
    gameParams = eng::Resources::load<GameParameters>("GameParams");
    // Without the resource the table stays empty, so each lookup returns 0 and each store is
    // dropped.
    if (!gameParams) return;
    // A null district still gets an entry, an empty one, so that the districts after it keep their
    // index.
    for (const auto& district : gameParams->Districts)
        lastVisitedFloorForTower.emplace_back(district ? district->TowerWithinDistrict.size() : 0, -1);
}

void CurrentLevelDataContainer::SetLatestLevelData(const DistrictParameters* district, const TowerParameters* tower,
                                                   int floor, HistoricalLevelDataContainer& history) {
    if (!district || !tower || floor < 0) return;
    currentDistrictParams = district;
    currentTowerParams = tower;
    currentFloorIdx = floor;
    LevelProgressionData::Unlock(0, district->Index, tower->TowerIndex, floor);
    history.SetLatestLevel(district->Index, tower->TowerIndex, floor);
    if (levelChanged_) levelChanged_->raise(district->Index, tower->TowerIndex, floor);
}

void CurrentLevelDataContainer::SetLatestLevelData(const DistrictParameters* district, const TowerParameters* tower,
                                                   HistoricalLevelDataContainer&) {
    if (!district || !tower) return;
    // Replaces the LevelData object itself, so a pointer taken from the old one must not be kept
    // across this call.
    levelData = std::make_unique<LevelData>();
    currentDistrictParams = district;
    currentTowerParams = tower;
    currentLevelParameters = nullptr;
    currentSectionIdx = -1;
    currentFloorIdx = 0;
    if (levelChanged_) levelChanged_->raise(district->Index, tower->TowerIndex, 0);
}

const DistrictParameters* CurrentLevelDataContainer::GetEndlessDistrict() const {
    return gameParams ? gameParams->EndlessDistrict.get() : nullptr;
}

int CurrentLevelDataContainer::GetLastVisitedFloorForTower(int district, int tower) const {
    if (district < 0 || size_t(district) >= lastVisitedFloorForTower.size()) return 0;
    const std::vector<int>& towers = lastVisitedFloorForTower[size_t(district)];
    if (tower < 0 || size_t(tower) >= towers.size()) return 0;
    // A tower in range but not yet visited gives -1 here, not the 0 of a bad index.
    return towers[size_t(tower)];
}

void CurrentLevelDataContainer::SetLastVisitedFloorForTower(int district, int tower, int floor) {
    if (district < 0 || size_t(district) >= lastVisitedFloorForTower.size()) return;
    std::vector<int>& towers = lastVisitedFloorForTower[size_t(district)];
    if (tower < 0 || size_t(tower) >= towers.size()) return;
    towers[size_t(tower)] = floor;
    SaveData::SaveLastLevelPlayed();
}

}  // namespace qs
