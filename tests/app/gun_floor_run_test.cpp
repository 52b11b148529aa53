// The gun through the executable: the script chooses the story on the title screen, fires the
// pistol at the first floor's thug by the gun button and taps, and checks the pistol is drawn in
// the hands only once the smart bomb fires; a strict run (any error line fails it) gets there
// cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

TEST(GunFloorRun, TheScriptedStoryPistolIsDrawnWhenTheTaggedThugIsShot) {
    const std::filesystem::path dir = qs_app_test::fresh_test_dir("quellstar-gun");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "gun_floor.qs");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t title = r.output.find("scene \"TitleScreen\" loaded");
    ASSERT_NE(title, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene \"Lighthouse_Floor1\" loaded", title), std::string::npos) << r.output;
}

}  // namespace
