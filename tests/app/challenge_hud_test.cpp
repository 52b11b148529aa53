// The challenge HUD through the executable: a strict scripted run on the first floor pauses and
// resumes it, kicks the first thug down, and finds the kill's challenge banner reading one of five.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(ChallengeHudRun, AKillSlidesInTheBannerOfTheKillsChallenge) {
    const qs_app_test::RunResult r =
        qs_app_test::run_script_on_fresh_data("quellstar-challenge-hud", "challenge_hud.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
