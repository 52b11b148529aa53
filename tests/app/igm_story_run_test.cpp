// The story greeting through the executable: a fresh install's main menu shows the first story
// message, and the node state the run leaves keeps the next run's menu from showing it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(IGMStoryRun, TheFirstStoryMessageShowsOnceOnAFreshInstall) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-igm-story");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "igm_story.qs");
    const std::string state = qs_app_test::StoredText(dir / "data", "IGMState");
    const std::string upgraded = qs_app_test::StoredText(dir / "data", "IGMStateUpgraded");
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "igm_story_return.qs");
    const std::string stateAgain = qs_app_test::StoredText(dir / "data", "IGMState");
    fs::remove_all(dir);

    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    // The tattoo offer's graph counts each showing of the character screen beside it.
    EXPECT_EQ(state, R"({"MainMenuVisit":1,"Story001":1})");
    EXPECT_EQ(upgraded, "True");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    EXPECT_EQ(stateAgain, R"({"MainMenuVisit":2,"Story001":1})") << "the greeting is not counted again";
}

}  // namespace
