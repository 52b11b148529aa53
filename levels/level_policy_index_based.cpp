#include "levels/level_policy_index_based.hpp"

#include <vector>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

bool LevelPolicy_IndexBased::IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) {
    if (towerName.empty() || floorIdx < 0) return false;
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindTowerParameters(towerName) : nullptr;
    if (!tower || tower->TotalFloorCount() < floorIdx + 1) return false;
    const DistrictParameters* district = manager->FindDistrictParameters(tower->TowerName);
    return district && LevelProgressionData::IsUnlock(0, district->Index, tower->TowerIndex, floorIdx);
}

bool LevelPolicy_IndexBased::LoadLevelByIndex(std::string_view towerName, int floorIdx,
                                              CurrentLevelDataContainer& current,
                                              HistoricalLevelDataContainer& history) {
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindTowerParameters(towerName) : nullptr;
    current.currentFloorIdx = -1;
    if (!tower || floorIdx < 0 || tower->TotalFloorCount() < floorIdx + 1) return false;
    const DistrictParameters* district = manager->FindDistrictParameters(tower->TowerName);
    if (!district || !LevelProgressionData::IsUnlock(0, district->Index, tower->TowerIndex, floorIdx)) return false;
    current.SetLatestLevelData(district, tower, floorIdx, history);
    SaveData::SaveLevelProgression();
    return current.currentFloorIdx >= 0;
}

void LevelPolicy_IndexBased::SetupLevelSides(HistoricalLevelDataContainer&, CurrentLevelDataContainer& current) {
    LevelManager* manager = LevelManager::Instance();
    if (!manager || !current.levelData) return;
    std::vector<PossiblePlayerStart*> markers = manager->world().find_all<PossiblePlayerStart>();
    if (markers.size() != 2) return;
    const eng::Vec3 a = markers[0]->object().position(), b = markers[1]->object().position();
    const bool firstIsLeft = a.x < b.x;
    current.levelData->LevelSides[0] = firstIsLeft ? a : b;
    current.levelData->LevelSides[1] = firstIsLeft ? b : a;
    manager->SetNextSection(true);
}

}  // namespace qs
