// A tattoo perk bought through the executable's gear page: the stored tattoo holds it in the chosen
// slot for the perk's hour after the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/time/wall_clock.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(TattooPerkRun, TheAttackPerkIsBoughtIntoTheTigersFirstSlotAndKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-tattoo");
    {
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        ASSERT_TRUE(seed.OwnGear("TATTOO_TIGER"));
        seed.SetMoney(seed.profile().GetCurrentCoins(), 100);
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "tattoo_perk.qs");
    const eng::DateTime ranUntil = eng::WallClock::system().utc_now();
    const std::string profile = qs_app_test::StoredText(dir / "data", "CustomisationState");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const qs_app_test::StoredProfile stored(profile);
    qs::CustomisationPlayer* player = stored.player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCurrentGold(), 94);
    std::shared_ptr<qs::profile::OwnedTattooItem> tiger;
    for (const auto& t : player->ownedTattoos())
        if (t && t->uniqueTag == "TATTOO_TIGER") tiger = t;
    ASSERT_NE(tiger, nullptr);
    const auto perk = tiger->GetUpgradeAtIndex(0);
    ASSERT_NE(perk, nullptr);
    EXPECT_EQ(perk->upgrade->uniqueID, "tattoo_attack");
    // Bought during the run, which lasts a few seconds of wall-clock time.
    EXPECT_NEAR(perk->expireTime.seconds_since(ranUntil), 3600, 60);
    EXPECT_EQ(tiger->GetUpgradeAtIndex(1), nullptr);
}

}  // namespace
