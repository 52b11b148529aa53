// The boss floor through the executable: loaded straight from the script, it opens on its intro
// cinematic, and a strict run (any error line fails it) gets there cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(BossFloorRun, TheScriptedBossFloorOpensOnItsIntroCinematic) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-boss");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "boss_floor.qs");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = 0;
    for (const char* line :
         {"scene \"Lighthouse_Floor3\" loaded", "[QS-DIAG-FIND] tag=IntroCinematic tagged=1 picked=IntroCinematic",
          "[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for IntroCinematic",
          "[QS-DIAG-CIN] PlayCinematicShot.Start on IntroCinematic"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

}  // namespace
