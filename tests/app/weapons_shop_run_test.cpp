// The weapons page bought through by clicks in the executable: a free pistol, its sight, the
// shotgun, and a coin shortage, all found kept by a second run and in the stored profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(WeaponsShopRun, APistolItsSightAndTheShotgunAreBoughtTheUpgradeRefusedAndAllKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-weapons-shop");
    {
        qs_app_test::DataSeed seed;
        ASSERT_FALSE(seed.profile().IsWeaponOwned("PISTOL")) << "a first start owns no weapon";
        seed.SetMoney(3000, 10);
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult first = qs_app_test::run_script(dir / "data", "weapons_shop.qs");
    const qs_app_test::RunResult again =
        first.code == 0 ? qs_app_test::run_script(dir / "data", "weapons_shop_again.qs") : qs_app_test::RunResult{};
    const std::string profile = qs_app_test::StoredText(dir / "data", "CustomisationState");
    fs::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;

    const qs_app_test::StoredProfile stored(profile);
    qs::CustomisationPlayer* player = stored.player();
    ASSERT_NE(player, nullptr);
    // 3,000 less the sight's 500 and the shotgun's 2,500; the pistol was free and the gold unspent.
    EXPECT_EQ(player->GetCurrentCoins(), 0);
    EXPECT_EQ(player->GetCurrentGold(), 10);
    EXPECT_TRUE(player->IsWeaponUpgradeOwned("PISTOL", 0));
    EXPECT_TRUE(player->IsWeaponAttachmentOwned("PISTOL", 0, "PISTOL_SIGHT"));
    EXPECT_TRUE(player->IsWeaponEquipped("SHOTGUN", 0));
    EXPECT_FALSE(player->IsWeaponUpgradeOwned("SHOTGUN", 1));
}

}  // namespace
