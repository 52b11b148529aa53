// The options screen through the executable: its music checkbox and its version label.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(OptionsRun, TheMusicCheckboxAndTheVersionLabelWork) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-options");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult run = qs_app_test::run_script(dir / "data", "options.qs");
    fs::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace
