// The menus road played on a folder whose every stored text is garbage: each reader falls back on
// its own (the unreadable texts kept aside, with one error line each), the road plays to its end
// as on a fresh install, and what the run wrote at its end reads back cleanly. Neither profile
// owns a weapon, so the road is the one fought without the gun.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/slot_machine_state.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/progress_records.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGarbageText = "x|y|";
constexpr const char* kGarbageScript = "menus_run_unarmed.qs";
const char* const kGarbageKeys[] = {"CustomisationState", "LevelProgressionData", "SlotMachineData",
                                    "StarsAnimated",      "ChallengeState",       "TutorialState"};
// What else a run stores, for the read-back to start where the run left off.
const char* const kGarbageOtherKeys[] = {"LastLevelPlayed",  "LevelDataUpgraded", "PlayerSaveData",
                                         "IntroMoviePlayed", "AchievementState",  "EnemyIntroState"};

struct GarbageRunEnd {
    qs_app_test::RunResult run;
    std::map<std::string, std::string> stored;  // the texts and their ".unreadable" copies
};

// Run A without --strict on a fresh folder, first filled with garbage when asked.
GarbageRunEnd GarbagePlayRunA(bool garbage) {
    GarbageRunEnd end;
    const fs::path dir = qs_app_test::fresh_test_dir(garbage ? "quellstar-menus-garbage" : "quellstar-menus-clean");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    if (garbage) {
        eng::SqlitePrefs prefs(data);
        for (const char* key : kGarbageKeys) prefs.set_string(key, kGarbageText);
        EXPECT_TRUE(prefs.save());
    }
    end.run = qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + data.string() +
                                     "' --fixed-step 0.015625 --seed 1 --script '" + QS_SOURCE_DIR +
                                     "/tests/app/scripts/" + kGarbageScript + "'");
    {
        eng::SqlitePrefs prefs(data);
        for (const char* key : kGarbageKeys) {
            end.stored[key] = prefs.get_string(key);
            const std::string backup = std::string(key) + ".unreadable";
            if (prefs.has(backup)) end.stored[backup] = prefs.get_string(backup);
        }
        for (const char* key : kGarbageOtherKeys)
            if (prefs.has(key)) end.stored[key] = prefs.get_string(key);
    }
    fs::remove_all(dir);
    return end;
}

// The texts without the time they were written.
std::string GarbageUntimed(const std::string& text) {
    static const std::regex stamp("Timestamp\\|[^|]*\\|");
    return std::regex_replace(text, stamp, "Timestamp||");
}

// What the game reads back from a run's texts (their kept-aside copies left out): the title
// screen, then the main menu, which holds the slot machine's button and the star memory.
struct GarbageReadBack {
    int coins = -1, gold = -1, xp = -1;
    bool profileLoaded = false;
    bool firstFloorCompleted = false, secondFloorUnlocked = false;
    int slotAttempts = -1, slotUses = -1;
    int starsAnimated = -1;
    std::vector<std::string> errors;
};

GarbageReadBack GarbageReadBackOf(const std::map<std::string, std::string>& stored) {
    GarbageReadBack back;
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    for (const auto& [key, value] : stored)
        if (!key.ends_with(".unreadable")) sim.prefs().set_string(key, value);
    sim.start();
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20)) {
        ADD_FAILURE() << "the title screen never came";
        return back;
    }
    sim.steps(3 * 64);
    sim.world().send_message(sim.world().find("Button_Play"), "OnClick");
    if (!sim.step_until([&] { return sim.engine().active_scene() == "MainMenu"; }, 2 * 64)) {
        ADD_FAILURE() << "the main menu never came";
        return back;
    }
    sim.steps(10);
    if (const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance()) {
        back.profileLoaded = profile->IsLoaded;
        back.coins = profile->GetCurrentCoins();
        back.gold = profile->GetCurrentGold();
        if (profile->playerXPState) back.xp = profile->playerXPState->currentXP;
    }
    back.firstFloorCompleted = qs::LevelProgressionData::IsFloorCompleted(0, 0, 0, 0);
    back.secondFloorUnlocked = qs::LevelProgressionData::IsUnlock(0, 0, 0, 1);
    qs::SlotMachineSaveLoadHandler slot(sim.prefs());
    slot.Load();
    back.slotAttempts = slot.attemptsLeft;
    back.slotUses = slot.TotalAmountSlotMachineUsed;
    if (const qs::FrontendStarRewardMediator* stars = qs::FrontendStarRewardMediator::GetFromCustomisationCentral())
        back.starsAnimated = stars->LastStarTotalAnimated;
    back.errors = sim.unclaimed_errors();
    // A reader that refused a text would have kept it aside again.
    for (const char* key : kGarbageKeys)
        if (sim.prefs().has(std::string(key) + ".unreadable")) back.errors.push_back(std::string(key) + " kept aside");
    return back;
}

TEST(MenusGarbage, EveryStoredTextUnreadableStillPlaysTheRoadAsOnAFreshInstallAndWhatItWritesReadsBack) {
    const GarbageRunEnd clean = GarbagePlayRunA(false);
    ASSERT_EQ(clean.run.code, 0) << clean.run.output;
    const GarbageRunEnd garbage = GarbagePlayRunA(true);
    ASSERT_EQ(garbage.run.code, 0) << garbage.run.output;

    // One error line per reader that refused its text; the star memory reads a text it cannot
    // parse as no stars animated yet, and keeps nothing aside. The plain texts the run wrote are
    // a fresh install's run's, but for the time they were written; the enciphered ones are
    // compared once read back.
    struct Row {
        const char* key;
        const char* line;  // null: the reader says nothing
        bool plain;
    };
    const Row rows[] = {
        {"CustomisationState", "[error] Profile save data unreadable", false},
        {"LevelProgressionData", "[error] The saved campaign progress does not read to its end", true},
        {"SlotMachineData", "[error] The saved \"SlotMachineData\" is unreadable", false},
        {"StarsAnimated", nullptr, false},
        {"ChallengeState", "[error] The saved \"ChallengeState\" does not read to its end", true},
        {"TutorialState", "[error] TutorialManager: saved tutorial state unreadable", true},
    };
    size_t errorLines = 0;
    for (size_t at = garbage.run.output.find("[error]"); at != std::string::npos;
         at = garbage.run.output.find("[error]", at + 1))
        ++errorLines;
    size_t refused = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const std::string backup = std::string(row.key) + ".unreadable";
        if (row.line) {
            ++refused;
            EXPECT_NE(garbage.run.output.find(row.line), std::string::npos) << garbage.run.output;
            ASSERT_TRUE(garbage.stored.count(backup));
            EXPECT_EQ(garbage.stored.at(backup), kGarbageText);
        } else {
            EXPECT_FALSE(garbage.stored.count(backup));
        }
        EXPECT_FALSE(clean.stored.count(backup));
        if (row.plain) {
            EXPECT_EQ(GarbageUntimed(garbage.stored.at(row.key)), GarbageUntimed(clean.stored.at(row.key)))
                << "garbage run: " << garbage.stored.at(row.key) << "\nclean run: " << clean.stored.at(row.key);
        }
    }
    EXPECT_EQ(errorLines, refused) << garbage.run.output;

    const GarbageReadBack fresh = GarbageReadBackOf(clean.stored);
    const GarbageReadBack back = GarbageReadBackOf(garbage.stored);
    EXPECT_TRUE(back.errors.empty()) << ::testing::PrintToString(back.errors);
    EXPECT_TRUE(back.profileLoaded);
    EXPECT_GT(back.coins, 0);
    EXPECT_TRUE(back.firstFloorCompleted);
    EXPECT_TRUE(back.secondFloorUnlocked);
    EXPECT_EQ(back.slotUses, 1);
    EXPECT_EQ(back.coins, fresh.coins);
    EXPECT_EQ(back.gold, fresh.gold);
    EXPECT_EQ(back.xp, fresh.xp);
    EXPECT_EQ(back.slotAttempts, fresh.slotAttempts);
    EXPECT_EQ(back.starsAnimated, fresh.starsAnimated);
}

}  // namespace
