// The level manager's records: history, last visited floors and replay counts.
#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {
// Returns a copy of the record that the member pointer selects. An empty result means there is no
// history at all; a record that was never written still comes back as a value.
std::optional<CurrentLevelData> Read(const HistoricalLevelDataContainer* history,
                                     CurrentLevelData HistoricalLevelDataContainer::*member) {
    if (!history) return std::nullopt;
    return history->*member;
}

// Overwrites all four fields without comparing them with the old ones, so a caller that must not
// move a record backwards has to check first. Without a history nothing is written.
void Write(HistoricalLevelDataContainer* history, CurrentLevelData HistoricalLevelDataContainer::*member, int d, int t,
           int f, bool endless) {
    if (!history) return;
    CurrentLevelData& record = history->*member;
    record.DistrictIndex = d;
    record.TowerIndex = t;
    record.FloorIndex = f;
    record.IsEndless = endless;
}
}  // namespace

// This and the getters below hand out copies, so changing a result does not change the history;
// the setters further down are the way to do that.
std::optional<CurrentLevelData> LevelManager::justPlayedLevel() const {
    return Read(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::justPlayedLevel);
}
std::optional<CurrentLevelData> LevelManager::LatestLevel() const {
    return Read(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LatestLevel);
}
std::optional<CurrentLevelData> LevelManager::LatestCompletedLevel() const {
    return Read(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LatestCompletedLevel);
}
std::optional<CurrentLevelData> LevelManager::LastCompletedLevel() const {
    return Read(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LastCompletedLevel);
}
std::optional<CurrentLevelData> LevelManager::LastTowerVisitedLevel() const {
    return Read(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LastTowerVisitedLevel);
}

// Sets the record by plain indices, without checking that such a floor exists.
void LevelManager::SetLatestLevelData(int districtIdx, int towerIdx, int floorIdx, bool isEndless) {
    Write(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LatestLevel, districtIdx, towerIdx,
          floorIdx, isEndless);
}
// Moves the furthest completed floor forward, never back, and reports whether it moved. District
// counts before tower and tower before floor: with (1, 2, 5) stored, (1, 3, 0) is beyond it, while
// (1, 2, 5) itself and (0, 9, 9) are replays.
bool LevelManager::SetLatestCompletedLevelData(int districtIdx, int towerIdx, int floorIdx) {
    HistoricalLevelDataContainer* history = historicalLevelDataContainer_.get();
    if (!history) return false;
    // A reference into the history, not a copy, so the comparison must be finished before the
    // record is updated below.
    const CurrentLevelData& done = history->LatestCompletedLevel;
    // A floor behind the furthest one completed, or that floor again, is a replay.
    const bool beyond = done.DistrictIndex < districtIdx ||
                        (done.DistrictIndex == districtIdx &&
                         (done.TowerIndex < towerIdx || (done.TowerIndex == towerIdx && done.FloorIndex < floorIdx)));
    if (beyond) history->SetLatestCompletedLevel(districtIdx, towerIdx, floorIdx);
    return beyond;
}
// Unlike the furthest completed floor, this follows every completion, so after a replay it can lie
// behind that one.
void LevelManager::SetLastCompletedLevelData(int districtIdx, int towerIdx, int floorIdx) {
    if (historicalLevelDataContainer_)
        historicalLevelDataContainer_->SetLastCompletedLevel(districtIdx, towerIdx, floorIdx);
}

// Finds the tower by scene name and stores its district and tower indices with the given floor.
// For an endless level the name and the floor are ignored: the record holds zeros and the endless
// flag marks it.
void LevelManager::SetLastVisitedLevelData(std::string_view sceneName, int floorIdx, bool isEndless) {
    if (isEndless) {
        Write(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LastTowerVisitedLevel, 0, 0, 0, true);
        return;
    }
    const TowerParameters* tower = FindTowerParameters(sceneName);
    const DistrictParameters* district = tower ? FindDistrictParameters(tower->TowerName) : nullptr;
    if (!district) {
        // A record of some other tower's indices would send the player to the wrong floor.
        eng::Log::warning(fmt::format("No tower is named {}; the last visited level stays", sceneName), &object());
        return;
    }
    Write(historicalLevelDataContainer_.get(), &HistoricalLevelDataContainer::LastTowerVisitedLevel, district->Index,
          tower->TowerIndex, floorIdx, false);
}

// Without a container the answer is 0, the tower's first floor.
int LevelManager::GetLastVisitedFloorForTower(int district, int tower) const {
    return currentLevelDataContainer_ ? currentLevelDataContainer_->GetLastVisitedFloorForTower(district, tower) : 0;
}

void LevelManager::SetLastVisitedFloorForTower(int district, int tower, int floor) {
    if (currentLevelDataContainer_) currentLevelDataContainer_->SetLastVisitedFloorForTower(district, tower, floor);
}

// True when the floor the latest-level record points at has already been completed. Without a
// history it is false.
bool LevelManager::IsLatestLevelReplay() const {
    std::optional<CurrentLevelData> latest = LatestLevel();
    return latest &&
           LevelProgressionData::IsFloorCompleted(0, latest->DistrictIndex, latest->TowerIndex, latest->FloorIndex);
}

bool LevelManager::IsLastVisitedLevelReplay() const {
    std::optional<CurrentLevelData> visited = LastTowerVisitedLevel();
    return visited &&
           LevelProgressionData::IsFloorCompleted(0, visited->DistrictIndex, visited->TowerIndex, visited->FloorIndex);
}

// Turns district, tower and floor into one running number, the position used in floorReplayCount.
// If district 0 has towers of 10 and 12 floors and district 1 starts with a tower of 8, then
// district 1, tower 1, floor 3 gives 22 + 8 + 3 = 33. Changing an earlier tower's floor count
// therefore shifts the number of every later floor.
int LevelManager::GetFloorReplayIndex(int district, int tower, int floor) const {
    const DistrictParameters* target = FindDistrictParameters(district);
    // A district found here also proves that the game parameters exist and that the index is
    // within the list, which the loop below relies on without checking again.
    if (!target) return -1;
    const GameParameters* params = GameParams();
    int index = 0;
    for (size_t d = 0; d < size_t(district); ++d) {
        const DistrictParameters* earlier = params->Districts[d].get();
        if (!earlier) continue;
        for (const auto& t : earlier->TowerWithinDistrict)
            if (t) index += t->TotalFloorCount();
    }
    const auto& towers = target->TowerWithinDistrict;
    for (int t = 0; t < tower && size_t(t) < towers.size(); ++t)
        if (towers[size_t(t)]) index += towers[size_t(t)]->TotalFloorCount();
    // Past the district's last tower the floor is left out, and the result is the number just
    // after the district's floors. A negative tower is tested separately, because it would turn
    // into a huge value when cast to size_t.
    if (tower < 0 || size_t(tower) < towers.size()) index += floor;
    return index;
}

// Adds one replay to a floor's count, creating the list on first use. A floor that has no index,
// because its district is unknown, is ignored.
void LevelManager::ReplayFloor(int district, int tower, int floor) {
    const int i = GetFloorReplayIndex(district, tower, floor);
    if (i < 0) return;
    if (!floorReplayCount) floorReplayCount.emplace();
    std::vector<int>& counts = *floorReplayCount;
    if (counts.size() > size_t(i)) {
        ++counts[size_t(i)];
        return;
    }
    // The list grows only as far as needed, with zeros for the floors between. With 3 counts and
    // index 5 it is filled to 5 entries and the 1 is appended as the sixth, at position 5.
    counts.resize(size_t(i), 0);
    counts.push_back(1);
}

// A floor that is unknown or beyond the end of the list has simply not been replayed, so it reads
// as 0.
int LevelManager::GetFloorReplayCount(int district, int tower, int floor) const {
    const int i = GetFloorReplayIndex(district, tower, floor);
    if (i < 0 || !floorReplayCount || size_t(i) >= floorReplayCount->size()) return 0;
    return (*floorReplayCount)[size_t(i)];
}

// Writes the counts in index order. Zeros have to be written too, since the position is all that
// ties a count to its floor. No list gives "0", whereas a list without entries gives an empty
// text.
std::string LevelManager::GetReplayFloor() const {
    if (!floorReplayCount) return "0";
    std::string text;
    for (size_t i = 0; i < floorReplayCount->size(); ++i) {
        if (i) text += ", ";
        text += std::to_string((*floorReplayCount)[i]);
    }
    return text;
}

// Reads comma-separated counts into a local list and swaps it in only after every piece was read,
// so a bad piece leaves the old counts whole. An empty text yields a list without entries, not the
// absence of a list.
void LevelManager::SetReplayFloor(std::string_view text) {
    std::vector<int> counts;
    size_t start = 0;
    // The start may equal the text's length, which is where a trailing comma leaves an empty last
    // piece. For "4,7" the start goes 0, 2, 4, and 4 is past the length of 3, so the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view piece = text.substr(start, comma - start);
        start = comma + 1;
        if (piece.empty()) continue;
        std::optional<int32_t> value = SaveText::ReadInt(piece);
        if (!value) {
            // Skipping the piece would move every later count onto the wrong floor.
            eng::Log::warning(
                fmt::format("The replay counts \"{}\" hold a piece that is not a number; they stay as "
                            "they were",
                            text));
            return;
        }
        counts.push_back(*value);
    }
    floorReplayCount = std::move(counts);
}

}  // namespace qs
