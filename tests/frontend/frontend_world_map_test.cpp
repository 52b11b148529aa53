// The world map: the tower it opens on, district and tower presses, the zoom's guards, the tower
// view's switch, the lookups and the properties the map's panels read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_camera_slerper.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendMapCameraController;
using qs::FrontendMapTowerInfo;
using qs::FrontendWireframeTower;
using qs::LevelManager;
using qs::LevelProgressionData;
using Level = FrontendMapCameraController::Level;

// Counts the presses a map dispatcher hears and the map machine's "TowerHighlightChanged".
struct MapPressCounter : eng::Behaviour {
    int presses = 0;
    int highlights = 0;
    void OnClick() { ++presses; }
    void Hit() { ++highlights; }
    // Binds the methods under the names the scene uses, since fsm.CallMethod in MapScene names
    // "Hit" as text and a press arrives as the message "OnClick". Renaming either string here cuts
    // its count off without a compile error.
    static void describe(eng::TypeBuilder<MapPressCounter>& b) {
        b.method("OnClick", &MapPressCounter::OnClick).method("Hit", &MapPressCounter::Hit);
    }
};

// FloorData gets a single entry, so MapTower("Dock", 0, 3) is a tower of three floors. The floor
// counts passed in MapRig must agree with the table in MapRatings.
std::string MapTower(const std::string& name, int index, int floors) {
    return R"({"type": "levels.TowerParameters", "fields": {"TowerName": ")" + name + R"(", "TowerIndex": )" +
           std::to_string(index) + R"(, "FloorData": [{"NumberOfFloors": )" + std::to_string(floors) + "}]}}";
}

std::string MapDistrict(const std::string& name, int index, const std::string& first, const std::string& second) {
    std::string towers = R"({"$asset": "levels/)" + first + "\"}";
    if (!second.empty()) towers += R"(, {"$asset": "levels/)" + second + "\"}";
    return R"({"type": "levels.DistrictParameters", "fields": {"DistrictName": ")" + name + R"(", "Index": )" +
           std::to_string(index) + R"(, "TowerWithinDistrict": [)" + towers + "]}}";
}

// Writes rating rows for the eleven campaign floors, 4 + 2 in the first district and 3 + 2 in the
// second. The rows count district, tower and floor from one while the assets and progress calls
// count from zero, so the Dock's first floor, (1, 0, 0) there, is 2, 1, 1 here. The endless tower
// gets no row.
std::string MapRatings() {
    std::string rows;
    const int floors[2][2] = {{4, 2}, {3, 2}};
    for (int d = 0; d < 2; ++d)
        for (int t = 0; t < 2; ++t)
            for (int f = 0; f < floors[d][t]; ++f) {
                if (!rows.empty()) rows += ",";
                rows += R"({"district": )" + std::to_string(d + 1) + R"(, "tower": )" + std::to_string(t + 1) +
                        R"(, "floor": )" + std::to_string(f + 1) +
                        R"(, "greatScoreCutoff": 1000, "greatTimeCutoff": 90})";
            }
    return rows;
}

// The tower is a child of its district, so the references to itself and its Target are full paths
// such as District_Docks/Tower_Crane/Target. The name also picks the wireframe object, Wire_Crane,
// which WireTower must have built. The asset is separate because the Endless tower reads
// EndlessTower.
std::string TowerInfo(const std::string& name, const std::string& district, const char* type, const std::string& asset,
                      float x) {
    return R"({"name": "Tower_)" + name + R"(", "transform": {"pos": [)" + std::to_string(x) +
           R"(, 0, 0]}, "children": [{"name": "Target"}], "components": [
        {"type": "frontend.FrontendMapTowerInfo", "fields": {"mainCamera": {"$obj": "MapCamera"},
         "district": {"$obj": ")" +
           district + R"("}, "towerObject": {"$obj": ")" + district + "/Tower_" + name +
           R"("}, "cameraTarget": {"$obj": ")" + district + "/Tower_" + name + R"(/Target"},
         "towerParameters": {"$asset": "levels/)" +
           asset + R"("}, "wireframeTower": {"$obj": "Wire_)" + name + R"("}, "levelType": ")" + type + R"("}}]})";
}

// The type chooses the component, so the campaign districts and the endless one share this layout.
// The towers text follows a comma after Home and so must hold at least one object.
std::string DistrictInfo(const std::string& name, const char* type, const std::string& asset, float x,
                         const std::string& towers) {
    return R"({"name": ")" + name + R"(", "transform": {"pos": [)" + std::to_string(x) + R"(, 0, 0]}, "components": [
        {"type": "frontend.)" +
           type + R"(", "fields": {"districtParam": {"$asset": "levels/)" + asset + R"("},
         "mainCamera": {"$obj": "MapCamera"}, "cameraTarget": {"$obj": ")" +
           name + R"(/Target"},
         "fingerHome": {"$obj": ")" +
           name + R"(/Home"}}}],
      "children": [{"name": "Target", "transform": {"pos": [0, 2, 0]}},
                   {"name": "Home", "transform": {"pos": [1, 0, 1]}}, )" +
           towers + "]}";
}

std::string WireTower(const std::string& name) {
    return R"({"name": "Wire_)" + name + R"(", "components": [{"type": "frontend.FrontendWireframeTower",
        "fields": {"cameraCtrl_wireframe": {"$obj": "TowerCamera"}, "startButton": {"$obj": "Button_FightGo"}}}]})";
}

// The endless district, Harbour (0: Lighthouse 4 floors, so the first twenty minutes can be
// played, Warehouse 2) and Docks (1: Dock 3, Crane 2), on a map whose camera, towers and tower view are wired as the
// shipped one.
std::string MapScene() {
    // The map machine answers TowerHighlightChanged from any state, calls Hit on Counter and goes
    // back to Idle, so highlights counts those events. The district dispatcher is a child of
    // MapCamera with a counter of its own, which keeps its presses apart from the highlights.
    std::string roots = R"({"name": "Ears", "components": [{"type": "eng.AudioListener"}]},
      {"name": "Finger"},
      {"name": "FriendsPanel"},
      {"name": "Counter", "components": [{"type": "test.MapPressCounter"}]},
      {"name": "Button_FightGo", "components": [{"type": "frontend.FrontendLoadLevel"}]},
      {"name": "Populator", "components": [{"type": "social.FriendProgressTowerPopulator"}]},
      {"name": "TowerCamera", "components": [{"type": "frontend.FrontendWireframeCameraController",
        "fields": {"FriendProgressTowerPopulator": {"$obj": "Populator"}}}]},
      {"name": "MapCamera", "components": [
        {"type": "frontend.FrontendCameraSlerper", "fields": {"fingerPoint": {"$obj": "Finger"}}},
        {"type": "frontend.FrontendMapCameraController", "fields": {"fingerObject": {"$obj": "Finger"},
          "zoomToDistrictSound": {"$asset": "sounds/District"}, "zoomToBuildingSound": {"$asset": "sounds/Building"},
          "camera_wireframe": {"$obj": "TowerCamera"}, "friendProgressGlobal": {"$obj": "FriendsPanel"},
          "manager": {"$obj": "WorldMap"}, "wireframeController": {"$obj": "WorldMap"}, "fsm": {"$obj": "MapCamera"}}},
        {"type": "fsm.Fsm", "fields": {"name": "Map", "start": "Idle", "global": {"TowerHighlightChanged": "Shown"},
          "states": [{"name": "Idle"},
                     {"name": "Shown", "actions": [{"$type": "fsm.CallMethod", "fields": {"target": {"path": "Counter"},
                       "component_type": "test.MapPressCounter", "method": "Hit"}}], "transitions": {"Finished": "Idle"}}]}}],
       "children": [{"name": "AnalyticsDispatcher_District", "components": [{"type": "test.MapPressCounter"}]}]},
      {"name": "WorldMap", "components": [{"type": "frontend.FrontendWorldMapManager"},
        {"type": "frontend.FrontendMapWireframeDisplayController", "fields": {
          "allTowers": [{"$obj": "Wire_Lighthouse"}, {"$obj": "Wire_Warehouse"}, {"$obj": "Wire_Dock"},
                        {"$obj": "Wire_Crane"}, {"$obj": "Wire_Endless"}],
          "towerCamera": {"$obj": "TowerCamera"}, "cameraRootTranslation": [0, 1, -3],
          "cameraRootRotation": [10, 0, 0]}}]},)";
    for (const char* name : {"Lighthouse", "Warehouse", "Dock", "Crane", "Endless"}) roots += WireTower(name) + ",";
    // First, so that lookups by district and tower index meet it before the campaign's.
    roots += DistrictInfo("District_Endless", "FrontendMapEndlessInfo", "EndlessDistrict", -20,
                          TowerInfo("Endless", "District_Endless", "Endless", "EndlessTower", 0)) +
             ",";
    roots += DistrictInfo("District_Harbour", "FrontendMapDistrictInfo", "Harbour", 0,
                          TowerInfo("Lighthouse", "District_Harbour", "Normal", "Lighthouse", -1) + "," +
                              TowerInfo("Warehouse", "District_Harbour", "Normal", "Warehouse", 1)) +
             ",";
    roots += DistrictInfo("District_Docks", "FrontendMapDistrictInfo", "Docks", 20,
                          TowerInfo("Dock", "District_Docks", "Normal", "Dock", -1) + "," +
                              TowerInfo("Crane", "District_Docks", "Normal", "Crane", 1));
    return R"({"roots": [)" + roots + "]}";
}

struct MapRig {
    // The order matters: the counter type is registered before a scene can name it, the rows and
    // files are filled in before start receives them, and the LevelManager is fetched once the sim
    // has started. The map itself waits for Open, so a test can arrange progress first.
    MapRig() {
        eng::register_type<MapPressCounter>("test.MapPressCounter");
        progress_test::ProgressSetup s;
        s.districts = R"([{"$asset": "levels/Harbour"}, {"$asset": "levels/Docks"}])";
        s.rows["floorRatings"] = MapRatings();
        s.rows["recommendedGear"] = "";
        s.files = {
            {"assets/levels/Lighthouse.json", MapTower("Lighthouse", 0, 4)},
            {"assets/levels/Warehouse.json", MapTower("Warehouse", 1, 2)},
            {"assets/levels/Dock.json", MapTower("Dock", 0, 3)},
            {"assets/levels/Crane.json", MapTower("Crane", 1, 2)},
            {"assets/levels/EndlessTower.json", MapTower("EndlessStreet", 0, 1)},
            {"assets/levels/Harbour.json", MapDistrict("Harbour", 0, "Lighthouse", "Warehouse")},
            {"assets/levels/Docks.json", MapDistrict("Docks", 1, "Dock", "Crane")},
            {"assets/levels/EndlessDistrict.json", MapDistrict("Endless", 0, "EndlessTower", "")},
            {"assets/sounds/District.json",
             R"({"type": "eng.AudioClip", "fields": {"name": "District", "length": 0.5}})"},
            {"assets/sounds/Building.json",
             R"({"type": "eng.AudioClip", "fields": {"name": "Building", "length": 0.5}})"},
            {"scenes/Map.json", MapScene()},
        };
        sim = progress_test::start(s);
        levels = LevelManager::Instance();
        LevelProgressionData::Unlock(0, 0, 0, 0);
    }
    // Loads the map and lets its opening flight end, and its sound; the counts start from there.
    void Open() {
        ASSERT_TRUE(sim->load_scene_now("Map"));
        camera = sim->world().find("MapCamera")->get<FrontendMapCameraController>();
        counter = sim->world().find("Counter")->get<MapPressCounter>();
        analytics = sim->world().find("MapCamera/AnalyticsDispatcher_District")->get<MapPressCounter>();
        sim->steps(80);
        // The opening zoom may itself report to the dispatcher, so this count restarts after the
        // 80 steps, which outlast a flight of 64. The highlights count is not reset; tests that
        // check it remember its value before they press.
        analytics->presses = 0;
    }
    // The Lighthouse played and visited last, so the map opens on it.
    void OpenOnLighthouse() {
        // Both calls must come before the map loads. A latest level in a tower without a visited
        // floor would open the map on the next floor to complete instead, which is the Dock's once
        // the Docks are open.
        levels->SetLatestLevelData(0, 0, 0, false);
        levels->SetLastVisitedFloorForTower(0, 0, 0);
        Open();
    }
    // Callers rely on getting switched-off objects too, because ActiveWires reads active_self from
    // the towers that are hidden. The helpers below dereference the result, so a path must exist
    // in MapScene.
    eng::Object* Find(const std::string& path) const { return sim->world().find(path, true); }
    FrontendMapTowerInfo* Tower(const std::string& district, const std::string& name) const {
        return Find(district + "/Tower_" + name)->get<FrontendMapTowerInfo>();
    }
    FrontendWireframeTower* Wire(const std::string& name) const {
        return Find("Wire_" + name)->get<FrontendWireframeTower>();
    }
    std::string HighlightedTower() const {
        const eng::Object* tower = camera->currentTowerHighlight.get();
        return tower ? tower->name() : "none";
    }
    // The wireframe towers switched on, by name.
    std::string ActiveWires() const {
        // Names come in the order of this list, joined by commas: the Lighthouse and the Dock both
        // on would read "Lighthouse,Dock". Comparing with a single name therefore also proves that
        // the other four are off.
        std::string names;
        for (const char* name : {"Lighthouse", "Warehouse", "Dock", "Crane", "Endless"})
            if (Find(std::string("Wire_") + name)->active_self()) names += std::string(names.empty() ? "" : ",") + name;
        return names;
    }
    // The clips played on the listener now, by name.
    std::string Sounds() const {
        std::string names;
        for (eng::Component* c : Find("Ears")->components())
            if (auto* source = dynamic_cast<eng::AudioSource*>(c); source && source->clip.get())
                names += std::string(names.empty() ? "" : ",") + source->clip->name;
        return names;
    }
    // Unlocks the floor before recording its result. The default score of 500 is below the
    // greatScoreCutoff of 1000 in MapRatings, and a score of 1000 reaches it. Being static, it can
    // be used before Open has loaded the map.
    static void Complete(int district, int tower, int floor, int score = 500) {
        LevelProgressionData::Unlock(0, district, tower, floor);
        LevelProgressionData::SetFloorCompletionData(
            0, district, tower, floor, LevelProgressionData::FloorCompletionData(60000, score, false, false, 0));
    }
    // Five floors in all: the Lighthouse's 0 to 3, then the Warehouse's 0. In these tests that is
    // enough to open the endless tower, although the Warehouse's floor 1 is still undone.
    void CompleteFirstTwentyMinutes() {
        for (int floor = 0; floor < 4; ++floor) Complete(0, 0, floor);
        Complete(0, 1, 0);
    }

    std::unique_ptr<eng::Sim> sim;
    LevelManager* levels = nullptr;
    FrontendMapCameraController* camera = nullptr;
    MapPressCounter* counter = nullptr;
    MapPressCounter* analytics = nullptr;
};

// The latest level is floor 1 of tower (0, 0) in all four rows; what varies is whether it was
// endless, whether that tower was visited and how far the campaign is open. An endless latest
// level decides the tower by itself. Otherwise the visited floor is reopened, and without one the
// map falls back on the next floor to complete, which moves to the Docks once they are open.
TEST(FrontendWorldMap, OpensOnTheLatestTowerOrElseTheNextToComplete) {
    struct Row {
        const char* name;
        bool endless;
        int visited;         // in the latest level's tower (0, 0); -1 never
        bool docksUnlocked;  // the second district's first floor
        const char* tower;   // highlighted
        int floor;           // selected on its wireframe tower
        const char* scene;   // the fight button's
    };
    // The third row shows that the latest level's floor is not what gets selected: it was floor 1,
    // but with no visit recorded the wireframe tower stands at 0. The endless scene is
    // EndlessStreet, the TowerName in the asset, and not the object's name.
    const Row rows[] = {
        {"endless latest", true, -1, false, "Tower_Endless", 0, "EndlessStreet"},
        {"visited floor 1", false, 1, false, "Tower_Lighthouse", 1, "Lighthouse"},
        {"never visited, one district open", false, -1, false, "Tower_Lighthouse", 0, "Lighthouse"},
        {"never visited, both open", false, -1, true, "Tower_Dock", 0, "Dock"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapRig r;
        LevelProgressionData::Unlock(0, 0, 0, 1);
        if (row.docksUnlocked) LevelProgressionData::Unlock(0, 1, 0, 0);
        r.levels->SetLatestLevelData(0, 0, 1, row.endless);
        if (row.visited >= 0) r.levels->SetLastVisitedFloorForTower(0, 0, row.visited);
        r.Open();
        EXPECT_EQ(r.HighlightedTower(), row.tower);
        const std::string wire = std::string(row.tower).substr(6);
        EXPECT_EQ(r.ActiveWires(), wire);
        EXPECT_EQ(r.Wire(wire)->selectedFloor, row.floor);
        const auto* fight = r.Find("Button_FightGo")->get<qs::FrontendLoadLevel>();
        EXPECT_EQ(fight->TowerName, row.scene);
        EXPECT_EQ(fight->subLevelIndex, row.floor);
        EXPECT_EQ(fight->levelType, row.endless ? qs::LevelType::Endless : qs::LevelType::Normal);
        ASSERT_TRUE(r.levels->LastTowerVisitedLevel().has_value());
        EXPECT_EQ(r.levels->LastTowerVisitedLevel()->IsEndless, row.endless);
        EXPECT_TRUE(r.camera->IsDoneSlerping());
        EXPECT_FALSE(r.camera->slerper->bInTransition) << "the opening flight has ended";
    }
}

// The press is checked in two parts. Sound, report, finger, highlight, shown tower and level are
// expected straight after the message, before the sim takes a step; the camera's flight then runs
// over the following steps.
TEST(FrontendWorldMap, ADistrictPressFliesThereAndShowsItsLatestTower) {
    MapRig r;
    // Finishing the Dock's floors 0 to 2 and opening the Crane's floor 0 makes the Crane the
    // district's next tower. With a Dock floor still to play, the answer would be no different
    // from the district's first tower.
    for (int floor = 0; floor < 3; ++floor) MapRig::Complete(1, 0, floor);
    LevelProgressionData::Unlock(0, 1, 1, 0);
    r.OpenOnLighthouse();
    ASSERT_EQ(r.HighlightedTower(), "Tower_Lighthouse");
    const int highlights = r.counter->highlights;
    r.sim->world().send_message(r.Find("District_Docks"), "OnClick");
    EXPECT_EQ(r.Sounds(), "District");
    EXPECT_EQ(r.analytics->presses, 1);
    // Home is at (1, 0, 1) within a district at x = 20, so the finger is expected at (21, 0, 1),
    // and at once, not when the camera arrives.
    EXPECT_EQ(r.Find("Finger")->position(), r.Find("District_Docks/Home")->position());
    EXPECT_EQ(r.HighlightedTower(), "Tower_Crane") << "the district's next floor to play is the Crane's";
    EXPECT_EQ(r.camera->currentDistrictHighlight.get(), r.Find("District_Docks"));
    EXPECT_EQ(r.ActiveWires(), "Crane");
    EXPECT_EQ(r.Wire("Crane")->selectedFloor, 0);
    EXPECT_EQ(r.counter->highlights, highlights + 1);
    EXPECT_EQ(r.camera->GetCurrentLevel(), Level::District);
    // The flight takes the zoom time, then calls back once.
    r.sim->steps(63);
    EXPECT_TRUE(r.camera->slerper->bInTransition);
    r.sim->step();
    EXPECT_FALSE(r.camera->slerper->bInTransition);
    EXPECT_FALSE(bool(r.camera->slerper->onFinish));
}

// A press within the highlighted district changes the tower without a flight. A tower in another
// campaign district is ignored even when it is unlocked. The Endless tower lies outside the
// highlighted district as well, but can be reached, by a flight, once the first twenty minutes are
// completed.
TEST(FrontendWorldMap, TowerPressesSwitchWithinTheHighlightedDistrictOnly) {
    struct Row {
        const char* press;
        bool twentyMinutes;
        const char* tower;  // highlighted afterwards
        int events;         // "TowerHighlightChanged" sent
        bool flies;
    };
    const Row rows[] = {
        {"District_Harbour/Tower_Warehouse", false, "Tower_Warehouse", 1, false},
        {"District_Docks/Tower_Dock", false, "Tower_Lighthouse", 0, false},
        {"District_Endless/Tower_Endless", false, "Tower_Lighthouse", 0, false},
        {"District_Endless/Tower_Endless", true, "Tower_Endless", 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.press) + (row.twentyMinutes ? " after twenty minutes" : ""));
        MapRig r;
        // Opens a floor in both campaign towers that the rows press, so the Dock's refusal is due
        // to its district and not to a locked tower.
        LevelProgressionData::Unlock(0, 0, 1, 0);
        LevelProgressionData::Unlock(0, 1, 0, 0);
        if (row.twentyMinutes) r.CompleteFirstTwentyMinutes();
        r.OpenOnLighthouse();
        ASSERT_EQ(r.HighlightedTower(), "Tower_Lighthouse");
        const int highlights = r.counter->highlights;
        const eng::Vec3 finger = r.Find("Finger")->position();
        r.sim->world().send_message(r.Find(row.press), "OnClick");
        EXPECT_EQ(r.HighlightedTower(), row.tower);
        EXPECT_EQ(r.counter->highlights, highlights + row.events);
        EXPECT_EQ(r.camera->slerper->bInTransition, row.flies);
        EXPECT_EQ(r.Find("Finger")->position() != finger, row.flies);
        EXPECT_EQ(r.Sounds(), row.flies ? "Building" : "");
        EXPECT_EQ(r.analytics->presses, 0) << "only district zooms report";
    }
}

// The endless zoom splits its work: the panel, the friends' loading, the level and the shown model
// change at the press, while the floor is selected when the camera arrives, 64 steps later.
TEST(FrontendWorldMap, TheEndlessZoomHidesFriendsStopsTheirLoadingAndShowsTheTowerOnArrival) {
    MapRig r;
    r.CompleteFirstTwentyMinutes();
    qs::FriendTrackerProxy* friends = qs::FriendTrackerProxy::Instance();
    ASSERT_NE(friends, nullptr);
    r.Open();
    EXPECT_TRUE(friends->IsBackgroundLoading()) << "the map starts friends' loading when enabled";
    r.Find("FriendsPanel")->set_active(true);
    r.sim->world().send_message(r.Find("District_Endless/Tower_Endless"), "OnClick");
    EXPECT_FALSE(r.Find("FriendsPanel")->active_self());
    EXPECT_FALSE(friends->IsBackgroundLoading());
    EXPECT_EQ(r.camera->GetCurrentLevel(), Level::Endless);
    EXPECT_TRUE(r.camera->IsEndlessHighlighted());
    EXPECT_EQ(r.ActiveWires(), "Endless");
    EXPECT_EQ(r.Wire("Endless")->selectedFloor, -1) << "set up only when the flight ends";
    r.sim->steps(64);
    EXPECT_EQ(r.Wire("Endless")->selectedFloor, 0);
    // Leaving the map hides the panel and stops the loading too.
    r.Find("FriendsPanel")->set_active(true);
    // The zoom already hid the panel and stopped the loading, so both are put back; otherwise the
    // checks after disabling the camera would pass with nothing done.
    friends->StartBackgroundLoading();
    r.camera->set_enabled(false);
    EXPECT_FALSE(r.Find("FriendsPanel")->active_self());
    EXPECT_FALSE(friends->IsBackgroundLoading());
}

// Two conditions refuse a zoom: a base slerp started through DoSlerpTo, and a zoom transition
// already under way. A refused zoom is not queued, so neither its effects nor its callback come
// later.
TEST(FrontendWorldMap, ZoomsWaitForTheBaseSlerpAndATransitionDropsTheNextOne) {
    MapRig r;
    r.OpenOnLighthouse();
    eng::Object* finger = r.Find("Finger");
    const eng::Vec3 before = finger->position();
    r.camera->slerper->DoSlerpTo(eng::Vec3{0, 30, 0}, 0.5f, nullptr);
    int first = 0, second = 0;
    // This zoom and the one after the wait raise the same counter. Ending at 1 means that just one
    // of them called back, so the refused zoom was not held and run once the slerp ended.
    r.camera->ZoomIn(r.Find("District_Docks/Target"), nullptr, r.Find("District_Docks/Home"), Level::District,
                     [&] { ++first; });
    EXPECT_EQ(r.Sounds(), "");
    EXPECT_EQ(finger->position(), before);
    EXPECT_EQ(r.analytics->presses, 0);
    r.sim->steps(40);  // the base slerp has ended
    ASSERT_TRUE(r.camera->IsDoneSlerping());
    r.camera->ZoomIn(r.Find("District_Docks/Target"), nullptr, r.Find("District_Docks/Home"), Level::District,
                     [&] { ++first; });
    r.camera->ZoomIn(r.Find("District_Harbour/Target"), nullptr, r.Find("District_Harbour/Home"), Level::District,
                     [&] { ++second; });
    // These steps cover two flights of 64, so a second zoom that had been queued would have
    // finished and raised its counter by now.
    r.sim->steps(128);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a zoom asked during a transition never calls back";
}

TEST(FrontendWorldMap, SelectingATowerShowsOnlyItsModelFromTheRootPose) {
    MapRig r;
    r.Open();
    eng::Object* towerCamera = r.Find("TowerCamera");
    // Moves the camera off its root pose first; otherwise SelectTower could leave it alone and the
    // test would still pass. The expected pose, (0, 1, -3) turned by (10, 0, 0), is
    // cameraRootTranslation and cameraRootRotation from MapScene.
    towerCamera->set_position({5, 5, 5});
    towerCamera->set_euler({0, 90, 0});
    r.sim->world().find("WorldMap")->get<qs::FrontendMapWireframeDisplayController>()->SelectTower(r.Wire("Crane"));
    EXPECT_EQ(r.ActiveWires(), "Crane");
    EXPECT_LT((towerCamera->position() - eng::Vec3{0, 1, -3}).length(), 1e-5f);
    EXPECT_LT((towerCamera->euler() - eng::Vec3{10, 0, 0}).length(), 1e-3f);
}

// District 0 with tower 0 fits both the Endless tower and the Lighthouse, and MapScene puts the
// endless one first, so a lookup that took the first match by index would return the wrong object.
// The endless tower has to be asked for through GetEndlessTowerInfo.
TEST(FrontendWorldMap, LookupsSkipTheEndlessTowerAndUnknownDistricts) {
    MapRig r;
    r.Open();
    auto* map = r.sim->world().find("WorldMap")->get<qs::FrontendWorldMapManager>();
    EXPECT_EQ(map->GetLatestTowerInfo(0, -1), r.Tower("District_Harbour", "Lighthouse"));
    EXPECT_EQ(map->GetLatestTowerInfo(1, 1), r.Tower("District_Docks", "Crane"));
    EXPECT_EQ(map->GetLatestTowerInfo(1, 2), nullptr);
    EXPECT_EQ(map->GetEndlessTowerInfo(), r.Tower("District_Endless", "Endless"));
    EXPECT_EQ(map->GetLatestDistrictInfo(-1), nullptr);
    EXPECT_EQ(map->GetLatestDistrictInfo(0), r.Find("District_Harbour")->get<qs::FrontendMapDistrictInfo>());
    EXPECT_EQ(map->GetLatestDistrictInfo(1), r.Find("District_Docks")->get<qs::FrontendMapDistrictInfo>());
}

// The same objects are read before and after progress and highlights change, without loading the
// map again, so the properties must follow the current state and not what held when the map
// opened.
TEST(FrontendWorldMap, PropertiesFollowProgressAndHighlights) {
    MapRig r;
    MapRig::Complete(1, 0, 0, 1000);  // three score stars and the time star
    r.levels->LevelTime().ResetTimer();
    // Set to false first, so that the true expected after opening shows the map's own doing.
    r.levels->SetPauseTimeinLevel(false);
    r.OpenOnLighthouse();
    EXPECT_TRUE(r.levels->PauseTimeinLevel()) << "the map pauses the floor timer after its load";
    FrontendMapTowerInfo* dock = r.Tower("District_Docks", "Dock");
    FrontendMapTowerInfo* crane = r.Tower("District_Docks", "Crane");
    FrontendMapTowerInfo* lighthouse = r.Tower("District_Harbour", "Lighthouse");
    FrontendMapTowerInfo* endless = r.Tower("District_Endless", "Endless");
    // A floor is worth five stars here: the Dock's three floors make 15 and the Lighthouse's four
    // make 20. The one finished Dock floor brings four of them.
    EXPECT_EQ(dock->StarTotalString(), "4/15");
    EXPECT_EQ(lighthouse->StarTotalString(), "0/20");
    EXPECT_TRUE(dock->HasPlayableLevels());
    EXPECT_FALSE(crane->HasPlayableLevels());
    EXPECT_TRUE(lighthouse->reference_GameModeUnlocked());
    EXPECT_FALSE(endless->reference_GameModeUnlocked());
    EXPECT_TRUE(lighthouse->IsHighlightedTower());
    EXPECT_TRUE(lighthouse->IsInHighlightedDistrict());
    EXPECT_FALSE(dock->IsInHighlightedDistrict());
    EXPECT_FALSE(r.camera->IsEndlessHighlighted());
    r.CompleteFirstTwentyMinutes();
    EXPECT_TRUE(endless->reference_GameModeUnlocked());
    r.sim->world().send_message(r.Find("District_Docks"), "OnClick");
    EXPECT_FALSE(lighthouse->IsHighlightedTower());
    EXPECT_TRUE(dock->IsHighlightedTower()) << "all its open floors done, the Dock's last is the district's latest";
    EXPECT_TRUE(crane->IsInHighlightedDistrict());
    // The map machine reads them by name.
    EXPECT_EQ(dock->get_property("StarTotalString").as_string(), "4/15");
    // The press on the Docks has just started a flight, yet this is expected to be true:
    // IsDoneSlerping speaks of the base slerp, while a zoom's flight shows in the slerper's
    // bInTransition.
    EXPECT_TRUE(r.camera->get_property("IsDoneSlerping").as_bool());
}

}  // namespace
