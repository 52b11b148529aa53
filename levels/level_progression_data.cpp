#include "levels/level_progression_data.hpp"

#include <algorithm>

#include "engine/world/engine.hpp"

namespace qs {

LevelProgressionData::Tree& LevelProgressionData::tree() { return eng::engine_local<Tree>(); }

void LevelProgressionData::UnlockFloor(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    tree().floors.try_emplace(Key{cityIndex, districtIndex, towerIndex, floorIndex});
}

const LevelProgressionData::FloorCompletionData* LevelProgressionData::GetFloorCompletionData(int cityIndex,
                                                                                           int districtIndex,
                                                                                           int towerIndex,
                                                                                           int floorIndex) {
    auto& floors = tree().floors;
    auto it = floors.find(Key{cityIndex, districtIndex, towerIndex, floorIndex});
    return it == floors.end() ? nullptr : &it->second;
}

bool LevelProgressionData::SetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex, int floorIndex,
                                                  const FloorCompletionData& data) {
    auto& floors = tree().floors;
    auto it = floors.find(Key{cityIndex, districtIndex, towerIndex, floorIndex});
    if (it == floors.end()) return false;
    FloorCompletionData& f = it->second;
    f.FastestTime = std::min(f.FastestTime, data.FastestTime);
    f.HighScore = std::max(f.HighScore, data.HighScore);
    f.BonusClaimed = f.BonusClaimed || data.BonusClaimed;
    f.PerfectRun = f.PerfectRun || data.PerfectRun;
    f.NumStars = std::max(f.NumStars, data.NumStars);
    return true;
}

int LevelProgressionData::GetTotalStarCount() {
    int total = 0;
    for (const auto& [key, floor] : tree().floors) total += floor.NumStars;
    return total;
}

}  // namespace qs
