// The run's analytics log through the executable: --analytics-log leaves one CSV file of the
// session's named events in the data folder, and the session's counters in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "tests/app/analytics_log.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"

namespace {

namespace fs = std::filesystem;

// The flag is the one difference between the two kinds of run, so whatever changes in the data
// folder's logs comes from it. The paths stand in single quotes to let the shell pass spaces
// through.
qs_app_test::RunResult RunAnalyticsLogScript(const fs::path& data, bool withLog) {
    return qs_app_test::run_shell(std::string(QS_QUELLSTAR_BIN) + " --fixed-step 0.015625 --seed 1 --strict --data '" +
                                  data.string() + "' --resources '" + QS_SOURCE_DIR + "/tests/app/resources'" +
                                  (withLog ? " --analytics-log" : "") + " --script '" + QS_SOURCE_DIR +
                                  "/tests/app/scripts/analytics_log.qs'");
}

// Two runs share one data folder, the first with the log and the second without. This shows that
// the counters are kept from run to run, and that they move on whether or not a log is written.
TEST(AnalyticsLogRun, TheIntroMovieRunLeavesItsLogAndTheSessionCounters) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-log");
    const fs::path data = dir / "data";
    fs::create_directories(data);

    const qs_app_test::RunResult first = RunAnalyticsLogScript(data, true);
    ASSERT_EQ(first.code, 0) << first.output;
    const std::vector<fs::path> files = qs_app_test::AnalyticsLogFiles(data);
    // Fatal on purpose, since files[0] is read next.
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
        // The block closes the store before the second run opens the same folder in its own
        // process.
        eng::SqlitePrefs prefs(data);
        // The folder began empty, and one run leaves 2 here; the second run leaves 3. The stored
        // number is thus one ahead of the id a first run writes in its log, which is 1 in the menu
        // test below.
        EXPECT_EQ(prefs.get_int("analytics_sessionId"), 2);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(prefs.get_int("analytics_sessionStarted", -1), 0);
        EXPECT_EQ(prefs.get_int("analytics_setFirstTime"), 1);
        // Kept for the comparison after the second run, which must find the same text: a later
        // session may not overwrite the first start time.
        firstStart = prefs.get_string("analytics_firstStartTime");
        EXPECT_FALSE(firstStart.empty());
    }

    // The first run's log has to go, or the check for an empty list below would find it and fail
    // although the second run wrote nothing.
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

// Checks the exact text at the end of the lines, so it reads the file raw instead of going through
// the parser, which would drop the quotes and separators.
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
    // The event name sits directly before the id, and the line must end after the 1, so this also
    // rules out further attributes and a session number such as 12.
    const std::string ending = "Menu.ScreenHome, \"session_id\":1";
    for (const std::string& line : homeLines) {
        // For a shorter line the subtraction below would wrap round to a huge position and substr
        // would throw, so the length is checked first.
        ASSERT_GE(line.size(), ending.size()) << line;
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << line;
    }
    fs::remove_all(dir);
}

// Feeds the parser fixed lines without running the game, so a failure here points at the reader
// and not at what the executable wrote.
TEST(AnalyticsLogRun, TheReaderTakesTheLinesTheProviderWrites) {
    // The value "a, b" holds the same ", " that separates the leading fields. It must come back
    // whole, since after the third field a pair ends just at a comma followed by a quote.
    const auto line = qs_app_test::ParseAnalyticsLogLine(
        "2024-05-01 18:04:09, TierTwo, Combat.Equipment_Used, \"session_id\":12,\"name\":a, b,\"n\":5");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->utcTime, "2024-05-01 18:04:09");
    EXPECT_EQ(line->name, "Combat.Equipment_Used");
    EXPECT_EQ(line->attributes,
              (std::vector<std::pair<std::string, std::string>>{{"session_id", "12"}, {"name", "a, b"}, {"n", "5"}}));
    // A line without attributes still carries the ", " after its name. The parser needs that
    // separator to close the third field, and then has no text left to cut into pairs.
    const auto bare = qs_app_test::ParseAnalyticsLogLine("2024-05-01 18:04:09, TierOne, Menu.Open, ");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->attributes.empty());
    // The three fail for different reasons: the empty text has no separator at all, the second has
    // an unknown tier, and the third lacks the ", " that must follow the name X.
    for (const char* bad : {"", "2024-05-01 18:04:09, TierThree, X, ", "2024-05-01 18:04:09, TierOne, X"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(qs_app_test::ParseAnalyticsLogLine(bad));
    }
}

// A shipped script run as run_script runs it, with the analytics log on; its log's lines.
std::vector<qs_app_test::AnalyticsLogLine> LoggedRun(const fs::path& data, const std::string& script) {
    const qs_app_test::RunResult r = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --data '" + data.string() +
        "' --fixed-step 0.015625 --seed 1 --strict --analytics-log --resources '" + QS_SOURCE_DIR +
        "/tests/app/resources' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/" + script + "'");
    // The checks in this helper are not fatal ones, because gtest's ASSERT macros return without a
    // value and so cannot be used in a function that returns a vector.
    EXPECT_EQ(r.code, 0) << r.output;
    const std::vector<fs::path> files = qs_app_test::AnalyticsLogFiles(data);
    EXPECT_EQ(files.size(), 1u);
    // Reading on would index into an empty list or pick one of several logs. The caller gets no
    // lines instead, and its own search for an event then fails too.
    if (files.size() != 1) return {};
    std::string error;
    auto lines = qs_app_test::ReadAnalyticsLog(files[0], &error);
    EXPECT_TRUE(lines) << error;
    return lines ? *lines : std::vector<qs_app_test::AnalyticsLogLine>{};
}

// Keeps the order of the log and its repeats, so a caller can compare a whole sequence, including
// an event that must come twice. The prefix is matched with its case.
std::vector<std::string> LoggedNames(const std::vector<qs_app_test::AnalyticsLogLine>& lines,
                                     const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& line : lines)
        if (line.name.starts_with(prefix)) names.push_back(line.name);
    return names;
}

TEST(AnalyticsLogRun, TheFirstFloorLogsItsStartAndTheTattooPerks) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-floor");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "first_floor.qs");
    // The lines are already in memory, so the folder is removed before the checks; a fatal check
    // returns early and would otherwise leave it behind.
    fs::remove_all(dir);
    const auto entered = std::find_if(lines.begin(), lines.end(), [](const qs_app_test::AnalyticsLogLine& l) {
        return l.name == "Floor.Entered_D01_T01";
    });
    ASSERT_NE(entered, lines.end());
    // Attribute gives an empty optional for a missing id, which never equals a text, so this one
    // check covers both a missing attribute and a wrong value.
    EXPECT_EQ(entered->Attribute("floor_number"), "1");
    // The perks event must be the very next line, not just a later one. The check keeps the lines
    // below from reading past the end when the floor event is the last one.
    ASSERT_NE(entered + 1, lines.end());
    EXPECT_EQ((entered + 1)->name, "tattoo.perks_used");
    EXPECT_EQ((entered + 1)->Attribute("game_mode"), "Tower");
}

TEST(AnalyticsLogRun, TheFirstFloorsRewardLogsTheCashGivenWithProgressAndTimeOfDay) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-cash");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "first_floor.qs");
    fs::remove_all(dir);
    const auto cash = std::find_if(lines.begin(), lines.end(), [](const qs_app_test::AnalyticsLogLine& l) {
        return l.name == "currency_given.Cash";
    });
    ASSERT_NE(cash, lines.end());
    EXPECT_EQ(cash->Attribute("campaign_progress"), "D01_T01_F01");
    // A missing attribute becomes an empty text, which has no dot and so fails the check below
    // instead of throwing.
    const std::string time = cash->Attribute("time_of_day").value_or("");
    const size_t dot = time.find('.');
    ASSERT_NE(dot, std::string::npos) << time;
    // The part from the dot on must be a full or a half hour: "14.30" passes and "14.15" does not.
    // The hour itself depends on the clock when the test runs, so it only has to be there.
    EXPECT_TRUE(time.substr(dot) == ".00" || time.substr(dot) == ".30") << time;
    EXPECT_FALSE(time.substr(0, dot).empty()) << time;
}

// Seeds a profile that can pay for its purchases, then compares the purchase events as one
// sequence. A missing, extra or reordered event fails, as the count is checked along with the
// names.
TEST(AnalyticsLogRun, TheDojoAndSuppliesPurchasesLogTheirEventsInOrder) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-purchases");
    {
        qs_app_test::DataSeed seed;
        seed.CompleteOpeningFloors();
        seed.SetMoney(2000, 0);
        seed.FillStamina();
        seed.MarkProfilePastOpening();
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "dojo_supplies.qs");
    fs::remove_all(dir);
    const std::vector<std::string> names = LoggedNames(lines, "game_purchase.");
    // Fatal, because names[0] and begin() + 1 below need at least one entry.
    ASSERT_EQ(names.size(), 6u);
    // Just the start of the first name is fixed here; the other five must match in full. Item_Any
    // is expected twice, once in the attack upgrade's group and once at the end.
    EXPECT_TRUE(names[0].starts_with("game_purchase.Upgrade_Attack_L")) << names[0];
    EXPECT_EQ(
        std::vector<std::string>(names.begin() + 1, names.end()),
        (std::vector<std::string>{"game_purchase.Upgrade_Attack_Any", "game_purchase.Item_Any",
                                  "game_purchase.SUP_HEALTH_S", "game_purchase.Supply_Any", "game_purchase.Item_Any"}));
}

TEST(AnalyticsLogRun, TheEndlessRunLogsItsVendingVisitAfterItsEnd) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-endless");
    fs::create_directories(dir / "data");
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "endless_run.qs");
    fs::remove_all(dir);
    // Splits the log in two: what stands before this line belongs to the run, and what follows is
    // checked to be vending or success-screen events.
    const auto firstVending = std::find_if(lines.begin(), lines.end(), [](const qs_app_test::AnalyticsLogLine& l) {
        return l.name.starts_with("vending.");
    });
    ASSERT_NE(firstVending, lines.end());
    // The records wait for the results screen: the run's own reports, its death and its end
    // among them, all come first.
    for (const char* report : {"Endless.Death", "Endless.Finished"})
        EXPECT_NE(std::find_if(lines.begin(), firstVending,
                               [&](const qs_app_test::AnalyticsLogLine& l) { return l.name == report; }),
                  firstVending)
            << report;
    for (auto line = firstVending; line != lines.end(); ++line)
        EXPECT_TRUE(line->name.starts_with("vending.") || line->name == "Endless.Success_Screen") << line->name;
    // The confirm button reports the closing, and moving on to the next section reports it again.
    EXPECT_EQ(LoggedNames(lines, "vending."),
              (std::vector<std::string>{"vending.machine_open_new", "vending.machine_close", "vending.machine_close"}));
    // The opening carries 12 attributes and the line after it 13, so an attribute dropped from
    // either event shows even though few are checked by name.
    EXPECT_EQ(firstVending->attributes.size(), 12u);
    EXPECT_EQ(firstVending->Attribute("endless_wave_reached"), "2");
    EXPECT_EQ((firstVending + 1)->attributes.size(), 13u);
}

// The names are compared as a whole list, so a second spin or a repeated closing would fail as
// surely as a missing one.
TEST(AnalyticsLogRun, TheSlotMachineLogsItsOpeningSpinAndClosing) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-slot");
    fs::create_directories(dir / "data");
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "slot_machine.qs");
    fs::remove_all(dir);
    EXPECT_EQ(LoggedNames(lines, "slot."), (std::vector<std::string>{"slot.open", "slot.used", "slot.close"}));
    EXPECT_TRUE(LoggedNames(lines, "User").empty()) << "user updates are not named events";
    const auto close = std::find_if(lines.begin(), lines.end(),
                                    [](const qs_app_test::AnalyticsLogLine& l) { return l.name == "slot.close"; });
    ASSERT_NE(close, lines.end());
    // Values are kept as the text in the log, so the counts are compared as strings.
    EXPECT_EQ(close->Attribute("slot_consecutive_play"), "0");
    EXPECT_EQ(close->Attribute("slot_current_attempts"), "4");
}

// Expects eleven consecutive lines starting at the tier-one completion. An unrelated event logged
// between two of them breaks the match, so a new event in this sequence needs its place in the
// list.
TEST(AnalyticsLogRun, AWonFirstFloorLogsItsCompletedFloorSequenceInOrder) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-floor-end");
    ASSERT_TRUE(qs_app_test::SeedPistolOnly(dir / "data", 6));
    const std::vector<qs_app_test::AnalyticsLogLine> lines = LoggedRun(dir / "data", "first_floor.qs");
    fs::remove_all(dir);
    const auto first = std::find_if(lines.begin(), lines.end(), [](const qs_app_test::AnalyticsLogLine& l) {
        return l.name == "Floor.CompletedTierOne_D01_T01";
    });
    ASSERT_NE(first, lines.end());
    // These are prefixes, not full names: "Rewards.Stars_Achieved_" accepts whatever the game puts
    // after the underscore. Entries that share a beginning are told apart by their position.
    const std::vector<std::string> expected{"Floor.CompletedTierOne_D01_T01",
                                            "Floor.Completed_D01_T01",
                                            "Floor.Completed_First_Time_D01_T01",
                                            "Floor.Completed_Any",
                                            "Rewards.Stars_Achieved_",
                                            "Combat.Melee_Damage",
                                            "Combat.Ranged_Damage",
                                            "Combat.Combo_List",
                                            "Combat.Equipment_Used",
                                            "Tutorial.Floor_Completed",
                                            "Tutorial.Floor_Progress"};
    // Makes sure eleven lines remain from the first match on, since the loop steps through them
    // without looking for the end.
    ASSERT_GE(size_t(lines.end() - first), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const qs_app_test::AnalyticsLogLine& line = *(first + std::ptrdiff_t(i));
        SCOPED_TRACE(line.name);
        EXPECT_TRUE(line.name.starts_with(expected[i])) << "expected " << expected[i];
        // The sequence opens with its one TierOne line; the ten after it must be TierTwo.
        EXPECT_EQ(line.tier, i == 0 ? "TierOne" : "TierTwo");
    }
}

// Plays the same script as the vending test but builds its own command, without the --resources
// folder that LoggedRun passes.
TEST(AnalyticsLogRun, AnEndlessRunLogsEachWaveThenTheDeathAndTheFinish) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-analytics-endless");
    fs::create_directories(dir / "data");
    const qs_app_test::RunResult r = qs_app_test::run_shell(
        std::string(QS_QUELLSTAR_BIN) + " --fixed-step 0.015625 --seed 1 --strict --analytics-log --data '" +
        (dir / "data").string() + "' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/endless_run.qs'");
    EXPECT_EQ(r.code, 0) << r.output;
    const std::vector<fs::path> files = qs_app_test::AnalyticsLogFiles(dir / "data");
    ASSERT_EQ(files.size(), 1u);
    std::string error;
    const auto lines = qs_app_test::ReadAnalyticsLog(files[0], &error);
    fs::remove_all(dir);
    ASSERT_TRUE(lines) << error;
    std::vector<std::string> sequence;
    // Reduces the log to the wave, death and finish events, so other events may come between them
    // without breaking the comparison.
    for (const qs_app_test::AnalyticsLogLine& line : *lines) {
        // The wave number joins the name, giving "Endless.Wave_Completed 1", so a skipped or
        // repeated wave shows in the sequence. A line without the attribute gives "?", which
        // matches nothing expected.
        if (line.name == "Endless.Wave_Completed")
            sequence.push_back(line.name + " " + line.Attribute("endless_wave_reached").value_or("?"));
        else if (line.name == "Endless.Death" || line.name == "Endless.Finished")
            sequence.push_back(line.name);
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"Endless.Wave_Completed 1", "Endless.Wave_Completed 2",
                                                  "Endless.Wave_Completed 3", "Endless.Death", "Endless.Finished"}));
}

}  // namespace
