// The options screen's debug tools and the version label's build number.
#include "frontend/frontend_debug_tools.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/prefs/prefs.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendDebugDisplay;
using qs::LevelProgressionData;

// Starts a sim with the two text resources in place. An absent argument leaves the file out
// altogether, which is a different case from a file with nothing in it.
std::unique_ptr<eng::Sim> DebugToolsSim(std::optional<std::string> buildInfo = std::nullopt,
                                        std::optional<std::string> appInfo = std::nullopt) {
    progress_test::ProgressSetup setup;
    if (buildInfo) setup.files["resources/BuildInfo.txt"] = *buildInfo;
    if (appInfo) setup.files["resources/ApplicationInfo.txt"] = *appInfo;
    auto sim = progress_test::start(setup);
    // Called for its effect alone: the level manager has to exist before the debug buttons work on
    // the level progress.
    qs::LevelManager::Instance();
    return sim;
}

// The build info holds a changelist and then a tick count, on separate lines. The table covers
// line endings, blank lines, missing parts and values out of range.
TEST(FrontendDebugDisplay, FullVersionNumberFromBuildInfoAndApplicationInfo) {
    const int64_t ticks = eng::DateTime::from_ymdhms(2026, 12, 1, 8, 30, 0).ticks;
    const std::string good = "4711\r\n" + std::to_string(ticks) + "\r\n";
    struct Row {
        const char* name;
        std::optional<std::string> buildInfo;
        std::optional<std::string> appInfo;
        std::string version;
        int changelist;
        int64_t timestamp;
    };
    // A positive changelist is appended to the application version, which is 1.0 when no file
    // gives one. Changelist 0 is stored, ticks included, but not shown. With a line missing or
    // unreadable, both fields keep their defaults, -1 and 0. Bad ticks cost only the timestamp:
    // the changelist 4711 is still used.
    const Row rows[] = {
        {"changelist and ticks", good, std::nullopt, "v1.0.4711", 4711, ticks},
        {"another application version", "\n\n4711\n" + std::to_string(ticks), "2.3", "v2.3.4711", 4711, ticks},
        {"missing", std::nullopt, std::nullopt, "v1.0", -1, 0},
        {"one line", "4711", std::nullopt, "v1.0", -1, 0},
        {"not a number", "abc\n" + std::to_string(ticks), std::nullopt, "v1.0", -1, 0},
        {"changelist 0", "0\n" + std::to_string(ticks), std::nullopt, "v1.0", 0, ticks},
        {"ticks past the calendar", "4711\n9223372036854775807", std::nullopt, "v1.0.4711", 4711, 0},
        {"negative ticks", "4711\n-5", std::nullopt, "v1.0.4711", 4711, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto sim = DebugToolsSim(row.buildInfo, row.appInfo);
        auto* display = sim->world().create_object("Version")->add<FrontendDebugDisplay>();
        // The files are read during the first frame, so the number is not ready straight after the
        // component is added.
        EXPECT_FALSE(display->IsFullVersionNumberReady());
        sim->step();
        EXPECT_TRUE(display->IsFullVersionNumberReady());
        EXPECT_EQ(display->FullVersionNumber(), row.version);
        EXPECT_EQ(display->Changelist, row.changelist);
        EXPECT_EQ(display->BuildTimestamp.ticks, row.timestamp);
        // Picks out the last two rows, where the changelist was read but the ticks were refused.
        // Those must log one warning; a missing or malformed file passes without any.
        const bool outOfRange = row.changelist == 4711 && row.timestamp == 0;
        int warnings = 0;
        for (const auto& record : sim->log())
            if (record.text.find("BuildInfo") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, outOfRange ? 1 : 0);
    }
}

// Two buttons on the same used state: the one set to Money empties the wallet and leaves the rest,
// and the one with its default setting resets all the saves checked below.
TEST(FrontendDebugClearPlayerStateButton, AllStateResetsEverySaveAndMoneyOnlyTheWallet) {
    auto sim = DebugToolsSim();
    eng::World& w = sim->world();
    eng::Prefs& prefs = sim->prefs();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
    auto* igm = w.create_object("InGameMessaging")->add<qs::IGMManager>();
    auto* stars = w.create_object("CustomisationCentral")->add<qs::FrontendStarRewardMediator>();
    auto* money = w.create_object("Money")->add<qs::FrontendDebugClearPlayerStateButton>();
    money->clearState = qs::FrontendDebugClearPlayerStateButton::WhatState::Money;
    auto* all = w.create_object("All")->add<qs::FrontendDebugClearPlayerStateButton>();
    sim->step();
    ASSERT_NE(igm, nullptr);

    // A used state.
    profile->currentCoins = 500;
    profile->currentGold = 20;
    profile->hasCompletedFirstTwentyMinutes = true;
    // Lowered beforehand, so that the raised flag further down can be put down to the click.
    profile->isSaveDirty = false;
    money->OnClick();
    EXPECT_EQ(profile->GetCurrentCoins(), 0);
    EXPECT_EQ(profile->GetCurrentGold(), 0);
    EXPECT_TRUE(profile->isSaveDirty);
    EXPECT_TRUE(profile->HasCompletedFirstTwentyMinutes());  // nothing else cleared

    // The wallet was just emptied by the first button and needs coins again for the second to
    // clear.
    profile->currentCoins = 500;
    prefs.set_string("SlotMachineData", "used");
    prefs.set_string("IGM_SaveStr", "fired|1");
    prefs.set_string("IGMState", "node|2");
    stars->SetLastStarTotal(9);
    // Opens the second floor and saves it, so the reset has stored progress to undo and not just
    // the state in memory.
    LevelProgressionData::Unlock(0, 0, 0, 1);
    qs::SaveData::SaveLevelProgression();
    // Empties the stamina first; otherwise a full bar after the click would prove nothing.
    stamina->ClearStamina();
    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 120;
    qs::AnalyticsSubmitter::SessionID() = 5;
    qs::AnalyticsSubmitter::StartTutorialActive() = false;

    all->OnClick();
    EXPECT_EQ(profile->GetCurrentCoins(), 0);
    EXPECT_FALSE(profile->HasCompletedFirstTwentyMinutes());
    // The fallback x would come back if the key were gone, so an empty result means that the key
    // is there and holds an empty text.
    EXPECT_EQ(prefs.get_string("SlotMachineData", "x"), "");
    EXPECT_EQ(prefs.get_string("IGM_SaveStr", "x"), "");
    EXPECT_EQ(prefs.get_string("IGMState", "x"), "");
    EXPECT_EQ(prefs.get_string("StarsAnimated", ""), "StarsAnimated|0");
    // The profile is cleared before the fill, so the stamina stays full.
    EXPECT_EQ(stamina->CurrentStamina(), stamina->MaxStamina());
    EXPECT_EQ(qs::AnalyticsSubmitter::TotalPlayTimeSec(), 0);
    EXPECT_EQ(qs::AnalyticsSubmitter::SessionID(), 0);
    EXPECT_TRUE(qs::AnalyticsSubmitter::StartTutorialActive());
    // The reset progress was saved: reloading it finds only the first floor.
    LevelProgressionData::Unlock(0, 0, 0, 1);
    // The second floor was opened again in memory just above, so it can be locked afterwards only
    // if the load brings back a reset save.
    qs::SaveData::LoadLevelProgression();
    EXPECT_TRUE(LevelProgressionData::IsUnlock(0, 0, 0, 0));
    EXPECT_FALSE(LevelProgressionData::IsUnlock(0, 0, 0, 1));
}

// The flags are tried in the order unlock, reset, three stars, and the first one set decides. Rows
// with two flags pin down that order.
TEST(FrontendOptionLevelProgression, TheFirstSetFlagChoosesAndTheResultIsSaved) {
    struct Row {
        const char* name;
        bool unlock, reset, threeStars;
        bool secondFloorUnlocked;  // after a reload
        bool firstFloorCompleted;
    };
    // The second floor is saved as open before the click, so without a flag it stays open.
    // Unlocking opens floors without completing them, while three stars does both.
    const Row rows[] = {
        {"none", false, false, false, true, false},
        {"unlock wins over reset", true, true, false, true, false},
        {"reset wins over three stars", false, true, true, false, false},
        {"three stars", false, false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto sim = DebugToolsSim();
        auto* button = sim->world().create_object("Progress")->add<qs::FrontendOptionLevelProgression>();
        button->UnlockAllLevels = row.unlock;
        button->ResetAllLevels = row.reset;
        button->ThreeStarAllLevels = row.threeStars;
        sim->step();
        LevelProgressionData::Unlock(0, 0, 0, 1);
        qs::SaveData::SaveLevelProgression();
        // The saved text before the click. It tells the first two rows apart, whose floors look
        // the same after the reload.
        const std::string before = sim->prefs().get_string("LevelProgressionData", "");
        button->OnClick();
        EXPECT_EQ(sim->prefs().get_string("LevelProgressionData", "") != before,
                  row.unlock || row.reset || row.threeStars);
        // Reads back from the save, so the checks below speak for what was stored and not for what
        // the click left in memory.
        qs::SaveData::LoadLevelProgression();
        EXPECT_EQ(LevelProgressionData::IsUnlock(0, 0, 0, 1), row.secondFloorUnlocked);
        EXPECT_EQ(LevelProgressionData::IsFloorCompleted(0, 0, 0, 0), row.firstFloorCompleted);
    }
}

// Two small buttons on one profile: the first marks the opening stage as completed, the second
// writes the profile out at once.
TEST(FrontendDebugTools, CompleteUXAndForceSave) {
    auto sim = DebugToolsSim();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    auto* complete = sim->world().create_object("Complete")->add<qs::FrontendDebugCompleteUX>();
    auto* save = sim->world().create_object("Save")->add<qs::FrontendForcePlayerSaveButton>();
    sim->step();
    ASSERT_FALSE(profile->HasCompletedFirstTwentyMinutes());
    complete->OnClick();
    EXPECT_TRUE(profile->HasCompletedFirstTwentyMinutes());

    // With the key removed, finding it again after the click shows that the button itself wrote
    // the save.
    sim->prefs().remove("CustomisationState");
    profile->currentCoins = 4242;
    // Marked as unsaved, so that the cleared flag at the end shows the save went through.
    profile->isSaveDirty = true;
    save->OnClick();
    EXPECT_TRUE(sim->prefs().has("CustomisationState"));
    EXPECT_FALSE(profile->isSaveDirty);
}

}  // namespace
