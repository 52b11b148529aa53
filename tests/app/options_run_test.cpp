// The options screen through the executable: its music checkbox and its version label.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(OptionsRun, TheMusicCheckboxAndTheVersionLabelWork) {
    const qs_app_test::RunResult run = qs_app_test::run_script_on_fresh_data("quellstar-options", "options.qs");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace
