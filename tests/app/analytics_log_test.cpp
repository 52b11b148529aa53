// The run's analytics log through the executable: --analytics-log leaves one CSV file of the
// session's named events in the data folder, and the session's counters in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "tests/app/analytics_log.hpp"
#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

qs_app_test::RunResult RunAnalyticsLogScript(const fs::path& data, bool withLog) {
    return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --fixed-step 0.015625 --seed 1 --strict --data '" +
                                  data.string() + "' --resources '" + QS_SOURCE_DIR + "/tests/app/resources'" +
                                  (withLog ? " --analytics-log" : "") + " --script '" + QS_SOURCE_DIR +
                                  "/tests/app/scripts/analytics_log.qs'");
}

TEST(AnalyticsLogRun, TheIntroMovieRunLeavesItsLogAndTheSessionCounters) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-log");
    const fs::path data = dir / "data";
    fs::create_directories(data);

    const qs_app_test::RunResult first = RunAnalyticsLogScript(data, true);
    ASSERT_EQ(first.code, 0) << first.output;
    const std::vector<fs::path> files = qs_app_test::AnalyticsLogFiles(data);
    ASSERT_EQ(files.size(), 1u);
    std::string error;
    const auto lines = qs_app_test::ReadAnalyticsLog(files[0], &error);
    ASSERT_TRUE(lines) << error;
    const auto intro = std::find_if(lines->begin(), lines->end(), [](const qs_app_test::AnalyticsLogLine& l) {
        return l.name == "Tutorial.Intro_Movie";
    });
    ASSERT_NE(intro, lines->end());
    EXPECT_EQ(intro->tier, "TierTwo");
    std::string firstStart;
    {
        eng::SqlitePrefs prefs(data);
        EXPECT_EQ(prefs.get_int("analytics_sessionId"), 2);
        EXPECT_EQ(prefs.get_int("analytics_sessionStarted", -1), 0);
        EXPECT_EQ(prefs.get_int("analytics_setFirstTime"), 1);
        firstStart = prefs.get_string("analytics_firstStartTime");
        EXPECT_FALSE(firstStart.empty());
    }

    for (const fs::path& file : files) fs::remove(file);
    const qs_app_test::RunResult second = RunAnalyticsLogScript(data, false);
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_TRUE(qs_app_test::AnalyticsLogFiles(data).empty()) << "no log without --analytics-log";
    {
        eng::SqlitePrefs prefs(data);
        EXPECT_EQ(prefs.get_int("analytics_sessionId"), 3);
        EXPECT_EQ(prefs.get_string("analytics_firstStartTime"), firstStart);
    }
    fs::remove_all(dir);
}

TEST(AnalyticsLogRun, AClickOnTheHomeScreensButtonLogsTheMenuVisit) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-menu");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const qs_app_test::RunResult run = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --fixed-step 0.015625 --seed 1 --strict --data '" + data.string() +
        "' --resources '" + QS_SOURCE_DIR + "/tests/app/resources' --analytics-log --script '" + QS_SOURCE_DIR +
        "/tests/app/scripts/analytics_menu_trigger.qs'");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<fs::path> files = qs_app_test::AnalyticsLogFiles(data);
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    std::vector<std::string> homeLines;
    for (std::string line; std::getline(in, line);)
        if (line.find("Menu.ScreenHome") != std::string::npos) homeLines.push_back(line);
    // The router presses the same button when Play opens the menu on the home screen, then the
    // script clicks it.
    ASSERT_EQ(homeLines.size(), 2u);
    const std::string ending = "Menu.ScreenHome, \"session_id\":1";
    for (const std::string& line : homeLines) {
        ASSERT_GE(line.size(), ending.size()) << line;
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << line;
    }
    fs::remove_all(dir);
}

TEST(AnalyticsLogRun, TheReaderTakesTheLinesTheProviderWrites) {
    const auto line = qs_app_test::ParseAnalyticsLogLine(
        "2024-05-01 18:04:09, TierTwo, Combat.Equipment_Used, \"session_id\":12,\"name\":a, b,\"n\":5");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->utcTime, "2024-05-01 18:04:09");
    EXPECT_EQ(line->name, "Combat.Equipment_Used");
    EXPECT_EQ(line->attributes,
              (std::vector<std::pair<std::string, std::string>>{{"session_id", "12"}, {"name", "a, b"}, {"n", "5"}}));
    const auto bare = qs_app_test::ParseAnalyticsLogLine("2024-05-01 18:04:09, TierOne, Menu.Open, ");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->attributes.empty());
    for (const char* bad : {"", "2024-05-01 18:04:09, TierThree, X, ", "2024-05-01 18:04:09, TierOne, X"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(qs_app_test::ParseAnalyticsLogLine(bad));
    }
}

}  // namespace
