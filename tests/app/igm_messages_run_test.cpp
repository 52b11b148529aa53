// The legacy messages through the executable: a fresh install's gear page shows the mentor's
// welcome and its follow-up, and the saved text the run leaves keeps the next run from showing
// the welcome again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(IGMMessagesRun, TheGearWelcomeShowsOnceAndTheNextRunRemembersIt) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-igm-messages");
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "igm_messages.qs");
    const std::string saved = qs_app_test::StoredText(dir / "data", "IGM_SaveStr");
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "igm_messages_return.qs");
    const std::string savedAgain = qs_app_test::StoredText(dir / "data", "IGM_SaveStr");
    fs::remove_all(dir);

    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    EXPECT_EQ(saved,
              "Version:4~IGMFloorComplete|IGMGift|ExtraID|D1T1F1True|Frequency|0|FiresOnce|False|Downtime|-1|"
              "FloorsOfTrue|0|TriggerPoint|FloorComplete~IGMAlwaysPass|IGMChainAction|ExtraID||Frequency|0|"
              "FiresOnce|True|Downtime|0|FloorsOfTrue|0|TriggerPoint|GearsMenuEntry~IGMAlwaysPass|IGMInform|"
              "ExtraID||Frequency|0|FiresOnce|False|Downtime|-1|FloorsOfTrue|0|TriggerPoint|PowerSkillPurchase");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    EXPECT_EQ(savedAgain, saved);
}

}  // namespace
