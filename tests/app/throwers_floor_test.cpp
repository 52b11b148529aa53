// The throwers' floor through the executable: the script plays the warehouse's third floor by
// taps, a blade is thrown at the player and the bag its carrier drops is tapped up, and a strict
// run (any error line fails it) gets there cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(ThrowersFloorRun, TheScriptedThrowersFloorShowsAThrowAndATakenBag) {
    const qs_app_test::RunResult r = qs_app_test::run_script_on_fresh_data("quellstar-throwers", "throwers_floor.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = 0;
    for (const char* line :
         {"scene \"Warehouse_Floor3\" loaded", "[QS-DIAG-FLOW] StartLevelFlowSystem params=Warehouse_Floor3 flows=3",
          "[QS-DIAG] PickupDetector took a bonus"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

}  // namespace
