// The level manager's records, replay counts and lookups over a small campaign.
#include <gtest/gtest.h>

#include "engine/types/types.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::CurrentLevelData;
using qs::LevelManager;

// A campaign of towers of 5, 3 and 4 floors in district 0 and 6 in district 1.
level_test::LevelSetup ReplaySetup() {
    // Builds the floor list of one tower with n identical scenes. The comma goes in front of every
    // scene except the first, so floors(3) gives ["S","S","S"] with no trailing comma, which JSON
    // would reject.
    auto floors = [](int n) {
        std::string scenes = "[";
        for (int i = 0; i < n; ++i) scenes += std::string(i ? "," : "") + "\"S\"";
        return "[" + level_test::group("Small", scenes + "]") + "]";
    };
    // Wraps already joined tower text in a district object. The caller supplies the commas between
    // towers, and the index is written out as a field of its own.
    auto district = [](int index, const std::string& towers) {
        return R"({"$type": "levels.DistrictParameters", "fields": {"Index": )" + std::to_string(index) +
               R"(, "TowerWithinDistrict": [)" + towers + "]}}";
    };
    level_test::LevelSetup s;
    // The floor totals are what matter here: 5 + 3 + 4 = 12 floors in district 0, then 6 more in
    // district 1. The expected indices in the replay test are worked out from these sums, so
    // changing a floor count changes them too.
    s.files["resources/GameParams.json"] =
        R"({"type": "levels.GameParameters", "fields": {"Districts": [)" +
        district(0, level_test::tower("T0", 0, floors(5)) + "," + level_test::tower("T1", 1, floors(3)) + "," +
                        level_test::tower("T2", 2, floors(4))) +
        "," + district(1, level_test::tower("U0", 0, floors(6))) + "]}}";
    return s;
}

TEST(LevelRecords, ReplayCountsByGlobalFloorIndex) {
    auto sim = level_test::start(ReplaySetup());
    LevelManager& m = *LevelManager::Instance();
    // The index runs across the whole campaign: the 12 floors of district 0 come first, so floor 2
    // of the first tower in district 1 is 12 + 2 = 14.
    EXPECT_EQ(m.GetFloorReplayIndex(1, 0, 2), 14);
    EXPECT_EQ(m.GetFloorReplayIndex(0, 3, 2), 12);  // past the last tower the floor is not added
    EXPECT_EQ(m.GetFloorReplayIndex(2, 0, 0), -1);  // no such district
    EXPECT_EQ(m.GetReplayFloor(), "");              // an empty list from wake

    m.ReplayFloor(1, 0, 2);
    // Counting a floor beyond the end of the list grows it with zeros up to that index. Index 14
    // therefore gives 15 entries, with the 1 in last place.
    EXPECT_EQ(m.GetReplayFloor(), "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1");
    EXPECT_EQ(m.GetFloorReplayCount(1, 0, 2), 1);
    // This floor has index 15, one past the 15 entries now held. Reading it gives 0 instead of
    // failing.
    EXPECT_EQ(m.GetFloorReplayCount(1, 0, 3), 0);
    m.ReplayFloor(0, 0, 0);
    m.ReplayFloor(0, 0, 0);
    EXPECT_EQ(m.GetFloorReplayCount(0, 0, 0), 2);

    // A negative index counts nothing and reads 0.
    const std::string before = m.GetReplayFloor();
    m.ReplayFloor(0, 0, -1);
    EXPECT_EQ(m.GetReplayFloor(), before);
    EXPECT_EQ(m.GetFloorReplayCount(0, 0, -1), 0);
    // An unknown district has index -1, so it takes the same path as a negative floor and leaves
    // the list untouched.
    m.ReplayFloor(5, 0, 0);
    EXPECT_EQ(m.GetReplayFloor(), before);
}

TEST(LevelRecords, ReplayTextReadsBackAndKeepsTheListOnABadPiece) {
    auto sim = level_test::start();
    LevelManager& m = *LevelManager::Instance();
    struct Case {
        const char* text;
        const char* read;
    };
    // Empty pieces between commas are skipped and blanks around a number are dropped, while
    // writing back always joins with a comma and a space. Empty text is a valid empty list: it
    // replaces the "7, 8" left by the case before it.
    for (Case c : {Case{"0, 2", "0, 2"}, {"3,,4", "3, 4"}, {" 7 ,\t8,", "7, 8"}, {"", ""}, {",", ""}}) {
        SCOPED_TRACE(c.text);
        m.SetReplayFloor(c.text);
        EXPECT_EQ(m.GetReplayFloor(), c.read);
    }
    // Gives the rejected texts below a known list to preserve.
    m.SetReplayFloor("3, 4");
    // One bad piece rejects the whole text, even when good numbers come before it, as with the 5
    // in "5,2.5". A piece holding only a blank is bad, unlike a truly empty one, and so is a
    // number too large for a 32-bit int.
    for (const char* bad : {"3,x,4", "1, ,2", "99999999999", "5,2.5"}) {
        SCOPED_TRACE(bad);
        // Remembers the log length so that only lines written by this call are counted, not those
        // from startup or from earlier cases.
        const size_t lines = sim->log().size();
        m.SetReplayFloor(bad);
        EXPECT_EQ(m.GetReplayFloor(), "3, 4");
        int warnings = 0;
        for (size_t i = lines; i < sim->log().size(); ++i) warnings += sim->log()[i].level == eng::LogLevel::Warning;
        EXPECT_EQ(warnings, 1);
    }
}

TEST(LevelRecords, HistoryStartsAsDefaultRecords) {
    auto sim = level_test::start();
    LevelManager& m = *LevelManager::Instance();
    EXPECT_EQ(m.LatestLevel(), CurrentLevelData(0, 0, 0));
    // The latest level starts at a real position, 0, 0, 0, whereas the completed one starts at -1
    // throughout, so no completed level can be confused with the first floor.
    EXPECT_EQ(m.LatestCompletedLevel(), CurrentLevelData(-1, -1, -1));
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData());

    m.SetLatestLevelData(0, 1, 2, true);  // in place, all four fields
    EXPECT_EQ(m.LatestLevel(), CurrentLevelData(0, 1, 2, true));
}

TEST(LevelRecords, PausingGoesThroughTheFloorTimerAndIsAnnounced) {
    auto sim = level_test::start();
    LevelManager& m = *LevelManager::Instance();
    EXPECT_TRUE(m.PauseTimeinLevel());  // a fresh counter stands paused
    int paused = 0;
    m.LevelPaused.add([&] {
        ++paused;
        // Listeners run while the timer still reads as running. A handler that asks whether the
        // level is paused gets false, and the state changes only after the handlers return.
        EXPECT_FALSE(m.PauseTimeinLevel());  // raised before the pause
    });
    // Resuming raises no event; only the change to paused does, which is why the count stays at 0
    // here.
    m.SetPauseTimeinLevel(false);
    EXPECT_FALSE(m.PauseTimeinLevel());
    EXPECT_EQ(paused, 0);
    m.SetPauseTimeinLevel(true);
    EXPECT_TRUE(m.PauseTimeinLevel());
    EXPECT_TRUE(m.LevelTime().ActiveTimer()->IsPaused());
    EXPECT_EQ(paused, 1);
}

TEST(LevelRecords, LastVisitedFloorsAndTheLastLevelPlayed) {
    auto sim = level_test::start();
    LevelManager& m = *LevelManager::Instance();
    // Two different answers for no result: -1 means the tower exists but has not been visited, and
    // 0 means the indices name no tower.
    EXPECT_EQ(m.GetLastVisitedFloorForTower(0, 0), -1);  // never visited
    EXPECT_EQ(m.GetLastVisitedFloorForTower(0, 2), 0);   // beyond the district's towers
    EXPECT_EQ(m.GetLastVisitedFloorForTower(-1, 0), 0);

    // Set to a different place from the visit that follows, so the stored text shows its source.
    // It reads 0|0|1|False, the latest level, and not tower 1, floor 2, which was just visited.
    m.SetLatestLevelData(0, 0, 1, false);
    m.SetLastVisitedFloorForTower(0, 1, 2);
    EXPECT_EQ(m.GetLastVisitedFloorForTower(0, 1), 2);
    EXPECT_EQ(sim->prefs().get_string("LastLevelPlayed"), "0|0|1|False");
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData());  // left to the tower picker

    // Emptied first so that a write by any of the rejected calls below would show.
    sim->prefs().set_string("LastLevelPlayed", "");
    // A tower past the end, a district past the end, and a negative value for each: none of them
    // may reach the stored preference.
    for (auto [d, t] : {std::pair{0, 5}, {1, 0}, {-1, 0}, {0, -1}}) m.SetLastVisitedFloorForTower(d, t, 3);
    EXPECT_EQ(sim->prefs().get_string("LastLevelPlayed"), "");

    m.SetLastVisitedLevelData("TowerA", 2, false);
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData(0, 0, 2));
    m.SetLastVisitedLevelData("Tower B", 1, false);  // names match without blanks
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData(0, 1, 1));
    const size_t lines = sim->log().size();
    m.SetLastVisitedLevelData("Nowhere", 1, false);  // unknown: nothing
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData(0, 1, 1));
    ASSERT_EQ(sim->log().size(), lines + 1);
    EXPECT_EQ(sim->log().back().level, eng::LogLevel::Warning);
    // An empty name is not treated as unknown: the record is reset to zeros, the floor 4 is
    // dropped and the flag is kept.
    m.SetLastVisitedLevelData("", 4, true);
    EXPECT_EQ(m.LastTowerVisitedLevel(), CurrentLevelData(0, 0, 0, true));
}

TEST(LevelRecords, LatestLevelForms) {
    // The endless district and tower carry indices of their own, which the endless form reports.
    level_test::LevelSetup s;
    std::string params = level_test::files()["resources/GameParams.json"];
    // The fixture's text is patched by exact match. The new values 4 and 2 differ from the zeros
    // they replace, so the event at the end can show that it carries these fields.
    for (auto [from, to] :
         {std::pair<std::string, std::string>{R"("DistrictName": "Endless", "Index": 0)",
                                              R"("DistrictName": "Endless", "Index": 4)"},
          {R"("TowerName": "EndlessTower", "TowerIndex": 0)", R"("TowerName": "EndlessTower", "TowerIndex": 2)"}}) {
        const size_t at = params.find(from);
        // Stops the test if the fixture's wording no longer matches; otherwise replace would be
        // called with npos and throw.
        ASSERT_NE(at, std::string::npos) << from;
        params.replace(at, from.size(), to);
    }
    s.files["resources/GameParams.json"] = params;
    auto sim = level_test::start(s);
    LevelManager& m = *LevelManager::Instance();
    qs::CurrentLevelDataContainer& current = *m.CurrentContainer();
    qs::HistoricalLevelDataContainer& history = *m.HistoricalContainer();
    std::vector<std::tuple<int, int, int>> changed;
    m.LevelChanged.add([&](int d, int t, int f) { changed.emplace_back(d, t, f); });

    const qs::DistrictParameters* district = m.FindDistrictParameters(0);
    const qs::TowerParameters* towerB = m.FindTowerParameters(0, 1);
    // A negative floor or a null tower is refused as a whole: no event is raised and the floor is
    // not unlocked. Checking the unlock beforehand shows that the valid call below is what causes
    // it.
    current.SetLatestLevelData(district, towerB, -1, history);
    current.SetLatestLevelData(district, nullptr, 1, history);
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(qs::LevelProgressionData::IsUnlock(0, 0, 1, 1));

    // With a valid tower and floor, one call unlocks the floor, updates the history and the
    // current tower and floor, and raises the event once.
    current.SetLatestLevelData(district, towerB, 1, history);
    EXPECT_TRUE(qs::LevelProgressionData::IsUnlock(0, 0, 1, 1));
    EXPECT_EQ(m.LatestLevel(), CurrentLevelData(0, 1, 1));
    EXPECT_EQ(current.currentTowerParams, towerB);
    EXPECT_EQ(current.currentFloorIdx, 1);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_tuple(0, 1, 1));

    // Endless: the latest level and the tree stay; floor 0, section -1, fresh level data.
    const qs::DistrictParameters* endless = current.GetEndlessDistrict();
    ASSERT_NE(endless, nullptr);
    // Only the address is kept, for comparison. It must not be dereferenced after the next call,
    // which replaces the level data.
    const qs::LevelData* before = current.levelData.get();
    // A value other than -1, so that the reset can be seen.
    current.currentSectionIdx = 2;
    current.SetLatestLevelData(endless, endless->TowerWithinDistrict[0].get(), history);
    EXPECT_EQ(m.LatestLevel(), CurrentLevelData(0, 1, 1));
    EXPECT_EQ(current.currentFloorIdx, 0);
    EXPECT_EQ(current.currentSectionIdx, -1);
    EXPECT_NE(current.levelData.get(), before);
    EXPECT_EQ(current.currentLevelParameters, nullptr);
    ASSERT_EQ(changed.size(), 2u);
    // The event reports the patched Index 4 and TowerIndex 2 with floor 0, while the history still
    // holds 0, 1, 1.
    EXPECT_EQ(changed[1], std::make_tuple(4, 2, 0));
}

TEST(LevelLookups, DistrictsTowersAndDisplayNames) {
    level_test::LevelSetup s;
    // Display names are resolved through these entries: the second tower finds its name under
    // TowerBName, and FloorNumber is a pattern whose {0} takes the number.
    s.files["resources/English.txt"] = "FloorNumber = Floor {0}\nTowerBName = Tower B\n";
    s.files["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}, {"type": "levels.LevelManager"},
        {"type": "core.RVChronomaticComponent"}]})";
    auto sim = level_test::start(s);
    LevelManager& m = *LevelManager::Instance();
    const qs::TowerParameters* towerA = m.FindTowerParameters(0, 0);
    ASSERT_NE(towerA, nullptr);
    EXPECT_EQ(m.FindTowerParameters("Tower A"), towerA);
    EXPECT_EQ(m.FindTowerParameters(""), nullptr);
    EXPECT_EQ(m.FindTowerParameters("TowerC"), nullptr);
    EXPECT_EQ(m.FindDistrictParameters("Tower A"), m.FindDistrictParameters(0));
    EXPECT_EQ(m.FindDistrictParameters(""), nullptr);
    EXPECT_EQ(m.FindDistrictParameters(-1), nullptr);
    EXPECT_EQ(m.FindDistrictParameters(1), nullptr);  // the count
    EXPECT_EQ(m.FindTowerParameters(0, 2), nullptr);
    EXPECT_EQ(m.FindTowerParameters(0, -1), nullptr);
    ASSERT_NE(m.FindEndlessTowerParameters("Endless Tower"), nullptr);
    EXPECT_EQ(m.FindEndlessTowerParameters("TowerA"), nullptr);
    // The endless tower is left out of both totals and has a lookup of its own, which in turn does
    // not find ordinary towers.
    EXPECT_EQ(m.GameParams()->TowerCount(), 2);
    EXPECT_EQ(m.GameParams()->AllTowers().size(), 2u);

    // The old text shows that a failed lookup clears the output string as well as returning false,
    // so a caller never displays a leftover name.
    std::string name = "stale";
    EXPECT_FALSE(m.GetTowerDisplayName(name, 0, 9));
    EXPECT_EQ(name, "");
    name = "stale";
    EXPECT_FALSE(m.GetDistrictDisplayName(name, 3));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(m.GetTowerDisplayName(name, 0, 1));
    EXPECT_EQ(name, "Tower B");
    EXPECT_EQ(m.GetCurrentTowerDisplayName(), "");

    // Floors are counted from 0 but shown from 1, so index 2 reads "Floor 3".
    m.CurrentContainer()->currentFloorIdx = 2;
    EXPECT_EQ(m.GetCurrentFloorDisplayName(), "Floor 3");
}

TEST(LevelLookups, TowerFloorsSectionsAndTimes) {
    auto sim = level_test::start();
    const LevelManager& m = *LevelManager::Instance();
    const qs::TowerParameters& a = *m.FindTowerParameters(0, 0);
    EXPECT_EQ(a.TotalFloorCount(), 3);
    struct Row {
        int floor, sections;
        qs::FloorSize size;
    };
    // Tower A has two medium floors of 3 sections and then a small one of 2. A floor below 0
    // answers like the first floor, and one past the end falls back to a small floor with 1
    // section.
    for (Row r : {Row{-1, 3, qs::FloorSize::Medium},
                  {0, 3, qs::FloorSize::Medium},
                  {1, 3, qs::FloorSize::Medium},
                  {2, 2, qs::FloorSize::Small},
                  {3, 1, qs::FloorSize::Small}}) {
        SCOPED_TRACE(r.floor);
        EXPECT_EQ(a.GetFloorSectionsCount(r.floor), r.sections);
        EXPECT_EQ(a.GetFloorSize(r.floor), r.size);
    }
    const qs::DistrictParameters& d = *m.FindDistrictParameters(0);
    EXPECT_EQ(d.GetTimeToCompleteFloor(0, 1, false), 120);
    // 9999 is the answer whenever no time is found: here for a floor past the tower's three, and
    // below for a tower without times and for a tower that does not exist.
    EXPECT_EQ(d.GetTimeToCompleteFloor(0, 3, false), 9999);
    EXPECT_EQ(d.GetTimeToCompleteFloor(1, 0, false), 9999);  // no times authored
    EXPECT_EQ(d.GetTimeToCompleteFloor(2, 0, false), 9999);
    EXPECT_TRUE(d.DoesTowerExist("Tower B"));
    EXPECT_TRUE(d.DoesTowerExist(&a));
    // Membership can be asked by name or by pointer. The endless tower is a real object but
    // belongs to another district, so the answer is false.
    EXPECT_FALSE(d.DoesTowerExist(m.FindEndlessTowerParameters("EndlessTower")));
}

TEST(LevelLookups, ASectionCountBelowOneCountsAsOne) {
    level_test::LevelSetup s;
    s.files["resources/GameParams.json"] = R"({"type": "levels.GameParameters", "fields": {"Districts": [
        {"$type": "levels.DistrictParameters", "fields": {"TowerWithinDistrict": [
            {"$type": "levels.TowerParameters", "fields": {"TowerName": "T", "FloorData": [{"NumberOfFloors": 1,
                "FloorParam": {"$type": "levels.FloorParameters", "fields": {"SmallFloorSectionCount": 0}}}]}}]}}]}})";
    auto sim = level_test::start(s);
    const qs::TowerParameters& t = *LevelManager::Instance()->FindTowerParameters(0, 0);
    EXPECT_EQ(t.GetFloorSectionsCount(0), 1);
    int warnings = 0;
    // The whole log is searched, startup included, and each matching line adds 1. The warning must
    // appear exactly once however many times the count is read.
    for (const eng::LogRecord& r : sim->log()) warnings += r.text.find("section count of 0") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(LevelLookups, WithoutGameParametersNothingIsFound) {
    level_test::LevelSetup s;
    s.gameParams = false;
    auto sim = level_test::start(s);
    LevelManager& m = *LevelManager::Instance();
    int warnings = 0;
    for (const eng::LogRecord& r : sim->log())
        warnings += r.text.find("\"GameParams\" is missing") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(m.FindDistrictParameters(0), nullptr);
    EXPECT_EQ(m.FindTowerParameters("TowerA"), nullptr);
    EXPECT_EQ(m.GetFloorReplayIndex(0, 0, 0), -1);
    m.SetLastVisitedFloorForTower(0, 0, 1);
    // With no parameters the visit is dropped, and the answer is the 0 of an unknown tower, not
    // the -1 of an unvisited one.
    EXPECT_EQ(m.GetLastVisitedFloorForTower(0, 0), 0);
    m.LoadLevel(0, 0, 0, false);
    m.LoadEndlessMode();
    // The steps give a scene load time to take effect if either call had requested one. The menu
    // staying active shows that both calls did nothing, and no errors may be logged.
    sim->steps(10);
    EXPECT_EQ(sim->engine().active_scene(), "MainMenu");
    EXPECT_TRUE(sim->unclaimed_errors().empty());
}

}  // namespace
