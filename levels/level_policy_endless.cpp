#include "levels/level_policy_endless.hpp"

#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

bool LevelPolicy_Endless::LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                                           HistoricalLevelDataContainer& history) {
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindEndlessTowerParameters(towerName) : nullptr;
    current.currentFloorIdx = -1;
    if (!tower || floorIdx < 0 || floorIdx >= tower->TotalFloorCount()) return false;
    current.SetLatestLevelData(current.GetEndlessDistrict(), tower, history);
    SaveData::SaveLevelProgression();
    SaveData::SaveLastLevelPlayed();
    return true;
}

void LevelPolicy_Endless::SetupLevelSides(HistoricalLevelDataContainer&, CurrentLevelDataContainer& current) {
    if (!current.levelData) return;
    current.levelData->LevelSides[0] = {-9, 0, 0};
    current.levelData->LevelSides[1] = {36, 0, 0};
    if (LevelManager* manager = LevelManager::Instance()) manager->SetNextSection(true);
}

void LevelPolicy_Endless::OnTileRemove(float leftmostX, float rightmostX) {
    if (LevelManager* manager = LevelManager::Instance()) manager->SetLevelSides(leftmostX, rightmostX);
}

}  // namespace qs
