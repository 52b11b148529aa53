// The tutorial floor through the executable: a strict scripted run (any error line fails it)
// answers both floor lessons, the tap on the right and the swipe to the right, then uses the gun,
// whose first use marks an enemy; the saved tutorial state marks both lessons done and the
// weapon-mode lesson fired.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(TutorialFloorRun, TheScriptedLessonsAreAnsweredTheGunTaughtAndAllSaved) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-tutorial");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "tutorial_floor.qs");
    std::string saved;
    {
        eng::SqlitePrefs prefs(dir / "data");
        saved = prefs.get_string("TutorialState");
    }
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene \"Lighthouse_Floor2\" loaded"), std::string::npos) << r.output;
    EXPECT_NE(saved.find("|Stage|Tutorial_TapRight|Completed|True|Index|0|"), std::string::npos) << saved;
    EXPECT_NE(saved.find("|Stage|Tutorial_SwipeRight|Completed|True|Index|1|"), std::string::npos) << saved;
    EXPECT_NE(saved.find("|WeaponModeTutorialFired|True"), std::string::npos) << saved;
}

}  // namespace
