// The challenge HUD through the executable: a strict scripted run on the first floor pauses and
// resumes it, kicks the first thug down, and finds the kill's challenge banner reading one of five.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ChallengeHudRun, AKillSlidesInTheBannerOfTheKillsChallenge) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-challenge-hud");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "challenge_hud.qs");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
