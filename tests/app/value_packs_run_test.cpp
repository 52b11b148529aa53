// The value-pack screen through the executable, on a folder seeded with 120 gold and no coins:
// the starter pack and one gold top-up are bought, a second top-up finds the coins short, and a
// second run finds the starter pack still sold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ValuePacksRun, TheStarterPackAndOneTopUpAreBoughtAndStaySoldForTheNextRun) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-value-packs");
    {
        qs_app_test::DataSeed seed;
        seed.profile().currentGold = 120;
        seed.profile().currentCoins = 0;
        seed.profile().isSaveDirty = true;
        seed.profile().Save();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "value_packs.qs");
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "value_packs_again.qs");
    fs::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
}

}  // namespace
