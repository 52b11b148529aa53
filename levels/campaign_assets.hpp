#pragma once
// The campaign as designers author it: districts of towers, each tower a run of floor groups
// sharing a size and section counts, with one generated scene and one time limit per floor.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

enum class FloorSize : int { Small = 0, Medium = 1, Large = 2 };

// How many sections a floor of each size is cut into.
class FloorParameters : public eng::Asset {
public:
    int SmallFloorSectionCount = 2;
    int MediumFloorSectionCount = 3;
    int LargeFloorSectionCount = 5;

    static void describe(eng::TypeBuilder<FloorParameters>& b);
};

// A kind of floor; designers may author one, and nothing refers to it.
class FloorType : public eng::Asset {};

// One group of floors of a tower.
struct FloorData {
    int NumberOfFloors = 0;
    qs::FloorSize FloorSize = qs::FloorSize::Small;
    eng::AssetRef<FloorParameters> FloorParam;
    std::vector<std::string> GeneratedFloorScenes;

    static void describe(eng::TypeBuilder<FloorData>& b);
};

class TowerParameters : public eng::Asset {
public:
    // Also the tower scene's name; the loaded scene carries it without blanks.
    std::string TowerName;
    int TowerIndex = 0;
    bool IsHidden = false;
    std::vector<qs::FloorData> FloorData;
    std::vector<int> TimeToComplete;  // seconds, by floor index

    // The localised text of TowerName + "Name".
    std::string TowerDisplayName() const;
    int TotalFloorCount() const;
    // The section count of the group covering the floor; 1 when no group covers it.
    int GetFloorSectionsCount(int floorIdx) const;
    qs::FloorSize GetFloorSize(int floorIdx) const;

    static void describe(eng::TypeBuilder<TowerParameters>& b);
};

class DistrictParameters : public eng::Asset {
public:
    std::string DistrictName;
    int Index = 0;
    std::vector<eng::AssetRef<TowerParameters>> TowerWithinDistrict;

    // The localised text of DistrictName + "Name".
    std::string DisplayName() const;
    // Names are compared with every blank removed.
    bool DoesTowerExist(std::string_view towerName) const;
    bool DoesTowerExist(const TowerParameters* tower) const;
    // The list index of the last tower that is not hidden; -1 when all are.
    int LastVisibleTowerIndex() const;
    // Whether the index is the last tower that is not hidden; false when all are.
    bool IsLastTower(int towerIdx) const;
    // 100 x completed floors / floors, over all towers or the tower with that TowerIndex; 0
    // without floors or for an unknown tower.
    float GetTotalFloorUnlockedPercentageWithinDistrict() const;
    float GetTotalFloorUnlockedPercentageWithinTower(int towerIdx) const;
    // The stars of the district's towers in the progress tree.
    int GetTotalStarCountForDistrict() const;
    // Seconds allowed for the floor; 9999 for a tower or floor without a limit. With tuning, the
    // tuning values' limit for the floor, else its modifier applied, override the authored one.
    int GetTimeToCompleteFloor(int towerIdx, int floorIdx, bool withTuning) const;
    // Numbers from 1; none without a tuning container or a limit for the floor.
    std::optional<int> QueryAbTestTimeToComplete(int district, int tower, int floor) const;
    // Seconds x the tuned modifier, rounded as reported figures are, when there is a usable
    // modifier; otherwise the seconds stay and the answer is false.
    bool UpdateABTestItem(int& seconds) const;

    static void describe(eng::TypeBuilder<DistrictParameters>& b);
};

// The text with every blank " " removed: tower names are matched this way.
std::string WithoutBlanks(std::string_view text);
// Whether two names are the same once every blank is removed from both.
bool SameTowerName(std::string_view a, std::string_view b);

}  // namespace qs
