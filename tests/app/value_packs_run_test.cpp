// The value-pack screen through the executable, on a folder seeded with 120 gold and no coins:
// the starter pack and one gold top-up are bought, a second top-up finds the coins short, and a
// second run finds the starter pack still sold.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// What the next start finds in the profile the runs saved.
struct PackRunStore {
    bool loaded = false;
    int coins = -1, gold = -1;
    bool vestEquipped = false, smgOwned = false, smgEquipped = false, starterBought = false;
};

PackRunStore ReadPackRunStore(const fs::path& data) {
    std::map<std::string, std::string> texts;
    {
        eng::SqlitePrefs prefs(data);
        for (const char* key : {"CustomisationState", "PlayerSaveData", "IntroMoviePlayed", "LevelProgressionData",
                                "LevelDataUpgraded", "TutorialState"})
            if (prefs.has(key)) texts[key] = prefs.get_string(key);
    }
    register_game_types();
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content", .utc = eng::DateTime::from_unix_seconds(now)});
    for (const auto& [key, value] : texts) sim.prefs().set_string(key, value);
    sim.start();
    PackRunStore saved;
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20)) return saved;
    sim.steps(5);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    if (!player || !player->IsLoaded) return saved;
    saved.loaded = true;
    saved.coins = player->GetCurrentCoins();
    saved.gold = player->GetCurrentGold();
    saved.vestEquipped = player->IsGearEquipped("VEST_KEVLAR", qs::GearType::Clothing);
    saved.smgOwned = player->IsWeaponUpgradeOwned("SMG", 0);
    saved.smgEquipped = player->IsWeaponEquipped("SMG", 0);
    saved.starterBought = player->GetValuePackBought(0);
    return saved;
}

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
    const PackRunStore saved = ReadPackRunStore(dir / "data");
    const qs_app_test::RunResult again = qs_app_test::run_script(dir / "data", "value_packs_again.qs");
    fs::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    ASSERT_TRUE(saved.loaded);
    // 120 - 99 + 20 gold and 2000 coins from the starter pack, then 1500 coins for 10 gold.
    EXPECT_EQ(saved.gold, 51);
    EXPECT_EQ(saved.coins, 500);
    EXPECT_TRUE(saved.vestEquipped);
    EXPECT_TRUE(saved.smgOwned);
    EXPECT_TRUE(saved.smgEquipped);
    EXPECT_TRUE(saved.starterBought);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
}

}  // namespace
