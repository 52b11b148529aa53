// The barricade floor through the executable: a strict scripted run (any error line fails it)
// wins the floor by taps, through the crates' intro and outro, and the brute it met is kept as
// introduced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(BarricadeFloorRun, TheScriptedBarricadeFloorIsWonByTapsThroughTheCrates) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-barricade");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "barricade_floor.qs");
    std::string introduced;
    {
        eng::SqlitePrefs prefs(dir / "data");
        introduced = prefs.get_string("EnemyIntroState");
    }
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    size_t at = 0;
    for (const char* line :
         {"scene \"Warehouse_Floor2\" loaded", "[QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeIntro(Clone)",
          "[QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeOutro(Clone)",
          "[QS-DIAG-LVL] Level.LastFlowComplete called",
          "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
    EXPECT_NE(introduced.find("|EnemySeen|Brute (EnemyParameters)"), std::string::npos) << introduced;
}

}  // namespace
