// The game played through its menus in the executable, by touches and clicks alone: a fresh
// install's first floor won from the map and its reward credited, the same folder started again
// for a replay, and a folder seeded past the opening for an endless run. After each run the
// store is read back as the next start would read it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/build_settings.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/time/wall_clock.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/slot_machine_state.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;
using MenusRecord = qs::LevelProgressionData::FloorCompletionData;

// What a start after the run finds in the store.
struct MenusStore {
    bool profileDeciphers = false;
    int coins = -1, gold = -1, xp = -1, endlessHighest = -1;
    std::optional<MenusRecord> firstFloor;
    bool secondFloorOpen = false;
    // The stars the star rule gives the first floor's saved record.
    int firstFloorStars = -1;
    // The first floor's reward on a first play and on a replay, from its saved score and the
    // sample economy: the floor's bounty (halved on a replay) and the bounty of its score stars.
    // A fresh profile wears no cash tattoo, holds no cash perk and the floor drops no money.
    int firstPlayTotal = -1, replayTotal = -1;
    int floorXP = -1;
    int storyStamina = -1, storyMax = -1, arcadeStamina = -1, arcadeMax = -1;
    bool slotDeciphers = false;
    int slotAttempts = -1, slotSpins = -1, slotCash = -1, slotGold = -1;
};

MenusStore ReadMenusStore(const fs::path& data) {
    MenusStore saved;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> counts;
    {
        eng::SqlitePrefs prefs(data);
        for (const char* key :
             {"CustomisationState", "PlayerSaveData", "IntroMoviePlayed", "LevelProgressionData", "LevelDataUpgraded",
              "LastLevelPlayed", "SlotMachineData", "ChallengeState", "AchievementState", "TutorialState",
              "StarsAnimated", "player.stamina.regenstarttime", "player.arcade.stamina.regenstarttime"})
            if (prefs.has(key)) texts[key] = prefs.get_string(key);
        for (const char* key : {"player.stamina.current", "player.arcade.stamina.current"})
            if (prefs.has(key)) counts[key] = prefs.get_int(key);

        const std::string& profile = texts["CustomisationState"];
        saved.profileDeciphers = profile.starts_with("Encrypted|") &&
                                 qs::SaveLoadEncryption::Decrypt(std::string_view(profile).substr(10),
                                                                 qs::BuildSettings::ProfileSavePassPhrase(), true)
                                     .ok();
        qs::SlotMachineSaveLoadHandler slot(prefs);
        slot.Load();
        saved.slotDeciphers = texts["SlotMachineData"].starts_with("Encrypted|") &&
                              !prefs.has(qs::SlotMachineSaveLoadHandler::unreadableKey);
        saved.slotAttempts = slot.attemptsLeft;
        saved.slotSpins = slot.TotalAmountSlotMachineUsed;
        saved.slotCash = slot.TotalSlotCashEarned;
        saved.slotGold = slot.TotalSlotGoldEarned;
    }

    register_game_types();
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content", .utc = eng::DateTime::from_unix_seconds(now)});
    for (const auto& [key, value] : texts) sim.prefs().set_string(key, value);
    for (const auto& [key, value] : counts) sim.prefs().set_int(key, value);
    sim.start();
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20)) return saved;
    sim.steps(5);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    const qs::CustomisationMgr* economy = qs::CustomisationMgr::GetFromCustomisationCentral();
    qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
    if (!player || !player->IsLoaded || !economy || !stamina) return saved;
    saved.coins = player->GetCurrentCoins();
    saved.gold = player->GetCurrentGold();
    saved.xp = player->playerXPState->GetXPRaw();
    saved.endlessHighest = player->EndlessHighestLevel();
    saved.storyStamina = stamina->GetCurrentStamina(qs::Mode::Story);
    saved.storyMax = stamina->GetMaxStamina(qs::Mode::Story);
    saved.arcadeStamina = stamina->GetCurrentStamina(qs::Mode::Arcade);
    saved.arcadeMax = stamina->GetMaxStamina(qs::Mode::Arcade);
    saved.floorXP = economy->GetFloorCompleteXP(1, 1, 1);
    saved.secondFloorOpen = qs::LevelProgressionData::IsUnlock(0, 0, 0, 1);
    if (const MenusRecord* floor = qs::LevelProgressionData::GetFloorCompletionData(0, 0, 0, 0)) {
        saved.firstFloor = *floor;
        saved.firstFloorStars =
            qs::FrontendUtils::CalculateStarCount(0, 0, 0, floor->HighScore, floor->FastestTime, floor->PerfectRun);
        const std::optional<std::array<int, 4>> starBounty = economy->GetStarBounty(1, 1, 1);
        const int scoreStars = qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, floor->HighScore);
        const int scoreMoney = starBounty ? (*starBounty)[size_t(scoreStars)] : 0;
        saved.firstPlayTotal = economy->GetFloorBounty(1, 1, 1, true, false) + scoreMoney;
        saved.replayTotal = economy->GetFloorBounty(1, 1, 1, true, true) + scoreMoney;
    }
    return saved;
}

// The scenes a run loaded, in order.
std::vector<std::string> MenusScenesLoaded(const std::string& output) {
    std::vector<std::string> scenes;
    const std::string_view opening = "scene \"";
    for (size_t at = output.find(opening); at != std::string::npos; at = output.find(opening, at)) {
        at += opening.size();
        const size_t close = output.find("\" loaded", at);
        if (close == std::string::npos) break;
        scenes.push_back(output.substr(at, close - at));
    }
    return scenes;
}

void ExpectMenusRunClean(const qs_app_test::RunResult& run) {
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

class MenusRun : public ::testing::Test {
protected:
    void SetUp() override { dir_ = qs_app_test::fresh_test_dir("quellstar-menus"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path data() const { return dir_ / "data"; }

    fs::path dir_;
};

TEST_F(MenusRun, AFirstFloorWonFromTheMapIsCreditedOnceAndKeptWithTheSlotMachinesSpin) {
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(data(), 6));
    const qs_app_test::RunResult run = qs_app_test::run_script(data(), "menus_run.qs");
    ExpectMenusRunClean(run);
    EXPECT_EQ(MenusScenesLoaded(run.output),
              (std::vector<std::string>{"Boot", "TermsAndConditions", "TitleScreen", "MainMenu", "MapScreen",
                                        "LoadingMap", "Lighthouse", "Lighthouse_Floor1", "LoadingMap", "MainMenu",
                                        "MapScreen", "LoadingMap", "MainMenu"}));

    const MenusStore saved = ReadMenusStore(data());
    EXPECT_TRUE(saved.profileDeciphers);
    ASSERT_TRUE(saved.firstFloor.has_value());
    EXPECT_TRUE(saved.firstFloor->BonusClaimed);
    EXPECT_NE(saved.firstFloor->FastestTime, MenusRecord().FastestTime);
    EXPECT_EQ(saved.firstFloor->NumStars, saved.firstFloorStars);
    EXPECT_TRUE(saved.secondFloorOpen);
    // The total the reward screen showed and the wallet counted up to.
    EXPECT_EQ(saved.firstPlayTotal, 260);
    EXPECT_TRUE(saved.slotDeciphers);
    EXPECT_EQ(saved.slotAttempts, 4);
    EXPECT_EQ(saved.slotSpins, 1);
    EXPECT_GT(saved.slotCash + saved.slotGold, 0) << "the spin paid nothing";
    EXPECT_EQ(saved.coins, saved.firstPlayTotal + saved.slotCash);
    EXPECT_EQ(saved.gold, saved.slotGold);
    // A fresh profile holds no XP perk and the floor drops no XP bonus.
    EXPECT_EQ(saved.xp, saved.floorXP);
    EXPECT_GT(saved.xp, 0);
}

TEST_F(MenusRun, TheSameFolderStartedAgainKeepsWhatWasWonAndCreditsAReplayOnce) {
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(data(), 6));
    const qs_app_test::RunResult first = qs_app_test::run_script(data(), "menus_run.qs");
    ASSERT_EQ(first.code, 0) << first.output;
    const MenusStore before = ReadMenusStore(data());

    const qs_app_test::RunResult again = qs_app_test::run_script(data(), "menus_return.qs");
    ExpectMenusRunClean(again);
    EXPECT_EQ(MenusScenesLoaded(again.output),
              (std::vector<std::string>{"Boot", "TermsAndConditions", "TitleScreen", "MainMenu", "MapScreen",
                                        "LoadingMap", "Lighthouse", "Lighthouse_Floor1", "LoadingMap", "MainMenu",
                                        "MapScreen", "LoadingMap", "MainMenu"}));
    // Less than a day since the first hand-out: no attempts are given and none is scheduled.
    EXPECT_EQ(again.output.find("notification \"slotMachineFreeAttempt\" scheduled"), std::string::npos);

    const MenusStore saved = ReadMenusStore(data());
    EXPECT_TRUE(saved.profileDeciphers);
    ASSERT_TRUE(saved.firstFloor.has_value());
    EXPECT_TRUE(saved.firstFloor->BonusClaimed);
    // The total the replay's reward screen showed.
    EXPECT_EQ(saved.replayTotal, 210);
    EXPECT_EQ(saved.coins, before.coins + saved.replayTotal);
    EXPECT_EQ(saved.gold, before.gold);
    EXPECT_EQ(saved.slotAttempts, 4);
    EXPECT_EQ(saved.slotSpins, 1);
}

TEST_F(MenusRun, PastTheOpeningTheMapsEndlessTowerPlaysARunWhoseQuitIsShownAndKept) {
    {
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(data()));
    }
    const MenusStore before = ReadMenusStore(data());
    const qs_app_test::RunResult run = qs_app_test::run_script(data(), "menus_endless.qs");
    ExpectMenusRunClean(run);
    EXPECT_EQ(MenusScenesLoaded(run.output),
              (std::vector<std::string>{"Boot", "TermsAndConditions", "TitleScreen", "MainMenu", "MapScreen",
                                        "LoadingMap", "EndlessStreet", "Endless_Floor", "Scenery_Docks", "LoadingMap",
                                        "ArcadeMode", "MainMenu"}));

    const MenusStore saved = ReadMenusStore(data());
    EXPECT_TRUE(saved.profileDeciphers);
    // The wave the results showed.
    EXPECT_EQ(saved.endlessHighest, 1);
    // An endless run spends no stamina of either mode; a campaign count is left as it was.
    EXPECT_EQ(saved.arcadeStamina, before.arcadeStamina);
    EXPECT_EQ(saved.arcadeStamina, saved.arcadeMax);
    EXPECT_EQ(saved.storyStamina, before.storyStamina);
}

}  // namespace
