// A seeded data folder read back by a fresh start of the shipped game: the opening is done in
// both the campaign progress and the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// Seeds a folder, takes the two stored texts out of it and boots a second simulation on them, so
// the checks see what survived saving and loading and not the seed's live state.
TEST(DataSeed, AFolderSeededPastTheOpeningStartsPastItWithTheFloorAfterOpen) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-data-seed");
    {
        // The block ends the seed's boot before the second simulation is made, because both are
        // reached through the same persistent instances and static progress.
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    std::string progress, profile;
    {
        eng::SqlitePrefs store(dir / "data");
        progress = store.get_string("LevelProgressionData");
        profile = store.get_string("CustomisationState");
    }
    // Both texts are already in memory, so the folder can go before the checks that might end the
    // test early.
    fs::remove_all(dir);
    EXPECT_TRUE(profile.starts_with("Encrypted|")) << profile;

    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.prefs().set_string("LevelProgressionData", progress);
    sim.prefs().set_string("CustomisationState", profile);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(5);
    const qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasCompletedFirstTwentyMinutes());
    EXPECT_TRUE(qs::LevelProgressionData::IsFirstTwentyMinutesCompleted());
    EXPECT_TRUE(qs::LevelProgressionData::IsUnlock(0, 0, 1, 1));
    // Together with the line above, this tells an opened floor from a won one:
    // CompleteOpeningFloors unlocks tower 1 floor 1 but records no result for it.
    EXPECT_FALSE(qs::LevelProgressionData::IsFloorCompleted(0, 0, 1, 1));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(DataSeed, SeededMoneyAndWeaponsAreTheProfilesAtTheTitleScreen) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-data-seed-shop");
    {
        qs_app_test::DataSeed seed;
        seed.SetMoney(3000, 7);
        ASSERT_TRUE(seed.OwnWeapon("SHOTGUN", 0, 3, true));
        // The weapon type exists but AtLevel(9) finds nothing, so the call fails before it reaches
        // the profile, and the shotgun owned at level 0 keeps its 3 rounds.
        EXPECT_FALSE(seed.OwnWeapon("SHOTGUN", 9, 3, false)) << "a level the catalogue lacks";
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    std::string profile;
    {
        eng::SqlitePrefs store(dir / "data");
        profile = store.get_string("CustomisationState");
    }
    fs::remove_all(dir);

    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.prefs().set_string("CustomisationState", profile);
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(5);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCurrentCoins(), 3000);
    EXPECT_EQ(player->GetCurrentGold(), 7);
    EXPECT_TRUE(player->IsWeaponEquipped("SHOTGUN", 0));
    EXPECT_EQ(player->GetWeaponUses("SHOTGUN", 0), 3);
}

}  // namespace

namespace {

// Lowers the stamina first, so that a fill that did nothing would be noticed, then checks the live
// value and the stored one.
TEST(DataSeed, FilledStaminaIsStoredAtItsMaximum) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-data-seed-stamina");
    int max = 0;
    {
        qs_app_test::DataSeed seed;
        qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
        ASSERT_NE(stamina, nullptr);
        // Copied out as a number because the bridge belongs to the seed's boot, while the last
        // check runs after that has ended.
        max = stamina->MaxStamina();
        // Leaves at least 1 point after the reduction by 2, so the exact difference checked below
        // cannot be blurred by reaching zero.
        ASSERT_GT(max, 2);
        stamina->GetStaminaSaveData().ReduceStaminaBy(2);
        ASSERT_EQ(stamina->CurrentStamina(), max - 2);
        seed.FillStamina();
        EXPECT_EQ(stamina->CurrentStamina(), max);
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    int stored = -1;
    {
        eng::SqlitePrefs store(dir / "data");
        // The -1 default makes a missing key fail the comparison, as the maximum is known to be
        // above 2.
        stored = store.get_int(qs::StaminaSaveData::StoryStaminaSaveKey, -1);
    }
    fs::remove_all(dir);
    EXPECT_EQ(stored, max);
}

}  // namespace
