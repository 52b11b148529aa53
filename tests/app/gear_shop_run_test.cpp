// The gear page through the executable, on a folder seeded with 5,000 coins and 100 gold: the
// bandana is bought for coins, the Kevlar vest for gold, and the cloth vest is worn again; the
// next start finds all of it in the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(GearShopRun, TheBandanaAndTheKevlarVestAreBoughtAndTheClothVestWornAgain) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-gear-shop");
    {
        qs_app_test::DataSeed seed;
        seed.SetMoney(5000, 100);
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "gear_shop.qs");
    const std::string profile = qs_app_test::StoredText(dir / "data", "CustomisationState");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const qs_app_test::StoredProfile stored(profile);
    qs::CustomisationPlayer* player = stored.player();
    ASSERT_NE(player, nullptr);
    using qs::GearType;
    EXPECT_TRUE(player->IsGearOwned("CAP_BANDANA", GearType::Accessories));
    EXPECT_TRUE(player->IsGearEquipped("CAP_BANDANA", GearType::Accessories));
    EXPECT_TRUE(player->IsGearOwned("VEST_KEVLAR", GearType::Clothing));
    EXPECT_FALSE(player->IsGearEquipped("VEST_KEVLAR", GearType::Clothing));
    EXPECT_TRUE(player->IsGearEquipped("VEST_CLOTH", GearType::Clothing));
    EXPECT_EQ(player->GetCurrentCoins(), 4200);
    EXPECT_EQ(player->GetCurrentGold(), 80);
}

}  // namespace
