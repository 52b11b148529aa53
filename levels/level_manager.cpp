#include "levels/level_manager.hpp"

#include "engine/types/types.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

LevelManager* LevelManager::InstanceIfExists() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<LevelManager>(true) : nullptr;
}

void LevelManager::SetLastVisitedFloorForTower(int district, int tower, int floor) {
    lastVisitedFloors_[{district, tower}] = floor;
    lastVisitedLevel_ = CurrentLevelData{district, tower, floor, false};
}

std::optional<int> LevelManager::LastVisitedFloorForTower(int district, int tower) const {
    auto it = lastVisitedFloors_.find({district, tower});
    if (it == lastVisitedFloors_.end()) return std::nullopt;
    return it->second;
}

bool LevelManager::IsLatestLevelReplay() const {
    return latestLevel_ && LevelProgressionData::IsFloorCompleted(0, latestLevel_->DistrictIndex,
                                                                  latestLevel_->TowerIndex, latestLevel_->FloorIndex);
}

bool LevelManager::IsLastVisitedLevelReplay() const {
    return lastVisitedLevel_ &&
           LevelProgressionData::IsFloorCompleted(0, lastVisitedLevel_->DistrictIndex, lastVisitedLevel_->TowerIndex,
                                                  lastVisitedLevel_->FloorIndex);
}

void LevelManager::describe(eng::TypeBuilder<LevelManager>& b) {
    b.property("PauseTimeinLevel", &LevelManager::PauseTimeinLevel, [](LevelManager& m, bool paused) {
         m.SetPauseTimeinLevel(paused);
     }).field("Districts", &LevelManager::Districts);
}

}  // namespace qs
