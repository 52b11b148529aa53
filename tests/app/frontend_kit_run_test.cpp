// The main menu's kit through the executable: the wallets read a fresh profile, the options button
// opens its panel after its delay, the debug gold button's earnings are counted up to, and a
// second run on the same folder reads them at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FrontendKitRun, TheGoldEarnedInTheMainMenuIsCountedUpAndKeptForTheNextRun) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-frontend-kit");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "frontend_kit.qs");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "frontend_kit_again.qs");
    fs::remove_all(dir);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
}

}  // namespace
