// The boss floor through the executable: loaded straight from the script, it opens on its intro
// cinematic, and a strict run (any error line fails it) gets there cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(BossFloorRun, TheScriptedBossFloorOpensOnItsIntroCinematic) {
    const qs_app_test::RunResult r = qs_app_test::run_script_on_fresh_data("quellstar-boss", "boss_floor.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = 0;
    for (const char* line :
         {"scene \"Lighthouse_Floor3\" loaded", "[QS-DIAG-FIND] tag=IntroCinematic tagged=2 picked=Cinematic_Intro",
          "[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for Cinematic_Intro",
          "[QS-DIAG-CIN] PlayCinematicShot.Start on Cinematic_Intro"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

}  // namespace
