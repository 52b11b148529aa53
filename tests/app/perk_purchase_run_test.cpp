// Perks bought through the executable's menus: an endless perk for gold and a one-shot perk for
// coins, both held by the profile the next start reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/customisation_map_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// The purchases are checked by arithmetic on a seeded wallet. The script runs against 1000 coins
// and 50 gold, and the profile read back afterwards must hold 850 and 46, so 150 coins and 4 gold
// were spent in all.
TEST(PerkPurchaseRun, AnEndlessAndAOneShotPerkAreBoughtAndKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-perks");
    {
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        seed.profile().currentCoins = 1000;
        seed.profile().currentGold = 50;
        seed.profile().AcceptWeaponLevel("PISTOL", 0, "", 5, true);
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "perk_purchases.qs");
    // The stored text is copied out before the folder goes, since everything checked from here on
    // works on this string and not on the store.
    const std::string profile = qs_app_test::StoredText(dir / "data", "CustomisationState");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const qs_app_test::StoredProfile stored(profile);
    const qs::CustomisationPlayer* player = stored.player();
    const qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
    // A fatal check, because both pointers are dereferenced below.
    ASSERT_TRUE(player && map);
    EXPECT_EQ(player->GetCurrentGold(), 46);
    EXPECT_EQ(player->GetCurrentCoins(), 850);
    // The positions have to name the perks the script buys: the second endless perk and the first
    // one-shot perk. A list too short for its index makes at() throw, which fails the test.
    const auto& cash = map->GetAllEndlessPerks().at(1);
    const auto& targets = map->GetAllOneShotPerks().at(0);
    EXPECT_TRUE(player->HasTemporaryUpgrade(cash->effect, cash->consumables.at(0).get()));
    EXPECT_TRUE(player->HasTemporaryUpgrade(targets->effect, targets->consumables.at(0).get()));
}

}  // namespace
