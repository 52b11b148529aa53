// The dressed player through the executable: the title screen's element managers report their
// databases, and the first floor's player wears the default vest while the pistol's bundles load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(DressedPlayerRun, TheFirstFloorsPlayerIsDressedFromTheTitleScreensManagers) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-dressed");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "dressed_player.qs");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
