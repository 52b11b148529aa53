#pragma once
// The level manager's records: one level by its indices, the historical records it keeps,
// and the floor's side points and current section.
#include <vector>

#include "engine/core/maths.hpp"

namespace qs {

// One level by 0-based indices.
struct CurrentLevelData {
    bool IsEndless = false;
    int DistrictIndex = 0;
    int TowerIndex = 0;
    int FloorIndex = 0;

    CurrentLevelData() = default;
    CurrentLevelData(int district, int tower, int floor, bool endless = false)
        : IsEndless(endless), DistrictIndex(district), TowerIndex(tower), FloorIndex(floor) {}
    bool operator==(const CurrentLevelData&) const = default;
};

// The level to play next, the furthest and the last floor completed, the floor just played
// and the floor last picked on the tower map. Readers read a member again rather than keep it.
class HistoricalLevelDataContainer {
public:
    CurrentLevelData justPlayedLevel;
    CurrentLevelData LatestLevel;
    CurrentLevelData LatestCompletedLevel;
    CurrentLevelData LastCompletedLevel;
    CurrentLevelData LastTowerVisitedLevel;

    void SetJustPlayedLevel(int d, int t, int f) { justPlayedLevel = CurrentLevelData(d, t, f); }
    void SetLatestLevel(int d, int t, int f) { LatestLevel = CurrentLevelData(d, t, f); }
    void SetLatestCompletedLevel(int d, int t, int f) { LatestCompletedLevel = CurrentLevelData(d, t, f); }
    void SetLastCompletedLevel(int d, int t, int f) { LastCompletedLevel = CurrentLevelData(d, t, f); }
    void ResetJustPlayedLevel() { justPlayedLevel = CurrentLevelData(); }
    void ResetLatestLevel() { LatestLevel = CurrentLevelData(); }
    void SetJustPlayedLevelIsEndless(bool endless) { justPlayedLevel.IsEndless = endless; }
    void SetLatestLevelIsEndless(bool endless) { LatestLevel.IsEndless = endless; }
};

// The floor as a strip along x: its two ends, and the start and end of the current section.
struct LevelData {
    std::vector<eng::Vec3> LevelSides = std::vector<eng::Vec3>(2);
    std::vector<eng::Vec3> CurrentSectionSides = std::vector<eng::Vec3>(2);

    float GetLevelLengthX() const;
};

}  // namespace qs
