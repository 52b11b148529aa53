// The gun through the executable: the script chooses the story on the title screen, fires the
// pistol at the first floor's thug by the gun button and taps, and checks the pistol is drawn in
// the hands only once the smart bomb fires; a strict run (any error line fails it) gets there
// cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(GunFloorRun, TheScriptedStoryPistolIsDrawnWhenTheTaggedThugIsShot) {
    const qs_app_test::RunResult r = qs_app_test::run_script_on_fresh_data("quellstar-gun", "gun_floor.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t title = r.output.find("scene \"TitleScreen\" loaded");
    ASSERT_NE(title, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene \"Lighthouse_Floor1\" loaded", title), std::string::npos) << r.output;
}

}  // namespace
