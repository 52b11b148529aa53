// The revive offer through the executable: a strict scripted run (any error line fails it) lets
// the player die on the first floor, meets the offer, is short of gold for Yes, comes back from
// the gold-failure panel and declines, and the floor fails back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(ReviveOfferRun, ADeathMeetsTheOfferWhichDeclinedFailsTheFloor) {
    const qs_app_test::RunResult r = qs_app_test::run_script_on_fresh_data("quellstar-revive", "revive_offer.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[QS-DIAG] LevelComplete called from:"), std::string::npos) << "the floor was lost";
}

}  // namespace
