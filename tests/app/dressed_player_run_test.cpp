// The dressed player through the executable: the title screen's element managers report their
// databases, and the first floor's player wears the default vest while the pistol's bundles load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

TEST(DressedPlayerRun, TheFirstFloorsPlayerIsDressedFromTheTitleScreensManagers) {
    const std::filesystem::path dir = qs_app_test::fresh_test_dir("quellstar-dressed");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "dressed_player.qs");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
