// The star panels through the executable: a strict scripted run (any error line fails it) passes
// the Warehouse's first floor's intro panel, wins the floor by taps and kicks, reads the run's score
// and time on the outro panel and leaves for the main menu once that panel is dismissed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

TEST(StarFloorRun, TheScriptedFloorPassesBothStarPanelsOnItsWayToTheMainMenu) {
    const std::filesystem::path dir = qs_app_test::fresh_test_dir("quellstar-star-floor");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "star_floor.qs");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    size_t at = 0;
    for (const char* line :
         {"scene \"Warehouse_Floor1\" loaded", "[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for IntroCinematic",
          "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

}  // namespace
