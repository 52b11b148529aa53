#include "levels/campaign_assets.hpp"

#include <fmt/format.h>

#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Matches without building either name anew.
bool SameTowerName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ') ++i;
        while (j < b.size() && b[j] == ' ') ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

void FloorParameters::describe(eng::TypeBuilder<FloorParameters>& b) {
    b.field("SmallFloorSectionCount", &FloorParameters::SmallFloorSectionCount)
        .field("MediumFloorSectionCount", &FloorParameters::MediumFloorSectionCount)
        .field("LargeFloorSectionCount", &FloorParameters::LargeFloorSectionCount);
}

void FloorData::describe(eng::TypeBuilder<FloorData>& b) {
    b.field("NumberOfFloors", &FloorData::NumberOfFloors)
        .field("FloorSize", &FloorData::FloorSize)
        .field("FloorParam", &FloorData::FloorParam)
        .field("GeneratedFloorScenes", &FloorData::GeneratedFloorScenes);
}

std::string TowerParameters::TowerDisplayName() const { return Localization::Localize(TowerName + "Name"); }

int TowerParameters::TotalFloorCount() const {
    int total = 0;
    for (const qs::FloorData& group : FloorData) total += group.NumberOfFloors;
    return total;
}

int TowerParameters::GetFloorSectionsCount(int floorIdx) const {
    int covered = 0;
    for (const qs::FloorData& group : FloorData) {
        covered += group.NumberOfFloors;
        if (covered <= floorIdx) continue;
        // A group without its own counts cuts its floors as a fresh asset would.
        static const FloorParameters defaults;
        const FloorParameters& counts = group.FloorParam ? *group.FloorParam : defaults;
        int count = group.FloorSize == qs::FloorSize::Large    ? counts.LargeFloorSectionCount
                    : group.FloorSize == qs::FloorSize::Medium ? counts.MediumFloorSectionCount
                                                               : counts.SmallFloorSectionCount;
        if (count < 1) {
            // The section length divides by this count: none or fewer would put a section at
            // infinity or behind the floor's start.
            eng::Log::warning(
                fmt::format("Tower {} floor {} has a section count of {}; it counts as 1", TowerName, floorIdx, count));
            count = 1;
        }
        return count;
    }
    return 1;
}

qs::FloorSize TowerParameters::GetFloorSize(int floorIdx) const {
    int covered = 0;
    for (const qs::FloorData& group : FloorData) {
        covered += group.NumberOfFloors;
        if (covered > floorIdx) return group.FloorSize;
    }
    return qs::FloorSize::Small;
}

void TowerParameters::describe(eng::TypeBuilder<TowerParameters>& b) {
    b.field("TowerName", &TowerParameters::TowerName)
        .field("TowerIndex", &TowerParameters::TowerIndex)
        .field("IsHidden", &TowerParameters::IsHidden)
        .field("FloorData", &TowerParameters::FloorData)
        .field("TimeToComplete", &TowerParameters::TimeToComplete);
}

std::string DistrictParameters::DisplayName() const { return Localization::Localize(DistrictName + "Name"); }

bool DistrictParameters::DoesTowerExist(std::string_view towerName) const {
    for (const auto& tower : TowerWithinDistrict)
        if (tower && SameTowerName(tower->TowerName, towerName)) return true;
    return false;
}

bool DistrictParameters::DoesTowerExist(const TowerParameters* tower) const {
    if (!tower) return false;
    for (const auto& t : TowerWithinDistrict)
        if (t.get() == tower) return true;
    return false;
}

int DistrictParameters::GetTimeToCompleteFloor(int towerIdx, int floorIdx, bool) const {
    constexpr int NoLimit = 9999;
    if (towerIdx < 0 || size_t(towerIdx) >= TowerWithinDistrict.size()) return NoLimit;
    const TowerParameters* tower = TowerWithinDistrict[size_t(towerIdx)].get();
    if (!tower || floorIdx < 0 || size_t(floorIdx) >= tower->TimeToComplete.size()) return NoLimit;
    return tower->TimeToComplete[size_t(floorIdx)];
}

void DistrictParameters::describe(eng::TypeBuilder<DistrictParameters>& b) {
    b.field("DistrictName", &DistrictParameters::DistrictName)
        .field("Index", &DistrictParameters::Index)
        .field("TowerWithinDistrict", &DistrictParameters::TowerWithinDistrict);
}

}  // namespace qs
