// The world map through the executable by clicks, and the map a second run finds after the first
// floor was won.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// This run is judged only by its printed output, since the executable is a separate process whose
// objects can't be inspected.
TEST(MapRun, TheMapIsOpenedSteppedFoughtFromAndLeftByClicks) {
    const qs_app_test::RunResult run = qs_app_test::run_script_on_fresh_data("quellstar-map", "map.qs");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The locked floor's fight button loaded nothing: the first load after the map is the
    // Lighthouse's first floor's road.
    size_t at = 0;
    // The search moves past each match, so the three MainMenu entries need three separate loads,
    // each in its place between the others.
    for (std::string_view scene : {"TitleScreen", "MainMenu", "MapScreen", "LoadingMap", "Lighthouse",
                                   "Lighthouse_Floor1", "MainMenu", "MapScreen", "LoadingMap", "MainMenu"}) {
        SCOPED_TRACE(scene);
        at = run.output.find("scene \"" + std::string(scene) + "\" loaded", at);
        // The check must come before the increment: npos plus one wraps to 0, and the next search
        // would start again from the top.
        ASSERT_NE(at, std::string::npos) << run.output;
        ++at;
    }
    EXPECT_EQ(run.output.find("Lighthouse_Floor2"), std::string::npos) << run.output;
}

// A missing object or label gives a text such as "<no label Label_Floor>", so a comparison fails
// with the name in its message instead of following a null pointer.
std::string MapLabelText(eng::Sim& sim, const char* name) {
    const eng::Object* o = sim.world().find(name);
    const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
    return label ? label->text() : "<no label " + std::string(name) + ">";
}

// One scroll button press and release, as a touch makes them.
void MapTapScroll(eng::Sim& sim, const char* button) {
    eng::Object* o = sim.world().find(button);
    ASSERT_NE(o, nullptr) << button;
    // Press and release each get their own step, so the button is held for one frame and the
    // release has been handled when the helper returns.
    sim.world().send_message(o, "OnPress", eng::Value(true));
    sim.step();
    sim.world().send_message(o, "OnPress", eng::Value(false));
    sim.step();
}

// The floor is won in the executable, then the saved texts are carried into a simulation in this
// process, where the map's widgets can be read directly.
TEST(MapRun, AfterTheFirstFloorIsWonTheMapOpensOnTheNextAndShowsTheWonOnesStarsAndBounty) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-map-after-first-floor");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult won = qs_app_test::run_script(dir / "data", "first_floor.qs");
    std::map<std::string, std::string> stored;
    {
        eng::SqlitePrefs prefs(dir / "data");
        for (const char* key : {"LevelProgressionData", "LastLevelPlayed", "LevelDataUpgraded", "CustomisationState",
                                "PlayerSaveData", "IntroMoviePlayed", "ChallengeState", "AchievementState"})
            stored[key] = prefs.get_string(key);
    }
    // The folder goes before the first check on the run, so a failed run leaves nothing behind.
    // The texts needed later are already copied.
    fs::remove_all(dir);
    ASSERT_EQ(won.code, 0) << won.output;

    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The saved texts go in before the start, so the game comes up on the won floor's progress and
    // not on an empty profile.
    for (const auto& [key, value] : stored) sim.prefs().set_string(key, value);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(3 * 64);
    sim.world().send_message(sim.world().find("Button_Play"), "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "MainMenu"; }, 2 * 64));
    sim.steps(10);
    sim.world().send_message(sim.world().find("Button_Map"), "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "MapScreen"; }, 64));
    sim.steps(90);

    EXPECT_EQ(MapLabelText(sim, "Label_TowerName"), "Lighthouse");
    EXPECT_EQ(MapLabelText(sim, "Label_Floor"), "Floor:2");
    const eng::Object* wire = sim.world().find("WireframeTower_Lighthouse");
    ASSERT_NE(wire, nullptr);
    const auto* tower = wire->get<qs::FrontendWireframeTower>();
    // The index counts from 0 and the label from 1, so the second floor is 1 here and "Floor:2"
    // above.
    EXPECT_EQ(tower->selectedFloor, 1);
    ASSERT_FALSE(tower->Floors.empty());
    const eng::Object* model = tower->Floors[0].floorInstance.get();
    ASSERT_NE(model, nullptr);
    eng::Renderer* renderer = model->get_in_children<eng::Renderer>(true);
    // Both halves guard the next line, which follows the renderer and takes the front of its
    // material list.
    ASSERT_TRUE(renderer && !renderer->materials().empty());
    EXPECT_EQ(renderer->materials().front()->get_color("_MainColour"), (eng::Color{0, 0, 1, 1}))
        << "the open second floor shows in the unlocked colour";

    // The won floor: the score stars of its saved score, lit in order, and its replay bounty, as
    // the run's reward screen claimed the floor's bonus.
    MapTapScroll(sim, "Button_ScrollDown");
    EXPECT_EQ(MapLabelText(sim, "Label_Floor"), "Floor:1");
    const qs::LevelProgressionData::FloorCompletionData* saved =
        qs::LevelProgressionData::GetFloorCompletionData(0, 0, 0, 0);
    ASSERT_NE(saved, nullptr);
    // The claimed bonus is what halves the bounty checked at the end, so testing it first tells a
    // save problem from a display one.
    EXPECT_TRUE(saved->BonusClaimed);
    // The star count is worked out from the saved score, not written as a fixed number, so a run
    // that scores differently still gives the right expectation.
    const int stars = qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, saved->HighScore);
    // With no stars, the loop below would pass on a panel that lights nothing.
    EXPECT_GT(stars, 0) << "the first floor's run scored " << saved->HighScore;
    // With two stars, for example, the fills expected are 1, 1 and 0; a partly filled star fails.
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(star);
        const eng::Object* sprite = sim.world().find("Panel_Tower/StarRanking/Star_" + std::to_string(star));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->get<eng::ui::Sprite>()->fill_amount(), star <= stars ? 1.0f : 0.0f);
    }
    EXPECT_EQ(MapLabelText(sim, "Label_Bounty"), "[FFFFFF]{[-]50") << "half the floor's bounty of 100";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
