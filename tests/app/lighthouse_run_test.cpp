// The Lighthouse played on through the executable: the first floor's run, then on the same folder
// the tutorial floor through its lessons and star panels, the boss floor through its section change
// and boss wave, its intro and outro told apart under one tag, and the fourth floor's plain fight. Both
// strict runs (any error line fails them) get through cleanly, and what they save reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// The lines must come in this order, from `at` on; returns where the last was found.
size_t ExpectLighthouseLinesInOrder(const std::string& output, std::initializer_list<const char*> lines,
                                    size_t at = 0) {
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const size_t found = output.find(line, at);
        EXPECT_NE(found, std::string::npos) << output;
        if (found == std::string::npos) return at;
        at = found;
    }
    return at;
}

TEST(LighthouseRun, TheTutorialAndFourthFloorsFollowTheFirstOnItsFolder) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-lighthouse");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "first_floor.qs");
    ASSERT_EQ(first.code, 0) << first.output;
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "lighthouse.qs");
    std::map<std::string, std::string> stored;
    {
        eng::SqlitePrefs prefs(dir / "data");
        for (const char* key : {"LevelProgressionData", "TutorialState", "LevelDataUpgraded", "CustomisationState"})
            stored[key] = prefs.get_string(key);
    }
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    // The tutorial floor leaves through its outro panel; the fourth floor's last kill goes
    // straight on to the loading scene, no panel waiting.
    const size_t fourth =
        ExpectLighthouseLinesInOrder(r.output, {"scene \"Lighthouse_Floor2\" loaded",
                                                "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded",
                                                "scene \"Lighthouse_Floor4\" loaded"});
    ExpectLighthouseLinesInOrder(r.output,
                                 {"[QS-DIAG-LVL] Level.LastFlowComplete called", "[QS-DIAG] LevelComplete called from:",
                                  "scene \"LoadingMap\" loaded", "scene \"MainMenu\" loaded"},
                                 fourth);

    // The boss floor's two cinematics share the intro tag; each end of the floor plays its own.
    ExpectLighthouseLinesInOrder(
        r.output,
        {"scene \"Lighthouse_Floor3\" loaded", "[QS-DIAG-FIND] tag=IntroCinematic tagged=2 picked=Cinematic_Intro",
         "[QS-DIAG-FIND] tag=OutroCinematic tagged=0 picked=Cinematic_Outro",
         "[QS-DIAG] LevelComplete called from:", "scene \"Lighthouse_Floor4\" loaded"});

    const std::string& tutorial = stored["TutorialState"];
    EXPECT_NE(tutorial.find("|Stage|Tutorial_TapRight|Completed|True|Index|0|"), std::string::npos) << tutorial;
    EXPECT_NE(tutorial.find("|Stage|Tutorial_SwipeRight|Completed|True|Index|1|"), std::string::npos) << tutorial;

    // The saved tree, read back as the next start would: the Lighthouse's four floors are
    // completed, and with the Warehouse's first still to win the opening is not.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    for (const auto& [key, value] : stored) sim.prefs().set_string(key, value);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    for (int floor : {0, 1, 2, 3}) {
        SCOPED_TRACE(floor);
        EXPECT_TRUE(qs::LevelProgressionData::IsFloorCompleted(0, 0, 0, floor)) << stored["LevelProgressionData"];
    }
    EXPECT_FALSE(qs::LevelProgressionData::IsFirstTwentyMinutesCompleted()) << stored["LevelProgressionData"];
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
