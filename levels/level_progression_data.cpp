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

bool LevelProgressionData::IsUnlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    if (cityIndex < 0) return false;
    const auto& floors = tree().floors;
    constexpr int kLowest = std::numeric_limits<int>::min();
    // Floors are kept in key order, so the first key at or after the prefix tells whether any
    // entry lies below the addressed level.
    auto below = [&](int depth, Key from) {
        auto it = floors.lower_bound(from);
        if (it == floors.end()) return false;
        const Key& k = it->first;
        if (std::get<0>(k) != cityIndex) return false;
        if (depth >= 1 && std::get<1>(k) != districtIndex) return false;
        if (depth >= 2 && std::get<2>(k) != towerIndex) return false;
        return true;
    };
    if (districtIndex < 0) return below(0, Key{cityIndex, kLowest, kLowest, kLowest});
    if (towerIndex < 0) return below(1, Key{cityIndex, districtIndex, kLowest, kLowest});
    if (floorIndex < 0) return below(2, Key{cityIndex, districtIndex, towerIndex, kLowest});
    return floors.count(Key{cityIndex, districtIndex, towerIndex, floorIndex}) != 0;
}

bool LevelProgressionData::IsFirstTwentyMinutesCompleted() {
    static constexpr Key kFloors[] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}, {0, 0, 1, 0}};
    const auto& floors = tree().floors;
    for (const Key& key : kFloors) {
        auto it = floors.find(key);
        if (it == floors.end() || it->second.FastestTime == std::numeric_limits<int64_t>::max()) return false;
    }
    return true;
}

int LevelProgressionData::GetTotalStarCount() {
    int total = 0;
    for (const auto& [key, floor] : tree().floors) total += floor.NumStars;
    return total;
}

bool LevelProgressionData::IsFloorCompleted(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    const FloorCompletionData* floor = GetFloorCompletionData(cityIndex, districtIndex, towerIndex, floorIndex);
    return floor && floor->FastestTime != std::numeric_limits<int64_t>::max();
}

std::string LevelProgressionData::GetProgressionDataToSave() { return tree().savedText; }

void LevelProgressionData::Load(std::string_view text) {
    tree().savedText = std::string(text);
    tree().loaded = true;
}

bool LevelProgressionData::IsLoaded() { return tree().loaded; }

}  // namespace qs
