// The weapons page through the executable: it opens on the equipped weapon's items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

// Seeds a data folder with 3,000 coins, no gold and an owned shotgun, then plays the page's script
// on it through the executable. The folder is deleted before the run is judged by its exit code
// and its output.
TEST(WeaponsGridRun, ThePageOpensOnTheEquippedWeaponsItems) {
    const std::filesystem::path dir = qs_app_test::fresh_test_dir("quellstar-weapons-grid");
    {
        qs_app_test::DataSeed seed;
        seed.SetMoney(3000, 0);
        ASSERT_TRUE(seed.OwnWeapon("SHOTGUN", 0, 3, true));
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult run = qs_app_test::run_script(dir / "data", "weapons_grid.qs");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace
