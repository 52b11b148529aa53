/*
 * Keeps campaign progress as a tree of cities, districts, towers and floors, in which a node's
 * presence means unlocked and a floor's record holds its best results. Saved text is cut into
 * pieces and read by descent: each node takes the keys it knows and leaves the next one to its
 * parent, while writing walks the tree in the matching order. Functions without a World argument
 * work on one shared state. In Unlock, Lock and IsUnlock a negative index below the city ends the
 * path early, so the call concerns the node above it.
 */
#include "levels/level_progression_data.hpp"

#include <algorithm>

#include "catalogue/customisation_map_data.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "profile/save_text.hpp"

namespace qs {

LevelProgressionData::State& LevelProgressionData::state() { return eng::engine_local<State>(); }

// Hands out the live tree, not a copy: a change made through it is seen by the queries and by the
// next text built for saving.
LevelProgressionData::World& LevelProgressionData::GetWorld() { return state().world; }

namespace {

// A key and the bar its value follows; every piece of the text goes after a bar.
std::string& AppendProgressKey(std::string& text, std::string_view key) {
    // Produces bar, key, bar, and leaves the value to the caller. A saved text therefore begins
    // with a bar, which Pieces turns into an empty first piece.
    text += LevelProgressionData::splitChar;
    text += key;
    text += LevelProgressionData::splitChar;
    return text;
}

// The largest int64 stands for a floor never finished: in the merge std::min lets any real time
// replace it, and one comparison tells whether a floor was completed.
constexpr int64_t kNeverCompleted = std::numeric_limits<int64_t>::max();

// Null when there is no engine or it has no prefs; callers then leave the stored values alone.
eng::Prefs* ProgressPrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

bool ProgressCompleted(const LevelProgressionData::Floor& floor) {
    return floor.FloorData.FastestTime != kNeverCompleted;
}

}  // namespace

// ---- Pieces ----------------------------------------------------------------------------------

LevelProgressionData::Pieces::Pieces(std::string_view text) {
    // There is one more piece than there are bars: a bar, "a", a bar and "7" give the three pieces
    // "", "a" and "7", and an empty text gives one empty piece. The pieces are views, so the text
    // must outlive them.
    pieces_.reserve(size_t(std::count(text.begin(), text.end(), splitChar)) + 1);
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find(splitChar, start);
        if (bar == std::string_view::npos) {
            pieces_.push_back(text.substr(start));
            return;
        }
        pieces_.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

bool LevelProgressionData::Pieces::OnlyEmptyLeft() const {
    // Starts at the first unread piece; those already taken do not count.
    for (size_t i = top_; i < pieces_.size(); ++i)
        if (!pieces_[i].empty()) return false;
    return true;
}

// ---- Nodes -----------------------------------------------------------------------------------

template <class T>
T* LevelProgressionData::InfoWithChild<T>::GetChild(int i) {
    // Compares each child's own index, not its position, because children stand in the order they
    // were added and a lock can leave gaps.
    for (T& child : children)
        if (child.Index() == i) return &child;
    return nullptr;
}

template <class T>
const T* LevelProgressionData::InfoWithChild<T>::GetChild(int i) const {
    for (const T& child : children)
        if (child.Index() == i) return &child;
    return nullptr;
}

template <class T>
T& LevelProgressionData::InfoWithChild<T>::GetOrAddChild(int i) {
    // Reusing the node keeps indices unique and preserves its record when the same floor is
    // unlocked or read twice.
    if (T* child = GetChild(i)) return *child;
    T& child = children.emplace_back();
    child.Init(i);
    return child;
}

template <class T>
void LevelProgressionData::InfoWithChild<T>::RemoveChildIfFound(int i) {
    // Erasing a node takes everything below it along, including the records of its floors. An
    // absent index is no error.
    auto it = std::find_if(children.begin(), children.end(), [i](const T& c) { return c.Index() == i; });
    if (it != children.end()) children.erase(it);
}

template <class T>
void LevelProgressionData::InfoWithChild<T>::RemoveAllChildren() {
    for (T& child : children) child.RemoveAllChildren();
    children.clear();
}

template <class T>
bool LevelProgressionData::InfoWithChild<T>::Read(Pieces& pieces) {
    // Each turn takes a child key, an index and whatever the child itself accepts. Given a floor
    // key, 0, its fields, a floor key and 1, the first floor stops at the second key and this loop
    // picks it up. A key of another kind ends the loop with true and is left for the parent; a
    // missing or malformed index gives false.
    while (!pieces.Empty() && pieces.Top() == T::Name) {
        pieces.Drop();
        int32_t childIndex = 0;
        if (pieces.Empty() || !SaveText::ReadInt(pieces.Top(), childIndex)) return false;
        pieces.Drop();
        if (!GetOrAddChild(childIndex).Read(pieces)) return false;
    }
    return true;
}

template <class T>
void LevelProgressionData::InfoWithChild<T>::Write(std::string& text) const {
    // A node is written before its children, the order Read depends on to know which parent a
    // child belongs to.
    AppendProgressKey(text, ClassName());
    SaveText::AppendInt(text, index);
    for (const T& child : children) child.Write(text);
}

// The template bodies are defined in this file, so the instances that other files may use have to
// be made here. A further level in the tree would need a line of its own.
template class LevelProgressionData::InfoWithChild<LevelProgressionData::Floor>;
template class LevelProgressionData::InfoWithChild<LevelProgressionData::Tower>;
template class LevelProgressionData::InfoWithChild<LevelProgressionData::District>;
template class LevelProgressionData::InfoWithChild<LevelProgressionData::City>;

bool LevelProgressionData::Floor::Read(Pieces& pieces) {
    bool readStars = false;
    bool ok = true;
    // Takes key and value pairs in any order up to the first key it does not know, which stays on
    // top for the tower. Fields that are not present keep their values, and those read before a
    // bad value remain stored.
    while (ok && !pieces.Empty()) {
        const std::string_view key = pieces.Top();
        // Moves from the key to its value; at the end of the text it yields an empty view rather
        // than reading past the last piece.
        auto value = [&pieces]() -> std::string_view {
            pieces.Drop();
            return pieces.Empty() ? std::string_view() : pieces.Top();
        };
        if (key == fastTimeId) {
            ok = SaveText::ReadInt64(value(), FloorData.FastestTime);
        } else if (key == hishScoreId) {
            ok = SaveText::ReadInt(value(), FloorData.HighScore);
        } else if (key == bonusClaimedID || key == perfectRunID) {
            std::optional<bool> flag = SaveText::ReadBool(value());
            ok = flag.has_value();
            if (ok) (key == bonusClaimedID ? FloorData.BonusClaimed : FloorData.PerfectRun) = *flag;
        } else if (key == numStarsID) {
            ok = SaveText::ReadInt(value(), FloorData.NumStars);
            readStars = ok;
        } else {
            break;
        }
        if (ok) pieces.Drop();
    }
    // A floor whose star count was absent or did not read is marked as legacy.
    if (!readStars) isLegacy = true;
    return ok;
}

void LevelProgressionData::Floor::Write(std::string& text) const {
    auto key = [&text](std::string_view name) -> std::string& { return AppendProgressKey(text, name); };
    // The order of the fields is free for the reader, but the star count must be among them, or
    // the next Read marks the floor as legacy.
    SaveText::AppendInt(key(Name), index);
    SaveText::AppendInt64(key(fastTimeId), FloorData.FastestTime);
    SaveText::AppendInt(key(hishScoreId), FloorData.HighScore);
    SaveText::AppendBool(key(bonusClaimedID), FloorData.BonusClaimed);
    SaveText::AppendBool(key(perfectRunID), FloorData.PerfectRun);
    SaveText::AppendInt(key(numStarsID), FloorData.NumStars);
}

bool LevelProgressionData::World::Read(Pieces& pieces) {
    // The world's own key may be missing, and its index is read only to step over it, as a tree
    // has a single world.
    if (!pieces.Empty() && pieces.Top() == Name) {
        pieces.Drop();
        int32_t ignored = 0;
        if (!pieces.Empty() && SaveText::ReadInt(pieces.Top(), ignored)) pieces.Drop();
    }
    // The base class is named because a plain Read(pieces) would call this function again without
    // end.
    return InfoWithChild<City>::Read(pieces);
}

// ---- The saved text --------------------------------------------------------------------------

bool LevelProgressionData::Read(Pieces& pieces, World& world) {
    while (!pieces.Empty()) {
        // Steps over the empty piece left by the bar at the start of a saved text.
        if (pieces.Top().empty()) {
            pieces.Drop();
            if (pieces.Empty()) break;
        }
        // If a pass consumes nothing, the next piece is a key that no node knows, and without this
        // comparison the loop would never finish.
        const size_t before = pieces.Count();
        if (!world.Read(pieces)) return false;
        if (pieces.Count() == before) break;
    }
    // Unknown pieces left over mean the text was not fully read; empty ones, such as after a
    // closing bar, are accepted.
    return pieces.OnlyEmptyLeft();
}

LevelProgressionData::World LevelProgressionData::StaticLoad(std::string_view text, bool* readToEnd) {
    World world;
    Pieces pieces(text);
    // On a failure the returned tree still holds what was read up to that point, so callers who
    // care must pass readToEnd.
    const bool all = Read(pieces, world);
    if (readToEnd) *readToEnd = all;
    return world;
}

bool LevelProgressionData::Load(std::string_view text) {
    bool readToEnd = true;
    // Replaces the whole tree even if the text stops being readable part way, and the state counts
    // as loaded either way. The return value is what tells the two cases apart.
    state().world = StaticLoad(text, &readToEnd);
    state().loaded = true;
    if (!readToEnd) {
        // The next save writes only what was read: keep the whole text where no save reaches.
        if (eng::Prefs* p = ProgressPrefs()) {
            p->set_string(UnreadableKey, text);
            p->save();
        }
        eng::Log::error(fmt::format("The saved campaign progress does not read to its end; it is kept under \"{}\"",
                                    UnreadableKey));
    }
    LoadLevelDataUpgrade();
    return readToEnd;
}

bool LevelProgressionData::IsLoaded() { return state().loaded; }

std::string LevelProgressionData::GetProgressionDataToSave(const World& world) {
    std::string text;
    world.Write(text);
    return text;
}

std::string LevelProgressionData::GetProgressionDataToSave() { return GetProgressionDataToSave(state().world); }

void LevelProgressionData::LoadLevelDataUpgrade() {
    State& s = state();
    // Reset first, so that missing prefs or an unreadable flag leave the upgrade as not done
    // instead of keeping an earlier answer.
    s.IsLevelDataUpgraded = false;
    if (eng::Prefs* p = ProgressPrefs())
        if (std::optional<bool> flag = SaveText::ReadBool(p->get_string_view(LevelDataUpgradeKey)))
            s.IsLevelDataUpgraded = *flag;
}

void LevelProgressionData::SaveLevelDataUpgrade() {
    if (eng::Prefs* p = ProgressPrefs())
        p->set_string(LevelDataUpgradeKey, SaveText::Bool(state().IsLevelDataUpgraded));
}

bool LevelProgressionData::IsLevelDataUpgraded() { return state().IsLevelDataUpgraded; }

// ---- Changes ---------------------------------------------------------------------------------

void LevelProgressionData::Unlock(World& world, int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    // Adds missing nodes from the city downwards and stops at the first negative index: 0, 1, 2,
    // -1 gives city 0, district 1 and tower 2 without adding a floor. Nodes already there keep
    // their records.
    if (cityIndex < 0) return;
    City& city = world.GetOrAddChild(cityIndex);
    if (districtIndex < 0) return;
    District& district = city.GetOrAddChild(districtIndex);
    if (towerIndex < 0) return;
    Tower& tower = district.GetOrAddChild(towerIndex);
    if (floorIndex < 0) return;
    tower.GetOrAddChild(floorIndex);
}

void LevelProgressionData::Unlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    Unlock(state().world, cityIndex, districtIndex, towerIndex, floorIndex);
}

void LevelProgressionData::Lock(World& world, int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    // Removes the deepest node named: 0, 1, 2, -1 drops tower 2 of district 1 with all its floors,
    // and 0, 1, 2, 3 drops only floor 3. The parents stay even if they become empty, and a path
    // that does not exist changes nothing.
    City* city = world.GetChild(cityIndex);
    if (!city) return;
    if (districtIndex < 0) return world.RemoveChildIfFound(cityIndex);
    District* district = city->GetChild(districtIndex);
    if (!district) return;
    if (towerIndex < 0) return city->RemoveChildIfFound(districtIndex);
    Tower* tower = district->GetChild(towerIndex);
    if (!tower) return;
    if (floorIndex < 0) return district->RemoveChildIfFound(towerIndex);
    tower->RemoveChildIfFound(floorIndex);
}

void LevelProgressionData::ResetAllLevels(World& world) {
    world.RemoveAllChildren();
    // Opens the very first floor again, since an empty tree would leave no floor unlocked to start
    // from.
    Unlock(world, 0, 0, 0, 0);
}

void LevelProgressionData::ResetAllLevels() { ResetAllLevels(state().world); }

void LevelProgressionData::UnlockAllLevels(World& world) {
    // Works from the authored districts and towers and skips empty entries. It only adds nodes, so
    // floors already played keep their results; without the parameters asset nothing changes.
    const GameParameters* params = eng::Resources::load<GameParameters>("GameParams");
    if (!params) return;
    for (const auto& district : params->Districts) {
        if (!district) continue;
        for (const auto& tower : district->TowerWithinDistrict) {
            if (!tower) continue;
            const int floors = tower->TotalFloorCount();
            for (int f = 0; f < floors; ++f) Unlock(world, 0, district->Index, tower->TowerIndex, f);
        }
    }
}

void LevelProgressionData::UnlockAllLevels() { UnlockAllLevels(state().world); }

namespace {

// The merge of SetFloorCompletionData on a floor found already, with its indices.
void MergeFloorRecord(LevelProgressionData::Floor& floor, int districtIndex, int towerIndex, int floorIndex,
                      const LevelProgressionData::FloorCompletionData& given) {
    // Each field keeps its own best: 60000 ms with 500 points merged with 50000 ms and 400 points
    // becomes 50000 ms with 500 points. A mark once set stays set.
    LevelProgressionData::FloorCompletionData& r = floor.FloorData;
    r.FastestTime = std::min(r.FastestTime, given.FastestTime);
    r.HighScore = std::max(r.HighScore, given.HighScore);
    if (!r.BonusClaimed) r.BonusClaimed = given.BonusClaimed;
    if (!r.PerfectRun) r.PerfectRun = given.PerfectRun;
    // Stars are worked out from the merged values, which may come from different runs, and
    // given.NumStars is not read. Taking the maximum keeps a count earned earlier from falling.
    const int stars = FrontendUtils::CalculateStarCount(districtIndex, towerIndex, floorIndex, r.HighScore,
                                                        r.FastestTime, r.PerfectRun);
    r.NumStars = std::max(r.NumStars, stars);
}

}  // namespace

void LevelProgressionData::UnlockAllLevelsThreeStars(World& world) {
    // The floors have to exist first, as the loops below visit only nodes of the tree.
    UnlockAllLevels(world);
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map || !map->mapDistricts) return;
    for (City& city : world.children)
        for (District& district : city.children)
            for (Tower& tower : district.children)
                for (Floor& floor : tower.children) {
                    // The map counts from one, the tree from zero. A floor the map does not know
                    // stays unlocked without a new result.
                    auto entry = map->GetFloorData(district.Index() + 1, tower.Index() + 1, floor.Index() + 1);
                    if (!entry) continue;
                    const int great = entry->floorData ? entry->floorData->greatScoreCutoff : 0;
                    // One millisecond and one point above the cutoff: a cutoff of 2000 gives 2001,
                    // and a floor without data gives 1. The 5 has no effect on the stored count,
                    // which the merge calculates itself.
                    const FloorCompletionData best(1, great + 1, floor.FloorData.BonusClaimed,
                                                   floor.FloorData.PerfectRun, 5);
                    MergeFloorRecord(floor, district.Index(), tower.Index(), floor.Index(), best);
                }
}

void LevelProgressionData::UnlockAllLevelsThreeStars() { UnlockAllLevelsThreeStars(state().world); }

bool LevelProgressionData::SetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex, int floorIndex,
                                                  const FloorCompletionData& data) {
    // A result is accepted only for an unlocked floor; a missing one gives false and is not
    // created.
    Floor* floor = GetFloor(cityIndex, districtIndex, towerIndex, floorIndex);
    if (!floor) return false;
    MergeFloorRecord(*floor, districtIndex, towerIndex, floorIndex, data);
    return true;
}

// ---- Queries ---------------------------------------------------------------------------------

const LevelProgressionData::District* LevelProgressionData::GetDistrict(int cityIndex, int districtIndex) {
    if (cityIndex < 0) return nullptr;
    const City* city = state().world.GetChild(cityIndex);
    return city ? city->GetChild(districtIndex) : nullptr;
}

const LevelProgressionData::Tower* LevelProgressionData::GetTower(int cityIndex, int districtIndex, int towerIndex) {
    const District* district = GetDistrict(cityIndex, districtIndex);
    return district ? district->GetChild(towerIndex) : nullptr;
}

LevelProgressionData::Floor* LevelProgressionData::GetFloor(int cityIndex, int districtIndex, int towerIndex,
                                                            int floorIndex) {
    // Null as soon as one node on the path is missing. The pointer leads into the shared tree, so
    // the merge writes through it, and it must not be kept across a lock, a reset or a load.
    if (cityIndex < 0) return nullptr;
    City* city = state().world.GetChild(cityIndex);
    District* district = city ? city->GetChild(districtIndex) : nullptr;
    Tower* tower = district ? district->GetChild(towerIndex) : nullptr;
    return tower ? tower->GetChild(floorIndex) : nullptr;
}

const LevelProgressionData::FloorCompletionData* LevelProgressionData::GetFloorCompletionData(int cityIndex,
                                                                                              int districtIndex,
                                                                                              int towerIndex,
                                                                                              int floorIndex) {
    const Floor* floor = GetFloor(cityIndex, districtIndex, towerIndex, floorIndex);
    return floor ? &floor->FloorData : nullptr;
}

const LevelProgressionData::FloorCompletionData* LevelProgressionData::GetFloorCompletionData(
    std::string_view towerName, int floorIndex) {
    const LevelIndex at = GetLevelIndex(towerName, floorIndex);
    return GetFloorCompletionData(at.CityIndex, at.DistrictIndex, at.TowerIndex, at.FloorIndex);
}

LevelProgressionData::LevelIndex LevelProgressionData::GetLevelIndex(std::string_view towerName, int floorIndex) {
    // Both the district and the tower must be found, otherwise the default index is returned. The
    // floor number is passed on unchecked; whether it exists is left to the lookup that follows.
    LevelIndex at;
    const LevelManager* manager = LevelManager::InstanceIfExists();
    const DistrictParameters* district = manager ? manager->FindDistrictParameters(towerName) : nullptr;
    const TowerParameters* tower = manager ? manager->FindTowerParameters(towerName) : nullptr;
    if (!district || !tower) return at;
    at.CityIndex = 0;
    at.DistrictIndex = district->Index;
    at.TowerIndex = tower->TowerIndex;
    at.FloorIndex = floorIndex;
    return at;
}

bool LevelProgressionData::IsFloorCompleted(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    const Floor* floor = GetFloor(cityIndex, districtIndex, towerIndex, floorIndex);
    // A locked floor and an unlocked but unfinished one both give false.
    return floor && ProgressCompleted(*floor);
}

bool LevelProgressionData::IsUnlock(const World& world, int cityIndex, int districtIndex, int towerIndex,
                                    int floorIndex) {
    // A negative index asks about the node above it: 0, 1, -1, -1 is true once district 1 is in
    // the tree, whatever towers it has. The city index has no such meaning, and a negative one is
    // false.
    if (cityIndex < 0) return false;
    const City* city = world.GetChild(cityIndex);
    if (!city) return false;
    if (districtIndex < 0) return true;
    const District* district = city->GetChild(districtIndex);
    if (!district) return false;
    if (towerIndex < 0) return true;
    const Tower* tower = district->GetChild(towerIndex);
    if (!tower) return false;
    if (floorIndex < 0) return true;
    return tower->GetChild(floorIndex) != nullptr;
}

bool LevelProgressionData::IsUnlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex) {
    return IsUnlock(state().world, cityIndex, districtIndex, towerIndex, floorIndex);
}

bool LevelProgressionData::IsUnlock(std::string_view towerName, int floorIndex) {
    const LevelIndex at = GetLevelIndex(towerName, floorIndex);
    return IsUnlock(at.CityIndex, at.DistrictIndex, at.TowerIndex, at.FloorIndex);
}

int LevelProgressionData::GetUnlockedFloorCount(int cityIndex, int districtIndex, int towerIndex) {
    const Tower* tower = GetTower(cityIndex, districtIndex, towerIndex);
    // Counts nodes. Callers that loop from zero up to this number rely on floors being unlocked
    // from index 0 without gaps.
    return tower ? tower->GetChildCount() : 0;
}

int LevelProgressionData::GetUnlockedTowerCount(int cityIndex, int districtIndex) {
    const District* district = GetDistrict(cityIndex, districtIndex);
    return district ? district->GetChildCount() : 0;
}

int LevelProgressionData::GetCompletedFloorCount(int cityIndex, int districtIndex, int towerIndex) {
    const Tower* tower = GetTower(cityIndex, districtIndex, towerIndex);
    return tower ? GetHighestFloorInTower(*tower) : 0;
}

bool LevelProgressionData::GetTowerCompleted(int cityIndex, int districtIndex, int towerIndex) {
    const Tower* tower = GetTower(cityIndex, districtIndex, towerIndex);
    if (!tower) return false;
    // Looks at the floors in the tree, not the authored count: with three of five floors unlocked,
    // completing those three gives true.
    return std::all_of(tower->children.begin(), tower->children.end(), ProgressCompleted);
}

int LevelProgressionData::GetTowerStarCount(int cityIndex, int districtIndex, int towerIndex) {
    const Tower* tower = GetTower(cityIndex, districtIndex, towerIndex);
    int total = 0;
    if (tower)
        for (const Floor& floor : tower->children) total += floor.FloorData.NumStars;
    return total;
}

int LevelProgressionData::GetDistrictStarCount(int cityIndex, int districtIndex) {
    int total = 0;
    const int towers = GetUnlockedTowerCount(cityIndex, districtIndex);
    // Towers are addressed by index from zero up to the count, so this too relies on indices
    // without gaps.
    for (int t = 0; t < towers; ++t) total += GetTowerStarCount(cityIndex, districtIndex, t);
    return total;
}

int LevelProgressionData::GetTotalStarCount() {
    int total = 0;
    for (const City& city : state().world.children)
        for (const District& district : city.children)
            for (const Tower& tower : district.children)
                for (const Floor& floor : tower.children) total += floor.FloorData.NumStars;
    return total;
}

bool LevelProgressionData::IsFirstLockedTower(int districtIndex, int towerIndex) {
    const World& world = state().world;
    if (world.children.empty()) return false;
    const City& city = world.children.back();
    // True for a single position, the tower right after the last one unlocked in the newest
    // district. With three districts open and two towers in the last, that is district 2, tower 2.
    if (districtIndex + 1 != city.GetChildCount() || city.children.empty()) return false;
    return towerIndex == city.children.back().GetChildCount();
}

namespace {

bool ProgressHasMapFloor(const CustomisationMapData& map, int districtIndex, int towerIndex, int floorIndex) {
    // Shifts the tree's zero-based indices to the map's, which start at one.
    return map.GetFloorData(districtIndex + 1, towerIndex + 1, floorIndex + 1) != nullptr;
}

}  // namespace

void LevelProgressionData::GetNextUnlockedLevelForDistrict(int districtIndex, int& towerIndex, int& floorIndex) {
    // Stays at -1 when the map is missing or the district is locked, which LoadRewardScreen takes
    // as nothing unlocked.
    towerIndex = -1;
    floorIndex = -1;
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map || !map->mapDistricts || !IsUnlock(0, districtIndex, -1, -1)) return;
    const int towers = GetUnlockedTowerCount(0, districtIndex);
    for (int t = 0; t < towers; ++t) {
        const int floors = GetUnlockedFloorCount(0, districtIndex, t);
        for (int f = 0; f < floors; ++f) {
            // The first floor that is on the map and not completed wins, lower towers before
            // higher ones.
            if (ProgressHasMapFloor(*map, districtIndex, t, f) && !IsFloorCompleted(0, districtIndex, t, f)) {
                towerIndex = t;
                floorIndex = f;
                return;
            }
        }
    }
    // Nothing is left to finish, so the last unlocked floor of the last tower is given: with two
    // towers of 4 and 1 floors the answer is tower 1, floor 0.
    towerIndex = towers - 1;
    floorIndex = GetUnlockedFloorCount(0, districtIndex, towerIndex) - 1;
}

void LevelProgressionData::GetNextUnlockedFloorForTower(int districtIndex, int towerIndex, int& floorIndex) {
    // Unlike the district search, the fallback for a missing map or a locked tower is floor 0, not
    // -1.
    floorIndex = 0;
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map || !map->mapDistricts || !IsUnlock(0, districtIndex, -1, -1) ||
        !IsUnlock(0, districtIndex, towerIndex, -1))
        return;
    const int floors = GetUnlockedFloorCount(0, districtIndex, towerIndex);
    for (int f = 0; f < floors; ++f) {
        if (ProgressHasMapFloor(*map, districtIndex, towerIndex, f) &&
            !IsFloorCompleted(0, districtIndex, towerIndex, f)) {
            floorIndex = f;
            return;
        }
    }
    floorIndex = floors - 1;
}

bool LevelProgressionData::IsFirstTwentyMinutesCompleted() {
    // All five must be completed: the first four floors of the first tower and the first floor of
    // the second, in district 0.
    return IsFloorCompleted(0, 0, 0, 0) && IsFloorCompleted(0, 0, 0, 1) && IsFloorCompleted(0, 0, 0, 2) &&
           IsFloorCompleted(0, 0, 0, 3) && IsFloorCompleted(0, 0, 1, 0);
}

int LevelProgressionData::GetFurthestDistrictWithProgress(const City& city) {
    int furthest = -1;
    // The result is a position among the children, which equals the district's index only while
    // districts are added in order from 0. It is -1 when no district has progress.
    for (int i = 0; i < city.GetChildCount(); ++i)
        if (IsThereProgressInThisDistrict(city.children[size_t(i)])) furthest = i;
    return furthest;
}

namespace {

bool ProgressFirstFloorCompleted(const LevelProgressionData::Tower& tower) {
    // Progress in a tower is judged by floor 0 alone; higher floors make no difference.
    const LevelProgressionData::Floor* first = tower.GetChild(0);
    return first && ProgressCompleted(*first);
}

}  // namespace

bool LevelProgressionData::IsThereProgressInThisDistrict(const District& district) {
    return std::any_of(district.children.begin(), district.children.end(), ProgressFirstFloorCompleted);
}

int LevelProgressionData::GetFurthestTowerWithProgress(const District& district) {
    // Counts the towers begun and subtracts one: with towers 0 and 1 begun the answer is 1, and
    // with none it is -1. This matches the tower index when towers are begun in order.
    return -1 + int(std::count_if(district.children.begin(), district.children.end(), ProgressFirstFloorCompleted));
}

int LevelProgressionData::GetHighestFloorInTower(const Tower& tower) {
    // This is the number of completed floors, not an index: floors 0, 1 and 3 completed give 3.
    return int(std::count_if(tower.children.begin(), tower.children.end(), ProgressCompleted));
}

}  // namespace qs
