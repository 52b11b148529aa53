// The dojo and the supplies page through the executable's menus: one attack part trained and a
// small medkit bought, both kept by the profile the next start reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

TEST(DojoSuppliesRun, AnAttackPartAndAMedkitAreBoughtAndKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-dojo-supplies");
    {
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        seed.SetMoney(2000, 0);
        seed.FillStamina();
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const qs_app_test::RunResult r = qs_app_test::run_script(dir / "data", "dojo_supplies.qs");
    const std::string profile = qs_app_test::StoredText(dir / "data", "CustomisationState");
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const qs_app_test::StoredProfile stored(profile);
    const qs::CustomisationPlayer* player = stored.player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCurrentCoins(), 1200);
    int level = 0, part = 0;
    ASSERT_TRUE(player->GetCurrentSkill(level, part, qs::CustomisationPlayer::SkillType::Attack));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(part, 1);
}

}  // namespace
