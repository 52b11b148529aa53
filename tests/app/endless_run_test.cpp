// The endless run through the executable: started from the title screen, three waves won by
// taps with the street changed between them, the machine lit after the type-A second wave, then
// the player killed in the fourth and the revive offer declined, which ends the run on the
// arcade screen's endless results, showing the wave the record keeps. The profile keeps the
// run's record, which a shorter run leaves be.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "core/build_settings.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/time/wall_clock.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

struct EndlessRecord {
    int highest = -1;
    int weekly = -1;
    int weeklyKills = -1;
    eng::DateTime lastPlay;
    bool savesPlayTime = false;  // the saved profile's text holds the LastEndlessPlayTime entry
};

class EndlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = qs_app_test::fresh_test_dir("quellstar-endless-run");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    qs_app_test::RunResult Play(const std::string& script) const {
        return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) +
                                      " --fixed-step 0.015625 --seed 1 --strict --data '" + (dir_ / "data").string() +
                                      "' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/" + script + "'");
    }

    // What the title screen reads back of the saved endless records.
    EndlessRecord SavedRecord() const {
        std::map<std::string, std::string> stored;
        {
            eng::SqlitePrefs prefs(dir_ / "data");
            for (const char* key : {"CustomisationState", "PlayerSaveData", "IntroMoviePlayed", "LevelProgressionData",
                                    "LevelDataUpgraded", "LastLevelPlayed"})
                stored[key] = prefs.get_string(key);
        }
        bool savesPlayTime = false;
        const std::string& profileText = stored["CustomisationState"];
        if (profileText.starts_with("Encrypted|")) {
            const qs::SaveLoadEncryption::DecryptResult plain = qs::SaveLoadEncryption::Decrypt(
                std::string_view(profileText).substr(10), qs::BuildSettings::ProfileSavePassPhrase(), true);
            savesPlayTime = plain.ok() && plain.text.find("|LastEndlessPlayTime|") != std::string::npos;
        }
        register_game_types();
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        for (const auto& [key, value] : stored) sim.prefs().set_string(key, value);
        sim.start();
        EndlessRecord record;
        record.savesPlayTime = savesPlayTime;
        if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20)) return record;
        sim.steps(5);
        const qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        if (!profile || !profile->IsLoaded) return record;
        record.highest = profile->EndlessHighestLevel();
        record.weekly = profile->WeeklyEndlessHighestWaveReached();
        record.weeklyKills = profile->WeeklyEndlessHighestEnemiesKilled();
        record.lastPlay = profile->LastEndlessPlayTime();
        return record;
    }

    fs::path dir_;
};

void ExpectEndlessLinesInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << output;
        at = found + line.size();
    }
}

TEST_F(EndlessRun, FourWavesReachedAndTheOfferDeclinedAreKeptAndAShorterRunLeavesTheRecord) {
    const double started = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    const qs_app_test::RunResult run = Play("endless_run.qs");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    ExpectEndlessLinesInOrder(run.output, {"scene \"TitleScreen\" loaded", "scene \"LoadingMap\" loaded",
                                           "scene \"EndlessStreet\" loaded", "scene \"Endless_Floor\" loaded",
                                           "[QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | "
                                           "FlowEndlessRunnerParameters",
                                           "scene \"LoadingMap\" loaded", "scene \"ArcadeMode\" loaded"});
    // The run ended in the fourth wave; the week's result is the wave with two zeros.
    const EndlessRecord four = SavedRecord();
    EXPECT_EQ(four.highest, 4);
    EXPECT_EQ(four.weekly, 4);
    EXPECT_EQ(four.weeklyKills, 0);
    EXPECT_TRUE(four.savesPlayTime);
    EXPECT_GE(four.lastPlay.seconds_since(eng::DateTime::from_unix_seconds(started - 1)), 0);

    const qs_app_test::RunResult shorter = Play("endless_short_run.qs");
    ASSERT_EQ(shorter.code, 0) << shorter.output;
    EXPECT_EQ(shorter.output.find("[error]"), std::string::npos) << shorter.output;
    const EndlessRecord kept = SavedRecord();
    EXPECT_EQ(kept.highest, 4);
    EXPECT_EQ(kept.weekly, 4);
    EXPECT_EQ(kept.weeklyKills, 0);
}

}  // namespace
