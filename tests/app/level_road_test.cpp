// A play request through the executable: the script command, the scenes of the road in order
// and the floor's set-up, and a request the script checks before anything runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

using Outcome = qs_app_test::RunResult;

// Each test gets its own folder, and the launches within one test share its data subfolder, so a
// later launch starts from what an earlier one saved. Scripts are written beside that subfolder,
// not into it.
class LevelRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = qs_app_test::fresh_test_dir("quellstar-road");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The shell command puts both paths in single quotes, so neither may contain one. The step of
    // 0.015625 is 1/64 s, which keeps a script's waits independent of the machine's speed. Nothing
    // is asserted here: some tests want a failing exit code, so the caller judges it.
    Outcome Play(const std::string& script) {
        return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir_ / "data").string() +
                                      "' --fixed-step 0.015625 --strict --script '" + script + "'");
    }
    // The stream is a temporary that closes at the end of its statement, so the text is written
    // out before the path goes to the executable. A name used twice in one test replaces the
    // earlier script.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }

    fs::path dir_;
};

TEST_F(LevelRoad, TheScriptedPlayWalksTheRoadInOrder) {
    const Outcome r = Play(std::string(QS_SOURCE_DIR) + "/tests/app/scripts/load_level.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = 0;
    // The closing quote in each scene line matters: without it, "Lighthouse" would also match the
    // load of "Lighthouse_Floor2". Each search starts where the last match began, so a line that
    // shows up only before its predecessor fails.
    for (const char* line :
         {"scene \"TitleScreen\" loaded", "scene \"LoadingMap\" loaded", "scene \"Lighthouse\" loaded",
          "scene \"Lighthouse_Floor2\" loaded",
          "StartLevelFlowSystem params=Lighthouse_Floor2 flows=5 | FlowTutorialCheckParameters | "
          "FlowToLinearWaveParameters | FlowToTutorialDelayParameters | FlowTutorialCheckParameters | "
          "FlowToLinearWaveParameters"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        // This must stop the test: a missing line would leave npos as the next starting point, and
        // the lines after it would fail too.
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

// The host's formation stands waiting thugs within the player's punch, and the coordinator
// brings them in by turns.
TEST_F(LevelRoad, TheFirstFloorIsFoughtToItsLastFlowByRightTaps) {
    // The profile has to be in the folder before the executable starts, so a failed seed ends the
    // test here.
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir_ / "data", 6));
    const Outcome r = qs_app_test::run_script(dir_ / "data", "first_floor.qs");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    size_t at = 0;
    // The last line is looked for only from the flow start on, so a completion printed before the
    // floor's two flows were set up would not count.
    for (const char* line : {"scene \"Lighthouse_Floor1\" loaded",
                             "[QS-DIAG-FLOW] StartLevelFlowSystem params=Lighthouse_Floor1 flows=2 | "
                             "FlowToLinearWaveParameters | FlowToLinearWaveParameters",
                             "[QS-DIAG-LVL] Level.LastFlowComplete called"}) {
        SCOPED_TRACE(line);
        const size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.output;
        at = found;
    }
}

TEST_F(LevelRoad, ArgumentsAreCheckedBeforeTheRunAndUnknownFloorsLoadNothing) {
    // The first line is valid and the second has two numbers where three are needed. The missing
    // Boot scene below shows that the whole script is checked before its first wait runs.
    const Outcome bad = Play(Write("short.txt", "wait 0.1\nload-level 0 0\n"));
    EXPECT_EQ(bad.code, 4) << bad.output;
    EXPECT_NE(bad.output.find("short.txt:2:"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("scene \"Boot\" loaded"), std::string::npos) << bad.output;

    const Outcome word = Play(Write("word.txt", "load-level 0 x 1\n"));
    EXPECT_EQ(word.code, 4) << word.output;
    EXPECT_NE(word.output.find("word.txt:1:"), std::string::npos) << word.output;

    // Three well-formed numbers pass the check even though no such floor exists. The request then
    // loads nothing while the script runs on to its quit, so the exit code is 0 and no error line
    // appears.
    const Outcome none = Play(Write("none.txt", "wait 3\nload-level 9 9 9\nwait 1\nquit\n"));
    EXPECT_EQ(none.code, 0) << none.output;
    EXPECT_EQ(none.output.find("LoadingMap"), std::string::npos) << none.output;
    EXPECT_EQ(none.output.find("[error]"), std::string::npos) << none.output;
}

TEST_F(LevelRoad, AFirstRunStoresUpgradedProgressAndScriptsCheckTheFloors) {
    const Outcome first =
        Play(Write("first.txt", "wait 3\nexpect-floor 0 0 0 unlocked\nexpect-floor 0 0 1 locked\nquit\n"));
    ASSERT_EQ(first.code, 0) << first.output;
    {
        // The inner block ends this store's life before the next launch opens the same folder.
        eng::SqlitePrefs prefs(dir_ / "data");
        EXPECT_EQ(prefs.get_string("LevelDataUpgraded"), "True");
        // The whole text is compared, so a field that is added, renamed or reordered in the save
        // format fails here.
        EXPECT_EQ(prefs.get_string("LevelProgressionData"),
                  "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|9223372036854775807|Score|0|BonusClaimed|False"
                  "|PerfectRun|False|NumStars|0");
    }

    // The first launch found floor 0 0 1 locked. Requesting it by script opens it without a win on
    // the floor before, and the floor after it stays locked.
    const Outcome played = Play(Write("played.txt",
                                      "wait 3\nload-level 0 0 1\nwait 2\nexpect-floor 0 0 1 unlocked\n"
                                      "expect-floor 0 0 2 locked\nquit\n"));
    EXPECT_EQ(played.code, 0) << played.output;

    const Outcome wrong = Play(Write("wrong.txt", "wait 3\nload-level 0 0 1\nwait 2\nexpect-floor 0 0 1 completed\n"));
    EXPECT_EQ(wrong.code, 4) << wrong.output;
    EXPECT_NE(wrong.output.find("wrong.txt:4:"), std::string::npos) << wrong.output;
    EXPECT_NE(wrong.output.find("floor 0 0 1 is unlocked, not completed"), std::string::npos) << wrong.output;

    const Outcome word = Play(Write("word.txt", "expect-floor 0 0 1 open\n"));
    EXPECT_EQ(word.code, 4) << word.output;
    EXPECT_NE(word.output.find("word.txt:1:"), std::string::npos) << word.output;
}

}  // namespace
