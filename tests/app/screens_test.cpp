// Every shipped screen opens cleanly: one simulation per scene on the shipped content, each screen
// reached as the game reaches it (the router's jump button after a scene change, the character
// screen's buttons, the map's presses), run for a second, with no unclaimed error line and no
// problem in any state machine's graph.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_progression_data.hpp"

namespace {

using Screen = qs::FrontendMenuBridge::StartingScreen;

// At the 1/64 s frames the other shipped-content runs count in, 60 frames come to 60/64, about
// 0.94 s.
constexpr int kScreenFrames = 60;

// The caller owns the engine, so a test that takes one sim keeps its world, its log and the
// objects it creates across the scenes it loads, until the test ends.
std::unique_ptr<eng::Sim> ScreensShippedSim() {
    register_game_types();
    return std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
}

// Runs the screen for its frames, then names every unclaimed error line and every graph problem
// of every machine in the scene, inactive objects' included.
void ScreensRunAndCheck(eng::Sim& sim) {
    sim.steps(kScreenFrames);
    // These are EXPECTs, so a screen with errors still gets its graphs checked and the caller goes
    // on to its next row.
    EXPECT_THAT(sim.unclaimed_errors(), ::testing::IsEmpty());
    std::vector<std::string> problems;
    for (const eng::fsm::Fsm* machine : sim.world().find_all<eng::fsm::Fsm>(true))
        for (const eng::fsm::GraphProblem& p : machine->check())
            problems.push_back(machine->object().path() + " \"" + machine->name + "\"" + p.pointer + ": " + p.message);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    // Emptying the log keeps one screen's lines out of the next screen's check. Anything logged
    // after this point, such as while the next scene loads, counts towards the next call.
    sim.clear_log();
}

// The lookup includes inactive objects, and a path that finds nothing gives the same false as an
// object that is switched off itself or sits under a switched-off parent.
bool ScreensActive(eng::Sim& sim, const std::string& path) {
    const eng::Object* o = sim.world().find(path, true);
    return o && o->active_in_hierarchy();
}

// Looks through the recorded history rather than the current state, so an event still counts after
// the machine has moved on. Received events are matched as "event:" plus the name, and one machine
// on the object having it is enough.
bool ScreensMachineGot(eng::Sim& sim, const std::string& path, const std::string& event) {
    eng::Object* o = sim.world().find(path, true);
    if (!o) return false;
    for (const eng::fsm::Fsm* machine : eng::fsm::Fsm::all_on(o)) {
        const std::vector<std::string>& h = machine->history();
        if (std::find(h.begin(), h.end(), "event:" + event) != h.end()) return true;
    }
    return false;
}

// A missing highlight becomes readable text, so the comparison fails with a message instead of
// following a null pointer.
std::string ScreensPathOf(const eng::Object* o) { return o ? o->path() : "<none>"; }

// A won floor with one star that also unlocks a tower, so the screens get filled fields, in
// contrast to the default-built card.
qs::FrontendReportCard ScreensSuccessCard() {
    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    card.score = 551;
    card.scoreStarCount = 1;
    card.starCount = 1;
    card.levelTime = std::chrono::seconds(75);
    card.isNewTowerUnlocked = true;
    card.whichDistrictUnlocked = 0;
    card.whichTowerUnlocked = 0;
    return card;
}

TEST(Screens, EachMainMenuScreenOpensThroughTheRoutersJumpButtonWithEitherCard) {
    struct Row {
        Screen screen;
        const char* panel;
    };
    const Row rows[] = {
        {Screen::Reward, "Panel_FloorComplete"},
        {Screen::Failure, "Panel_Failure"},
        {Screen::FailureTimeout, "Panel_FailureTimeout"},
        {Screen::Character, "Panel_Character"},
        {Screen::Perks, "Panel_Supplies"},
    };
    struct Card {
        const char* name;
        qs::FrontendReportCard card;
    };
    // The cards are crossed with the five screens, ten loads in all, so a screen also has to cope
    // with a card that does not fit it, such as the failure panel with a success card.
    const Card cards[] = {{"default card", qs::FrontendReportCard()}, {"success card", ScreensSuccessCard()}};

    std::unique_ptr<eng::Sim> sim = ScreensShippedSim();
    // One router serves all ten loads: it is made before the first scene, and the same pointer is
    // read after each load, so its object must outlive scene changes.
    auto* router =
        sim->world().create_object(std::string(qs::FrontendMenuBridge::ObjectName))->add<qs::FrontendMenuBridge>();
    ASSERT_NE(router, nullptr);
    for (const Card& card : cards) {
        for (const Row& row : rows) {
            const std::string button(qs::FrontendMenuBridge::JumpButton(row.screen));
            SCOPED_TRACE(button + " with the " + card.name);
            // The card, the wanted screen and the signal are set before the load, because the
            // router acts on them in the frame stepped after the menu scene comes up.
            router->floorReport = card.card;
            router->whichSignal = row.screen;
            router->signalSent = true;
            ASSERT_TRUE(sim->load_scene_now("MainMenu"));
            sim->step();
            EXPECT_FALSE(router->transitionOnUpdate) << "the router found its button";
            // The event carries the button's name without its "Button_" prefix, so the first seven
            // characters are cut off before the history is searched.
            EXPECT_TRUE(ScreensMachineGot(*sim, "UI Root/MenuScreens", button.substr(std::string("Button_").size())));
            ScreensRunAndCheck(*sim);
            EXPECT_TRUE(ScreensActive(*sim, std::string("UI Root/MenuScreens/") + row.panel));
        }
    }
}

TEST(Screens, EachCharacterScreenButtonOpensItsScreen) {
    struct Row {
        const char* button;
        const char* panel;  // null: the button loads the scene below
        const char* scene;
    };
    const Row rows[] = {
        {"Button_Map", nullptr, "MapScreen"},
        {"UI Root/Options/Button_Options", "UI Root/Options/Panel_Options", "MainMenu"},
        {"Button_SlotMachine", "UI Root/MenuScreens/Panel_SlotMachine", "MainMenu"},
        {"Button_Challenges", "UI Root/MenuScreens/Panel_ChallengeList", "MainMenu"},
    };
    std::unique_ptr<eng::Sim> sim = ScreensShippedSim();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Reloading for each row brings the menu back to the character panel, whatever the
        // previous button opened or loaded.
        ASSERT_TRUE(sim->load_scene_now("MainMenu"));
        sim->steps(4);
        ASSERT_TRUE(ScreensActive(*sim, "UI Root/MenuScreens/Panel_Character"));
        // The panel must be closed before the press, or finding it open afterwards would prove
        // nothing.
        if (row.panel) {
            EXPECT_FALSE(ScreensActive(*sim, row.panel));
        }
        eng::Object* button = sim->world().find(row.button);
        ASSERT_NE(button, nullptr);
        sim->world().send_message(button, "OnClick");
        ScreensRunAndCheck(*sim);
        EXPECT_EQ(sim->engine().active_scene(), row.scene);
        if (row.panel) {
            EXPECT_TRUE(ScreensActive(*sim, row.panel));
        }
    }
}

TEST(Screens, EveryMapPressPastTheOpeningHighlightsItsDistrictAndTower) {
    std::unique_ptr<eng::Sim> sim = ScreensShippedSim();
    ASSERT_TRUE(sim->load_scene_now("MainMenu"));
    // Entries are {tower, floor} in district 0: four floors of tower 0, then the first floor of
    // tower 1.
    sim->step();
    // The opening's five floors won, so that the endless tower answers its press too.
    const int opening[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}};
    for (const auto& [tower, floor] : opening) {
        qs::LevelProgressionData::Unlock(0, 0, tower, floor);
        ASSERT_TRUE(qs::LevelProgressionData::SetFloorCompletionData(
            0, 0, tower, floor, qs::LevelProgressionData::FloorCompletionData(60000, 1000, true, false, 1)));
    }
    ASSERT_TRUE(qs::LevelProgressionData::IsFirstTwentyMinutesCompleted());
    // The map is loaded only after the wins are stored, so it comes up with the opening already
    // completed.
    ASSERT_TRUE(sim->load_scene_now("MapScreen"));
    eng::Object* cameraObject = sim->world().find("MapCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->get<qs::FrontendMapCameraController>();
    ASSERT_NE(camera, nullptr);
    ScreensRunAndCheck(*sim);

    // The endless district has no press of its own: its tower's press zooms to it.
    struct Row {
        const char* press;
        const char* district;  // the highlights the press leaves
        const char* tower;
    };
    // The presses share one loaded map, so order matters: each row starts from the highlights the
    // last one left. Lighthouse sits between two rows that expect Warehouse, so the tower
    // highlight has to move both ways, and the last row sets the tower the fight button is checked
    // for.
    const Row rows[] = {
        {"District_Endless/Tower_Endless", "District_Endless", "District_Endless/Tower_Endless"},
        {"District_Endless", "District_Endless", "District_Endless/Tower_Endless"},
        {"District_Harbour", "District_Harbour", "District_Harbour/Tower_Warehouse"},
        {"District_Harbour/Tower_Lighthouse", "District_Harbour", "District_Harbour/Tower_Lighthouse"},
        {"District_Harbour/Tower_Warehouse", "District_Harbour", "District_Harbour/Tower_Warehouse"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.press);
        // A press is sent only once the camera has come to rest from the previous one; 4 * 64
        // frames allow it four seconds.
        ASSERT_TRUE(sim->step_until([&] { return camera->IsDoneSlerping(); }, 4 * 64));
        eng::Object* pressed = sim->world().find(row.press);
        ASSERT_NE(pressed, nullptr);
        sim->world().send_message(pressed, "OnClick");
        ScreensRunAndCheck(*sim);
        EXPECT_EQ(ScreensPathOf(camera->currentDistrictHighlight.get()), row.district);
        EXPECT_EQ(ScreensPathOf(camera->currentTowerHighlight.get()), row.tower);
    }
    const eng::Object* fight = sim->world().find("Button_FightGo");
    ASSERT_NE(fight, nullptr);
    // The fight button must follow the last press, and it holds the tower's name without the
    // "Tower_" prefix.
    EXPECT_EQ(fight->get<qs::FrontendLoadLevel>()->TowerName, "Warehouse");
}

TEST(Screens, TheArcadeMenusEndlessCompleteScreenOpensOnAFourBagCard) {
    std::unique_ptr<eng::Sim> sim = ScreensShippedSim();
    // The scene is loaded twice: first so the bags can be looked up in the catalogue, then again
    // after the request, so that the menu opens with the card waiting.
    ASSERT_TRUE(sim->load_scene_now("ArcadeMode"));
    auto* router =
        sim->world().create_object(std::string(qs::FrontendMenuBridge::ObjectName))->add<qs::FrontendMenuBridge>();
    qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
    ASSERT_TRUE(router && catalogue);
    qs::FrontendEndlessReportCard card;
    for (const char* slot : {"Bonus_Gold01", "Bonus_XP01", "Bonus_Cash01", "Multiplier_Cash"}) {
        // Declared inside the loop so that it starts null for each slot; a failed lookup cannot
        // pass on the bag found before it.
        std::shared_ptr<qs::catalogue::ConsumableType> bag;
        catalogue->FindConsumableTypeBySlot(slot, bag);
        ASSERT_NE(bag, nullptr) << slot;
        card.BonusBags.push_back(bag);
    }
    // The count is a field of its own beside the list, so it has to be kept equal to the four bags
    // pushed above.
    card.BonusBagsCount = 4;
    card.WaveReached = 7;
    card.Status = qs::FrontendEndlessReportCard::EndlessStatus::Quit;
    card.Collected = false;
    router->RequestEndlessCompleteScreen(card);
    ASSERT_TRUE(sim->load_scene_now("ArcadeMode"));
    sim->step();
    // In this scene the jump event goes to the machine on "UI Root" itself, not to "UI
    // Root/MenuScreens" as in the main menu.
    EXPECT_TRUE(ScreensMachineGot(*sim, "UI Root", "JumpToEndlessComplete"));
    ScreensRunAndCheck(*sim);
    EXPECT_TRUE(ScreensActive(*sim, "UI Root/Panel_EndlessComplete"));
}

}  // namespace
