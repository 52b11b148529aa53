/*
 * Answers questions about the authored campaign. A tower finds the group covering a floor by
 * adding up group sizes, while a district combines its towers with saved progress from
 * LevelProgressionData and with tuned time limits from the analytics provider. Towers are
 * addressed in two ways that must not be mixed: progress calls use TowerIndex, whereas IsLastTower
 * and GetTimeToCompleteFloor take the position in TowerWithinDistrict. Empty tower references are
 * skipped but still take up a position.
 */
#include "levels/campaign_assets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/core/swrve_analytics_provider.hpp"

#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

// Removes only the space character; tabs and other white space stay, and case is kept.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Matches without building either name anew.
bool SameTowerName(std::string_view a, std::string_view b) {
    // Each index skips spaces on its own side before a character is compared, so "Sky High"
    // matches "SkyHigh".
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ') ++i;
        while (j < b.size() && b[j] == ' ') ++j;
        // Tested after the skipping, so trailing spaces do not matter. Names match only if both
        // run out together: "AB" against "ABC" ends one side early and fails, while two empty or
        // all-space names match.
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

// A TowerName of "Harbor" looks up the key "HarborName". Spaces in the name stay in the key.
std::string TowerParameters::TowerDisplayName() const { return Localization::Localize(TowerName + "Name"); }

// Sums the authored group counts; the number of generated scenes or time limits plays no part.
int TowerParameters::TotalFloorCount() const {
    int total = 0;
    for (const qs::FloorData& group : FloorData) total += group.NumberOfFloors;
    return total;
}

// Floors count from 0 across all groups. With groups of 3 and 2 floors, index 3 passes the first
// group because 3 <= 3, then lands in the second at 5; index 5 is covered by none. For such
// indexes, a group of zero floors is passed over.
int TowerParameters::GetFloorSectionsCount(int floorIdx) const {
    int covered = 0;
    for (const qs::FloorData& group : FloorData) {
        covered += group.NumberOfFloors;
        if (covered <= floorIdx) continue;
        // A group without its own counts cuts its floors as a fresh asset would.
        static const FloorParameters defaults;
        const FloorParameters& counts = group.FloorParam ? *group.FloorParam : defaults;
        // A size that is neither Large nor Medium is counted as Small.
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

// Walks the groups as GetFloorSectionsCount does, so both pick the same group; keep the two
// comparisons in step. A floor beyond the last group is Small here but has 1 section there, not
// the Small count.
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

// Compares by identity, so another asset with the same name does not match. Without the null test,
// an empty list entry would match a null argument.
bool DistrictParameters::DoesTowerExist(const TowerParameters* tower) const {
    if (!tower) return false;
    for (const auto& t : TowerWithinDistrict)
        if (t.get() == tower) return true;
    return false;
}

int DistrictParameters::LastVisibleTowerIndex() const {
    // The test comes before the decrement, so an empty list ends at once and the unsigned index is
    // not used after wrapping. With three towers and the last one hidden, the result is 1.
    for (size_t i = TowerWithinDistrict.size(); i-- > 0;) {
        const TowerParameters* tower = TowerWithinDistrict[i].get();
        if (tower && !tower->IsHidden) return int(i);
    }
    return -1;
}

bool DistrictParameters::IsLastTower(int towerIdx) const {
    const int last = LastVisibleTowerIndex();
    // Without the first test, an index of -1 would count as the last tower in a district with none
    // visible.
    return last >= 0 && towerIdx == last;
}

// Weighted by floors, not averaged over towers: with 10 of 10 floors done in one tower and 0 of 30
// in another, the result is 25, not 50. Hidden towers count as well.
float DistrictParameters::GetTotalFloorUnlockedPercentageWithinDistrict() const {
    int floors = 0, completed = 0;
    for (const auto& tower : TowerWithinDistrict) {
        if (!tower) continue;
        floors += tower->TotalFloorCount();
        completed += LevelProgressionData::GetCompletedFloorCount(0, Index, tower->TowerIndex);
    }
    return floors > 0 ? 100.0f * float(completed) / float(floors) : 0.0f;
}

// Settled by the first tower with this TowerIndex; a later duplicate is not looked at.
float DistrictParameters::GetTotalFloorUnlockedPercentageWithinTower(int towerIdx) const {
    for (const auto& tower : TowerWithinDistrict) {
        if (!tower || tower->TowerIndex != towerIdx) continue;
        const int floors = tower->TotalFloorCount();
        const int completed = LevelProgressionData::GetCompletedFloorCount(0, Index, tower->TowerIndex);
        return floors > 0 ? 100.0f * float(completed) / float(floors) : 0.0f;
    }
    return 0.0f;
}

int DistrictParameters::GetTotalStarCountForDistrict() const {
    int total = 0;
    for (const auto& tower : TowerWithinDistrict)
        if (tower) total += LevelProgressionData::GetTowerStarCount(0, Index, tower->TowerIndex);
    return total;
}

int DistrictParameters::GetTimeToCompleteFloor(int towerIdx, int floorIdx, bool withTuning) const {
    constexpr int NoLimit = 9999;
    if (towerIdx < 0 || size_t(towerIdx) >= TowerWithinDistrict.size()) return NoLimit;
    const TowerParameters* tower = TowerWithinDistrict[size_t(towerIdx)].get();
    // Decided before any tuning, so a tuned limit or modifier reaches only floors that have an
    // authored time.
    if (!tower || floorIdx < 0 || size_t(floorIdx) >= tower->TimeToComplete.size()) return NoLimit;
    int seconds = tower->TimeToComplete[size_t(floorIdx)];
    if (!withTuning) return seconds;
    // Tuning numbers from 1, so Index 0, tower 2 and floor 4 ask for 1, 3 and 5. A limit found
    // this way is final, and the modifier is not applied on top.
    if (std::optional<int> tuned = QueryAbTestTimeToComplete(Index + 1, towerIdx + 1, floorIdx + 1)) return *tuned;
    UpdateABTestItem(seconds);
    return seconds;
}

std::optional<int> DistrictParameters::QueryAbTestTimeToComplete(int district, int tower, int floor) const {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    return tuning ? tuning->GetFloorTimeLimit(district, tower, floor) : std::nullopt;
}

bool DistrictParameters::UpdateABTestItem(int& seconds) const {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    // The finite check below is needed beside the sign check because NaN is not <= 0 and would
    // slip through.
    std::optional<double> modifier = tuning ? tuning->FloorTimeLimitModifier() : std::nullopt;
    // A factor of nothing or less would leave the floor no time at all.
    if (!modifier || !std::isfinite(*modifier) || *modifier <= 0) return false;
    // Rounded in 64 bits and then clamped, so a large modifier cannot overflow the int. For
    // example, 60 seconds at 1.25 become 75.
    const int64_t rounded = SwrveAnalyticsProvider::RoundIt(*modifier * double(seconds));
    seconds = int(std::clamp<int64_t>(rounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

void DistrictParameters::describe(eng::TypeBuilder<DistrictParameters>& b) {
    b.field("DistrictName", &DistrictParameters::DistrictName)
        .field("Index", &DistrictParameters::Index)
        .field("TowerWithinDistrict", &DistrictParameters::TowerWithinDistrict);
}

}  // namespace qs
