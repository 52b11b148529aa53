// The level manager's lookups of districts, towers and display names.
#include <algorithm>
#include <string>

#include "catalogue/customisation_map_data.hpp"
#include "core/localization.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_report_card.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

// The lookups below start here and pass a null on as "not found", so they can be called before any
// level data exists.
const GameParameters* LevelManager::GameParams() const {
    return currentLevelDataContainer_ ? currentLevelDataContainer_->gameParams : nullptr;
}

// The index is a position in the campaign's list. An index out of range and an empty slot both
// give null.
const DistrictParameters* LevelManager::FindDistrictParameters(int districtIdx) const {
    const GameParameters* params = GameParams();
    if (!params || districtIdx < 0 || size_t(districtIdx) >= params->Districts.size()) return nullptr;
    return params->Districts[size_t(districtIdx)].get();
}

const DistrictParameters* LevelManager::FindDistrictParameters(std::string_view towerName) const {
    const GameParameters* params = GameParams();
    if (!params || towerName.empty()) return nullptr;
    for (const auto& district : params->Districts)
        if (district && district->DoesTowerExist(towerName)) return district.get();
    return nullptr;
}

const TowerParameters* LevelManager::FindTowerParameters(int DistrictIndex, int TowerIndex) const {
    const DistrictParameters* district = FindDistrictParameters(DistrictIndex);
    if (!district || TowerIndex < 0 || size_t(TowerIndex) >= district->TowerWithinDistrict.size()) return nullptr;
    return district->TowerWithinDistrict[size_t(TowerIndex)].get();
}

// Searches the campaign districts only and returns the first match; the endless district has its
// own lookup below. The pointer refers to an object the game parameters own, so the caller must
// not delete it.
const TowerParameters* LevelManager::FindTowerParameters(std::string_view towerName) const {
    const GameParameters* params = GameParams();
    if (!params || towerName.empty()) return nullptr;
    for (const auto& district : params->Districts) {
        if (!district) continue;
        for (const auto& tower : district->TowerWithinDistrict)
            if (tower && SameTowerName(tower->TowerName, towerName)) return tower.get();
    }
    return nullptr;
}

const TowerParameters* LevelManager::FindEndlessTowerParameters(std::string_view towerName) const {
    const GameParameters* params = GameParams();
    if (!params || !params->EndlessDistrict || towerName.empty()) return nullptr;
    for (const auto& tower : params->EndlessDistrict->TowerWithinDistrict)
        if (tower && SameTowerName(tower->TowerName, towerName)) return tower.get();
    return nullptr;
}

// Finds the current district by identity, not by its index. The last district has no successor and
// gives null, and the loop condition adds to i instead of subtracting from the size, so an empty
// list cannot wrap around.
const DistrictParameters* LevelManager::FindNextDistrictParams() const {
    const GameParameters* params = GameParams();
    const DistrictParameters* current =
        currentLevelDataContainer_ ? currentLevelDataContainer_->currentDistrictParams : nullptr;
    if (!params || !current) return nullptr;
    const auto& districts = params->Districts;
    for (size_t i = 0; i + 1 < districts.size(); ++i)
        if (districts[i].get() == current) return districts[i + 1].get();
    return nullptr;
}

// Steps through one list of all towers, so the successor is not limited to the current district.
// LevelComplete uses this both inside a district and when moving on to the next. It gives null
// after the last tower or without a current one.
const TowerParameters* LevelManager::FindNextTowerParams() const {
    const GameParameters* params = GameParams();
    const TowerParameters* current =
        currentLevelDataContainer_ ? currentLevelDataContainer_->currentTowerParams : nullptr;
    if (!params || !current) return nullptr;
    const std::vector<const TowerParameters*> all = params->AllTowers();
    const auto it = std::find(all.begin(), all.end(), current);
    return (it == all.end() || it + 1 == all.end()) ? nullptr : *(it + 1);
}

// The output is always overwritten, and is emptied when there is no such district, so a caller
// never keeps an old name.
bool LevelManager::GetDistrictDisplayName(std::string& out, int districtIdx) const {
    const DistrictParameters* district = FindDistrictParameters(districtIdx);
    out = district ? district->DisplayName() : std::string();
    return district != nullptr;
}

bool LevelManager::GetTowerDisplayName(std::string& out, int districtIdx, int towerIdx) const {
    const TowerParameters* tower = FindTowerParameters(districtIdx, towerIdx);
    out = tower ? tower->TowerDisplayName() : std::string();
    return tower != nullptr;
}

std::string LevelManager::GetCurrentTowerDisplayName() const {
    const qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    if (!current || !current->currentTowerParams || !current->currentDistrictParams) return {};
    std::string name;
    GetTowerDisplayName(name, current->currentDistrictParams->Index, current->currentTowerParams->TowerIndex);
    return name;
}

// Floors are stored from zero and shown from one: index 4 with a text of "Floor {0}" gives "Floor
// 5". Without a container the index counts as -1 and the number shown is 0.
std::string LevelManager::GetCurrentFloorDisplayName() const {
    const int floor = currentLevelDataContainer_ ? currentLevelDataContainer_->currentFloorIdx : -1;
    std::string text = Localization::Localize("FloorNumber");
    const std::string number = std::to_string(floor + 1);
    // Every placeholder is replaced, and the search goes on behind the inserted number, so
    // inserted text is not scanned again.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

// District and tower come from the current container, the floor from the latest-level record. If
// any of them is absent the time is 0.
int LevelManager::GetCurrentFloorTimeTotal() const {
    const qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    std::optional<CurrentLevelData> latest = LatestLevel();
    if (!current || !current->currentDistrictParams || !current->currentTowerParams || !latest) return 0;
    return current->currentDistrictParams->GetTimeToCompleteFloor(current->currentTowerParams->TowerIndex,
                                                                  latest->FloorIndex, true);
}

// Opens towers whose star requirement is met. With 40 stars, a locked tower that requires 30 opens
// if the tower before it is completed. The three indices passed in are not used: the whole
// campaign is checked each time.
void LevelManager::UnlockTowerByStars(FrontendReportCard& card, int, int, int) {
    const GameParameters* params = GameParams();
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!params || !map) return;
    const int total = LevelProgressionData::GetTotalStarCount();
    for (const auto& district : params->Districts) {
        if (!district) continue;
        for (const auto& tower : district->TowerWithinDistrict) {
            if (!tower) continue;
            // The map counts districts and towers from one, the campaign from zero, so district 0,
            // tower 2 is looked up as 1 and 3.
            const int required = map->GetStarRequirementForTower(district->Index + 1, tower->TowerIndex + 1);
            // A requirement of 0 is passed over, so such a tower is not opened by this method.
            if (required == 0 || required > total) continue;
            if (LevelProgressionData::IsUnlock(0, district->Index, tower->TowerIndex, 0)) continue;
            int previousDistrict = -1, previousTower = -1;
            // The very first tower has no predecessor and is skipped here.
            if (!FindPreviousTower(district->Index, tower->TowerIndex, previousDistrict, previousTower)) continue;
            if (!LevelProgressionData::GetTowerCompleted(0, previousDistrict, previousTower)) continue;
            LevelProgressionData::Unlock(0, district->Index, tower->TowerIndex, 0);
            // The card has room for one tower. If several districts open one in the same call, the
            // last of them is what it reports.
            card.isNewTowerUnlocked = true;
            card.whichDistrictUnlocked = district->Index;
            card.whichTowerUnlocked = tower->TowerIndex;
            // Leaves only the tower loop, so at most one tower opens per district and call, and
            // the next district is still checked.
            break;
        }
    }
}

// Steps back one tower, crossing into the district before when needed. District 2, tower 3 gives
// tower 2 of the same district; district 2, tower 0 gives the last visible tower of district 1;
// district 0, tower 0 gives false. On false the outputs are left untouched.
bool LevelManager::FindPreviousTower(int district, int tower, int& previousDistrict, int& previousTower) const {
    if (tower != 0) {
        previousDistrict = district;
        previousTower = tower - 1;
        return true;
    }
    if (district == 0) return false;
    const DistrictParameters* before = FindDistrictParameters(district - 1);
    if (!before) return false;
    const int last = before->LastVisibleTowerIndex();
    if (last < 0) return false;
    previousDistrict = district - 1;
    previousTower = last;
    return true;
}

}  // namespace qs
