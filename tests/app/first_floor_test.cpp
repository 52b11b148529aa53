// Starting a floor through the executable as the tower's fight button does: what the campaign
// refuses fails the run on the script's line and loads nothing, an open floor walks the road, and
// the first floor won by taps is saved and found by the next run.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "core/build_settings.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

class FirstFloorRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = qs_app_test::fresh_test_dir("quellstar-floor");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    qs_app_test::RunResult Play(const std::string& name, const std::string& text) {
        const fs::path script = dir_ / name;
        std::ofstream(script) << text;
        return PlayFile(script.string());
    }
    qs_app_test::RunResult PlayFile(const std::string& script) {
        return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir_ / "data").string() +
                                      "' --fixed-step 0.015625 --seed 1 --strict --script '" + script + "'");
    }

    fs::path dir_;
};

TEST_F(FirstFloorRun, AFloorTheCampaignRefusesFailsTheRunOnItsLine) {
    struct Case {
        const char* floor;
        const char* why;
    };
    for (const Case& c : {Case{"Lighthouse 1", "not yet unlocked"}, Case{"Nowhere 0", "no such tower"},
                          Case{"Lighthouse 4", "past the tower's top"}, Case{"Lighthouse -1", "below the first"}}) {
        SCOPED_TRACE(c.why);
        const qs_app_test::RunResult r =
            Play("refused.qs", std::string("wait 3\nexpect-log scene \"TitleScreen\" loaded\nload-floor ") + c.floor +
                                   "\nwait 2\nquit\n");
        EXPECT_EQ(r.code, 4) << r.output;
        EXPECT_NE(r.output.find("refused.qs:3: load-floor failed"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("LoadingMap"), std::string::npos) << r.output;
    }
}

TEST_F(FirstFloorRun, ArgumentsAreCheckedBeforeAnythingRuns) {
    for (const char* args : {"Lighthouse", "0 Lighthouse", "Lighthouse one", "Lighthouse 1 2"}) {
        SCOPED_TRACE(args);
        const qs_app_test::RunResult r = Play("bad.qs", std::string("wait 3\nload-floor ") + args + "\nquit\n");
        EXPECT_EQ(r.code, 4) << r.output;
        EXPECT_NE(r.output.find("bad.qs:2:"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("scene \"Boot\" loaded"), std::string::npos) << r.output;
    }
}

// Fresh data holds no floor at all: a floor opens once it has been the latest one played. This
// save has only the first floor open and not yet completed.
TEST_F(FirstFloorRun, AnOpenFloorWalksTheRoadToItsScene) {
    {
        eng::SqlitePrefs prefs(dir_ / "data");
        prefs.set_string("LevelProgressionData",
                         "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|9223372036854775807|Score|0"
                         "|BonusClaimed|False|PerfectRun|False|NumStars|0");
        prefs.set_string("LevelDataUpgraded", "True");
        ASSERT_TRUE(prefs.save());
    }
    const qs_app_test::RunResult r = Play("open.qs",
                                          "wait 3\nexpect-floor 0 0 0 unlocked\nload-floor Lighthouse 0\n"
                                          "wait 2\nexpect-log scene \"Lighthouse_Floor1\" loaded\nquit\n");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = 0;
    for (const char* line : {"scene \"TitleScreen\" loaded", "scene \"LoadingMap\" loaded",
                             "scene \"Lighthouse\" loaded", "scene \"Lighthouse_Floor1\" loaded"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }

    const qs_app_test::RunResult next =
        Play("next.qs", "wait 3\nexpect-floor 0 0 0 unlocked\nload-floor Lighthouse 1\nwait 2\nquit\n");
    EXPECT_EQ(next.code, 4) << next.output;
    EXPECT_NE(next.output.find("next.qs:3: load-floor failed"), std::string::npos) << next.output;
}

// The lines must come in this order.
// The shipped game, for a simulation started on what a run stored.
eng::SimOptions StoredGameOptions() {
    register_game_types();
    return {.content = std::string(QS_SOURCE_DIR) + "/content"};
}

// Puts the stored preferences in place and starts the game to a few frames into its title
// screen, where the profile has loaded from them.
::testing::AssertionResult StartOnStoredPrefs(eng::Sim& sim, const std::map<std::string, std::string>& stored) {
    for (const auto& [key, value] : stored) sim.prefs().set_string(key, value);
    sim.start();
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20))
        return ::testing::AssertionFailure() << "the title screen never came";
    sim.steps(5);
    return ::testing::AssertionSuccess();
}

// The coins a profile made on fresh data starts with.
int NewProfileCoins() {
    eng::Sim sim(StoredGameOptions());
    if (!StartOnStoredPrefs(sim, {})) return -1;
    const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    return profile ? profile->GetCurrentCoins() : -1;
}

void ExpectFloorRunLinesInOrder(const std::string& output, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << output;
        at = found;
    }
}

// The saved record of a floor, or null when the floor is not in the tree.
const qs::LevelProgressionData::Floor* SavedFloorRecord(const qs::LevelProgressionData::World& world, int d, int t,
                                                        int f) {
    const auto* city = world.GetChild(0);
    const auto* district = city ? city->GetChild(d) : nullptr;
    const auto* tower = district ? district->GetChild(t) : nullptr;
    return tower ? tower->GetChild(f) : nullptr;
}

TEST_F(FirstFloorRun, TheFirstFloorWonByTapsIsSavedAndTheNextRunPlaysTheFloorItOpened) {
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir_ / "data", 6));
    const qs_app_test::RunResult won = PlayFile(std::string(QS_SOURCE_DIR) + "/tests/app/scripts/first_floor.qs");
    ASSERT_EQ(won.code, 0) << won.output;
    EXPECT_EQ(won.output.find("[error]"), std::string::npos) << won.output;
    ExpectFloorRunLinesInOrder(
        won.output, {"scene \"TitleScreen\" loaded", "scene \"LoadingMap\" loaded", "scene \"Lighthouse\" loaded",
                     "scene \"Lighthouse_Floor1\" loaded", "[QS-DIAG-LVL] Level.LastFlowComplete called",
                     "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded"});

    std::map<std::string, std::string> stored;
    {
        eng::SqlitePrefs prefs(dir_ / "data");
        for (const char* key :
             {"LevelProgressionData", "LastLevelPlayed", "LevelDataUpgraded", "CustomisationState", "PlayerSaveData",
              "IntroMoviePlayed", "ChallengeState", "AchievementState", "IGM_SaveStr"})
            stored[key] = prefs.get_string(key);
    }
    const std::string& progress = stored["LevelProgressionData"];
    bool readToEnd = false;
    const qs::LevelProgressionData::World world = qs::LevelProgressionData::StaticLoad(progress, &readToEnd);
    EXPECT_TRUE(readToEnd) << progress;
    const qs::LevelProgressionData::Floor* first = SavedFloorRecord(world, 0, 0, 0);
    const qs::LevelProgressionData::Floor* next = SavedFloorRecord(world, 0, 0, 1);
    ASSERT_NE(first, nullptr) << progress;
    ASSERT_NE(next, nullptr) << "the next floor is not unlocked: " << progress;
    const qs::LevelProgressionData::FloorCompletionData& result = first->FloorData;
    // The landed strikes and kicks, the three kills and the combos at the multiplier in force,
    // under this seed and these touches; the pistol's shot scores nothing of its own.
    EXPECT_EQ(result.HighScore, 551) << progress;
    EXPECT_GT(result.FastestTime, 0) << progress;
    EXPECT_EQ(result.FastestTime % 1000, 0) << progress;
    EXPECT_TRUE(result.BonusClaimed) << "the reward screen's Done claims it";
    EXPECT_EQ(next->FloorData, qs::LevelProgressionData::FloorCompletionData()) << "the next floor is not completed";
    EXPECT_EQ(SavedFloorRecord(world, 0, 0, 2), nullptr) << progress;
    EXPECT_EQ(stored["LastLevelPlayed"], "0|0|1|False");
    EXPECT_EQ(stored["LevelDataUpgraded"], "True");

    // The floor's three thugs, each put down by the player, count toward the first challenge and
    // the kills achievement.
    const int kills = 3;
    const std::string killsChallenge = fmt::format("CurrentChallenge|CH_KILLS_5|SuccessesLeft|{}|", 5 - kills);
    const std::string killsAchievement = fmt::format("Achievement|ACH_KILLS_50|SuccessesLeft|{}", 50 - kills);
    EXPECT_NE(stored["ChallengeState"].find(killsChallenge), std::string::npos) << stored["ChallengeState"];
    EXPECT_NE(stored["AchievementState"].find(killsAchievement), std::string::npos) << stored["AchievementState"];

    // The mentor's gift came up and was taken; the gear page it opened held its own pass back, so
    // the welcome there counts as fired though it never showed.
    const std::string& messages = stored["IGM_SaveStr"];
    EXPECT_NE(messages.find("IGMFloorComplete|IGMGift|ExtraID|D1T1F1True|Frequency|0|FiresOnce|True|"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("IGMAlwaysPass|IGMChainAction|ExtraID||Frequency|0|FiresOnce|True|"), std::string::npos)
        << messages;

    const std::string& profileText = stored["CustomisationState"];
    ASSERT_TRUE(profileText.starts_with("Encrypted|")) << profileText;
    const qs::SaveLoadEncryption::DecryptResult plain = qs::SaveLoadEncryption::Decrypt(
        std::string_view(profileText).substr(10), qs::BuildSettings::ProfileSavePassPhrase(), true);
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(plain.text.starts_with("Version|13|")) << plain.text;

    // The title screen reads the saved values back: the profile loads, and the stars are those
    // the star rule gives the saved results on the shipped map.
    int coinsAfterReward = 0;
    const int startCoins = NewProfileCoins();
    {
        eng::Sim sim(StoredGameOptions());
        ASSERT_TRUE(StartOnStoredPrefs(sim, stored));
        const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_NE(profile, nullptr);
        EXPECT_TRUE(profile->IsLoaded);
        EXPECT_TRUE(sim.logged("Decrypted"));
        // The one smart bomb of the run spent one round of the gun the new profile started with.
        qs::CustomisationPlayer* gunOwner = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_TRUE(gunOwner->HasEquippedWeapon());
        EXPECT_TRUE(gunOwner->IsGearOwned("CAP_BANDANA", qs::GearType::Accessories)) << "the mentor's gift";
        EXPECT_EQ(gunOwner->GetEquippedWeaponAmmo(),
                  gunOwner->GetInitialAmmo(gunOwner->equippedWeapon().weaponTag, gunOwner->equippedWeapon().level) - 1);
        EXPECT_FALSE(sim.prefs().has(qs::CustomisationPlayer::UnreadableBackupKey));
        EXPECT_EQ(result.NumStars, qs::FrontendUtils::CalculateStarCount(0, 0, 0, result.HighScore, result.FastestTime,
                                                                         result.PerfectRun));
        // Done, pressed twice, paid the floor once on the shipped economy: its bounty and the cash of
        // the stars its score earned, to a new profile's coins (no perk, tattoo or cash bag).
        const qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
        ASSERT_NE(map, nullptr);
        const auto record = map->GetFloorData(1, 1, 1);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->starBounty.has_value());
        const int scoreStars = qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, result.HighScore);
        const int paid = record->floorBounty + (*record->starBounty)[size_t(scoreStars)];
        EXPECT_GT(paid, 0);
        EXPECT_EQ(profile->GetCurrentCoins(), startCoins + paid);
        coinsAfterReward = profile->GetCurrentCoins();
        EXPECT_TRUE(sim.unclaimed_errors().empty());
    }

    const qs_app_test::RunResult again = PlayFile(std::string(QS_SOURCE_DIR) + "/tests/app/scripts/second_run.qs");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
    ExpectFloorRunLinesInOrder(again.output, {"scene \"TitleScreen\" loaded", "scene \"LoadingMap\" loaded",
                                              "scene \"Lighthouse\" loaded", "scene \"Lighthouse_Floor2\" loaded"});
    {
        // The second run read the counts back, and its saves at its quit keep them.
        eng::SqlitePrefs prefs(dir_ / "data");
        EXPECT_NE(prefs.get_string("ChallengeState").find(killsChallenge), std::string::npos)
            << prefs.get_string("ChallengeState");
        EXPECT_NE(prefs.get_string("AchievementState").find(killsAchievement), std::string::npos)
            << prefs.get_string("AchievementState");
        stored["CustomisationState"] = prefs.get_string("CustomisationState");
    }
    {
        // The second run, which plays the next floor and quits there, leaves the coins as they were.
        eng::Sim sim(StoredGameOptions());
        ASSERT_TRUE(StartOnStoredPrefs(sim, {{"CustomisationState", stored["CustomisationState"]},
                                             {"LevelProgressionData", stored["LevelProgressionData"]}}));
        const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->GetCurrentCoins(), coinsAfterReward);
    }
}

// Every stored game text garbled: each reader falls back and keeps the text aside, the profile
// with its own error line, so a run that does not stop on error lines still plays the first floor
// to its end, and what the floor writes back reads clean at the next start. The profile read in
// their place owns no weapon, so the floor is fought without the gun.
TEST_F(FirstFloorRun, GarbledStoredTextsStillLetTheFirstFloorBePlayedToItsEnd) {
    const char* const texts[] = {"LevelProgressionData", "ChallengeState",  "AchievementState",
                                 "TutorialState",        "EnemyIntroState", "CustomisationState"};
    {
        eng::SqlitePrefs prefs(dir_ / "data");
        for (const char* key : texts) prefs.set_string(key, "x|y|");
        ASSERT_TRUE(prefs.save());
    }
    const qs_app_test::RunResult r = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir_ / "data").string() +
        "' --fixed-step 0.015625 --seed 1 --script '" + QS_SOURCE_DIR + "/tests/app/scripts/first_floor_unarmed.qs'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("[error] Profile save data unreadable"), std::string::npos) << r.output;
    ExpectFloorRunLinesInOrder(r.output, {"scene \"Lighthouse_Floor1\" loaded",
                                          "[QS-DIAG] LevelComplete called from:", "scene \"MainMenu\" loaded"});

    std::map<std::string, std::string> stored;
    {
        eng::SqlitePrefs prefs(dir_ / "data");
        for (const char* key : texts) {
            stored[key] = prefs.get_string(key);
            stored[std::string(key) + ".unreadable"] = prefs.get_string(std::string(key) + ".unreadable");
        }
        for (const char* key : {"LastLevelPlayed", "LevelDataUpgraded", "PlayerSaveData", "IntroMoviePlayed"})
            stored[key] = prefs.get_string(key);
    }
    for (const char* key : texts) {
        SCOPED_TRACE(key);
        EXPECT_NE(stored[key], "x|y|");
        // The enemy intros' reader starts its record afresh and keeps nothing aside.
        if (std::string_view(key) != "EnemyIntroState") {
            EXPECT_EQ(stored[std::string(key) + ".unreadable"], "x|y|");
        }
    }
    EXPECT_NE(stored["ChallengeState"].find("CurrentChallenge|CH_KILLS_5|SuccessesLeft|2|"), std::string::npos)
        << stored["ChallengeState"];

    eng::Sim sim(StoredGameOptions());
    ASSERT_TRUE(StartOnStoredPrefs(sim, stored));
    const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->IsLoaded);
    EXPECT_TRUE(qs::LevelProgressionData::IsFloorCompleted(0, 0, 0, 0)) << stored["LevelProgressionData"];
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
