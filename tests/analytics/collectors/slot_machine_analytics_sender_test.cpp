// The slot machine's reports: each event's name and attributes in order, read afresh from the
// screen and the statistics at every send.
#include "analytics/collectors/slot_machine_analytics_sender.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/slot_machine_state.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Stands in for the slot screen. The tests write `uses` directly, so the consecutive-play count
// can change between two sends without a real screen.
struct FakeSlotScreen : qs::SlotMachineAnalyticsSource {
    int uses = 0;
    int ConsecutiveUses() const override { return uses; }
};

// The members are declared in the order they depend on one another: the session and the statistics
// are built from `sim`, and the sender is built from `screen` and `stats`. Members are initialised
// in declaration order, so moving one up would hand it an unbuilt neighbour.
struct SlotSenderScene {
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session{sim};
    FakeSlotScreen screen;
    qs::SlotMachineSaveLoadHandler stats{sim.prefs()};
    qs::SlotMachineAnalyticsSender sender{screen, stats};

    SlotSenderScene() {
        qs::AnalyticsSubmitter::SessionID() = 12;
        // The defaults are loaded before the attempts are set, because loading them afterwards
        // could overwrite the 4. Statistics that a test leaves alone keep these defaults, and one
        // of them is visible below as the text "Infinity".
        stats.LoadDefaultValues();
        stats.attemptsLeft = 4;
        screen.uses = 2;
    }
    // The last call of any kind: the user update is not a named event.
    qs::RecordedAnalyticsEvent Last() const { return session.record.back().event; }
    // Like Last(), this needs at least one recorded call, since back() on an empty container is
    // undefined.
    qs::AnalyticsProviderOperation LastOperation() const { return session.record.back().operation; }
};

TEST(SlotMachineAnalyticsSender, EachEventCarriesItsAttributesInOrder) {
    SlotSenderScene s;
    const Attributes common = {{"session_id", "12"}, {"slot_consecutive_play", "2"}, {"slot_current_attempts", "4"}};
    // Puts a row's own attributes after a copy of the three common ones. The comparison below is
    // between vectors, so the position counts as well as the content.
    auto with = [&](Attributes more) {
        Attributes out = common;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // These two times are 30 hours apart (one day and six hours). Divided by the 4 openings below,
    // they give the expected average of "7.5".
    s.stats.FirstTimeOpened = eng::DateTime::from_ymdhms(2026, 1, 1, 0, 0, 0);
    s.stats.LastTimeOpened = eng::DateTime::from_ymdhms(2026, 1, 2, 6, 0, 0);
    s.stats.OpenedCount = 4;
    s.stats.MaxHoursBetweenOpen = 25.5;
    s.stats.MinHoursBetweenOpen = 1e-5;
    // One third has no finite decimal form, so the expected "0.333333333333333" shows the text
    // stopping at 15 significant digits.
    s.stats.MaxHoursBetweenOpenWithMultiplier = 1.0 / 3.0;
    // A tick is 100 ns, so 10'000'000 ticks make a second and this span is 10 hours. Over 4
    // openings it gives the expected "2.5" for the average with multiplier.
    s.stats.AccumulatedTimeOpenWithMultiplier = qs::SaveText::TimeSpan(int64_t(10) * 3600 * 10'000'000);
    s.stats.TotalSlotGoldEarned = 6;
    s.stats.TotalSlotCashEarned = 350;
    s.stats.TotalSlotCashSpent = 500;

    // One row for each report. The lambdas capture nothing, which lets them convert to the plain
    // function pointer in `send`. The "User" row lists its attributes without with(), because the
    // user update carries none of the three common ones.
    const struct {
        const char* name;
        void (*send)(qs::SlotMachineAnalyticsSender&);
        Attributes attributes;
    } rows[] = {
        {"slot.open", [](qs::SlotMachineAnalyticsSender& x) { x.SendOpenAnalyticsEvent(); }, common},
        {"slot.open.average.data", [](qs::SlotMachineAnalyticsSender& x) { x.SendOpenAverageDataAnalyticsEvent(); },
         with({{"slot_average_time_between_open", "7.5"},
               {"slot_min_time_between_open", "1E-05"},
               {"slot_max_time_between_open", "25.5"},
               {"slot_average_time_between_open_with_multiplier", "2.5"},
               {"slot_min_time_between_open_with_multiplier", "Infinity"},
               {"slot_max_time_between_open_with_multiplier", "0.333333333333333"}})},
        {"slot.close", [](qs::SlotMachineAnalyticsSender& x) { x.SendClosedAnalyticsEvent(); }, common},
        {"slot.attempt.added", [](qs::SlotMachineAnalyticsSender& x) { x.SendAttemptAddedEvent(true); },
         with({{"slot_bought_cash_before_attempt_purchase", "True"}})},
        {"slot.used", [](qs::SlotMachineAnalyticsSender& x) { x.SendUsedEvent(3, -1, 2, 0, 350); },
         with({{"slot_win_combination", "3 -1 2"}, {"slot_gold_win_amount", "0"}, {"slot_cash_win_amount", "350"}})},
        {"User",
         [](qs::SlotMachineAnalyticsSender& x) { x.SendSlotUserUpdateEvent(); },
         {{"slot_gold_win_amount", "6"}, {"slot_cash_win_amount", "350"}, {"slot_cash_spent_amount", "500"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = s.session.record.size();
        row.send(s.sender);
        // Exactly one new call per send. This also guarantees that Last() and LastOperation() look
        // at this row's call and not at one left by the row before.
        ASSERT_EQ(s.session.record.size(), before + 1);
        // The std::string on the right makes this a comparison of characters; two const char*
        // would compare addresses.
        EXPECT_EQ(s.LastOperation(), row.name == std::string("User")
                                         ? qs::AnalyticsProviderOperation::SubmitUserUpdateEvent
                                         : qs::AnalyticsProviderOperation::SubmitEvent);
        EXPECT_EQ(s.Last().name, row.name);
        EXPECT_EQ(s.Last().attributes, row.attributes);
    }
}

TEST(SlotMachineAnalyticsSender, EverySendReadsTheCurrentValues) {
    SlotSenderScene s;
    s.sender.SendOpenAnalyticsEvent();
    // All three common values change after the sender was built and has already sent once, so a
    // value kept from construction or from the first send would show up in the second event.
    s.screen.uses = 0;
    s.stats.attemptsLeft = 9;
    qs::AnalyticsSubmitter::SessionID() = 13;
    s.sender.SendClosedAnalyticsEvent();
    EXPECT_EQ(s.Last().attributes,
              (Attributes{{"session_id", "13"}, {"slot_consecutive_play", "0"}, {"slot_current_attempts", "9"}}));
    s.stats.TotalSlotCashSpent = 1000;
    s.sender.SendSlotUserUpdateEvent();
    // The cash spent is the last attribute of the user update, hence back().
    EXPECT_EQ(s.Last().attributes.back().second, "1000");
}

TEST(SlotMachineAnalyticsSender, HoursUseTheGeneralFormInTheInvariantCulture) {
    namespace AA = qs::AnalyticsAttributes;
    // The same value goes through a double attribute and a float attribute. A double keeps up to
    // 15 significant digits and a float 7, so 12345678 stays whole as a double but becomes
    // 1.234568E+07 as a float. Small values turn to the exponent form between 0.0001 and 0.00001.
    const struct {
        double value;
        const char* asDouble;
        const char* asFloat;
    } rows[] = {
        {0, "0", "0"},
        {1.5, "1.5", "1.5"},
        {0.1, "0.1", "0.1"},
        {12345678, "12345678", "1.234568E+07"},
        {-0.0001, "-0.0001", "-0.0001"},
        {1e-5, "1E-05", "1E-05"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asDouble);
        EXPECT_EQ(AA::SlotMinTimeBetweenOpen(row.value).TextValue(), row.asDouble);
        // The cast is where precision is lost: this attribute is given a float, while the one
        // above takes the double as it is.
        EXPECT_EQ(AA::SlotAverageTimeBetweenOpen(float(row.value)).TextValue(), row.asFloat);
    }
}

TEST(SlotMachineAnalyticsSender, AGermanDeviceStillWritesAPoint) {
    // German writes a decimal comma, so text made with the device's culture would read "2,25" and
    // fail the comparisons below.
    eng::Sim sim({.locale = "de_DE"});
    qs_analytics_test::AnalyticsSession session{sim};
    FakeSlotScreen screen;
    qs::SlotMachineSaveLoadHandler stats{sim.prefs()};
    stats.LoadDefaultValues();
    stats.MinHoursBetweenOpen = 2.25;
    stats.MaxHoursBetweenOpenWithMultiplier = 1234.5;
    qs::SlotMachineAnalyticsSender sender{screen, stats};
    sender.SendOpenAverageDataAnalyticsEvent();
    ASSERT_EQ(session.Named().size(), 1u);
    const Attributes sent = session.Named()[0].attributes;
    // Three common attributes and six of the report's own. Index 4 is therefore the second of the
    // six, the minimum, and index 8 the last, the maximum with multiplier.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"slot_min_time_between_open", "2.25"}));
    EXPECT_EQ(sent[8], (std::pair<std::string, std::string>{"slot_max_time_between_open_with_multiplier", "1234.5"}));
}

}  // namespace
