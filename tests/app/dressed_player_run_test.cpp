// The dressed player through the executable: the title screen's element managers report their
// databases, and the first floor's player wears the default vest while the pistol's bundles load.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/app_runner.hpp"

namespace {

TEST(DressedPlayerRun, TheFirstFloorsPlayerIsDressedFromTheTitleScreensManagers) {
    const qs_app_test::RunResult r = qs_app_test::run_script_on_fresh_data("quellstar-dressed", "dressed_player.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
