// The weapons page through the executable: it opens on the equipped weapon's items.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(WeaponsGridRun, ThePageOpensOnTheEquippedWeaponsItems) {
    const qs_app_test::RunResult run =
        qs_app_test::run_script_on_fresh_data("quellstar-weapons-grid", "weapons_grid.qs");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace
