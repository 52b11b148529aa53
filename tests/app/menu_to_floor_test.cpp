// The front end's road through the executable, by clicks alone: title screen, main menu, the
// latest floor by Continue, and back to the character screen by the pause menu's Quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(MenuToFloorRun, PlayContinueAndQuitLeadFromTheTitleScreenToTheFirstFloorAndBack) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-menu-to-floor");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult run = qs_app_test::run_script(dir / "data", "menu_to_floor.qs");
    fs::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The scenes load in the road's order, and the main menu twice, the second time after the
    // floor.
    size_t at = 0;
    for (std::string_view scene :
         {"TitleScreen", "MainMenu", "LoadingMap", "Lighthouse", "Lighthouse_Floor1", "MainMenu"}) {
        SCOPED_TRACE(scene);
        at = run.output.find("scene \"" + std::string(scene) + "\" loaded", at);
        ASSERT_NE(at, std::string::npos) << run.output;
        ++at;
    }
}

}  // namespace
