// Starting a floor through the executable as the tower's fight button does: what the campaign
// refuses fails the run on the script's line and loads nothing, and an open floor walks the road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/app_runner.hpp"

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
        return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir_ / "data").string() +
                                      "' --fixed-step 0.015625 --seed 1 --strict --script '" + script.string() + "'");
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

}  // namespace
