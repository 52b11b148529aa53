// The slot machine's saved state: its text and cipher, what a bad stored value leaves behind,
// and the menu button that hands out free attempts and moves the multiplier.
#include "frontend/slot_machine_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "frontend/frontend_notifications.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/utc_now.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::SlotMachineSaveLoadHandler;
using Span = qs::SaveText::TimeSpan;

// The default the tests expect for MinHoursBetweenOpen, so any finite interval is shorter than it.
// The save text must carry it as the word Infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kTicksPerSecond = eng::DateTime::kTicksPerSecond;
const eng::DateTime kSlotNow = eng::DateTime::from_ymdhms(2026, 1, 1, 12, 0, 0);

// Ties the handler's fields by reference, so one comparison covers them all and the handler must
// outlive the result. A new saved field has to be added here, or the round-trip test will not
// notice it being lost. Floating-point values compare exactly, with no tolerance.
auto SlotFields(const SlotMachineSaveLoadHandler& h) {
    return std::tie(h.version, h.attemptsLeft, h.LastTimeUsed, h.LastTimeFreeAttemptGiven, h.TotalAmountSlotMachineUsed,
                    h.OpenedCount, h.FirstTimeOpened, h.LastTimeOpened, h.HasUsedFreeAttempt, h.HasGivenFreeAttempt,
                    h.RewardMultiplier, h.FreeAttemptsGiven, h.MinHoursBetweenOpen, h.MaxHoursBetweenOpen,
                    h.MinHoursBetweenOpenWithMultiplier, h.MaxHoursBetweenOpenWithMultiplier,
                    h.AccumulatedTimeOpenWithMultiplier, h.OpenedCountInARowWithMultiplier, h.TotalSlotGoldEarned,
                    h.TotalSlotCashEarned, h.TotalSlotCashSpent);
}

std::string Deciphered(const std::string& stored) {
    EXPECT_EQ(stored.rfind("Encrypted|", 0), 0u) << stored;
    // The prefix "Encrypted|" checked above is ten characters long, so the cipher text starts at
    // index 10.
    const auto plain = qs::SaveLoadEncryption::Decrypt(std::string_view(stored).substr(10),
                                                       SlotMachineSaveLoadHandler::secretKey, true);
    EXPECT_TRUE(plain.ok());
    return plain.text;
}

std::string Enciphered(std::string_view text) {
    return "Encrypted|" + qs::SaveLoadEncryption::Encrypt(text, SlotMachineSaveLoadHandler::secretKey, true);
}

size_t ErrorCount(const eng::Sim& sim) {
    size_t n = 0;
    for (const eng::LogRecord& r : sim.log()) n += r.level == eng::LogLevel::Error;
    return n;
}

// Both rows use one sim, so the second save replaces the first under the same key, and the error
// count at the end covers both round trips. The text is checked as well as the reloaded fields,
// because a save and a load that changed their format together would still agree with each other.
TEST(SlotMachineSaveText, EveryValueSurvivesSaveAndLoad) {
    auto sim = profile_test::bare_sim(kSlotNow);
    // The first span is 26 hours, 3 minutes and 4.5 seconds, or 93784.5 seconds, and is written
    // with the day split off: 1.02:03:04.5000000. The second, minus 90 seconds, has neither a day
    // nor a fraction part, and its sign comes first: -00:01:30.
    const struct {
        const char* name;
        Span span;
        const char* spanText;
    } rows[] = {
        {"a day and a half second", Span((((26 * 60) + 3) * 60 + 4) * kTicksPerSecond + kTicksPerSecond / 2),
         "AccumulatedTimeOpenWithMultiplier|1.02:03:04.5000000|"},
        {"a negative span", Span(-90 * kTicksPerSecond), "AccumulatedTimeOpenWithMultiplier|-00:01:30|"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotMachineSaveLoadHandler saved(sim->prefs());
        saved.attemptsLeft = 12;
        saved.LastTimeUsed = eng::DateTime{};
        saved.LastTimeFreeAttemptGiven = eng::DateTime::from_ymdhms(2025, 12, 30, 8, 15, 0);
        saved.TotalAmountSlotMachineUsed = 31;
        saved.OpenedCount = 9;
        saved.FirstTimeOpened = eng::DateTime::from_ymdhms(2025, 11, 2, 1, 2, 3);
        saved.LastTimeOpened = eng::DateTime::from_ymdhms(2025, 12, 31, 23, 59, 59);
        saved.HasUsedFreeAttempt = true;
        saved.HasGivenFreeAttempt = true;
        saved.RewardMultiplier = 1.4f;
        saved.FreeAttemptsGiven = 45;
        saved.MinHoursBetweenOpen = kInf;
        saved.MaxHoursBetweenOpen = 30.25;
        saved.MinHoursBetweenOpenWithMultiplier = kInf;
        // In double arithmetic this sum is 0.30000000000000004 and not 0.3, so the exact
        // comparison after loading fails if the text is written with too few digits.
        saved.MaxHoursBetweenOpenWithMultiplier = 0.1 + 0.2;
        saved.AccumulatedTimeOpenWithMultiplier = row.span;
        saved.OpenedCountInARowWithMultiplier = 3;
        saved.TotalSlotGoldEarned = 50;
        saved.TotalSlotCashEarned = -7;
        saved.TotalSlotCashSpent = 2500;
        saved.Save();

        const std::string text = Deciphered(sim->prefs().get_string("SlotMachineData"));
        EXPECT_EQ(text.rfind("Version|1|AttemptsLeft|12|LastTimeUsed|01/01/0001 00:00:00|", 0), 0u) << text;
        EXPECT_NE(text.find(row.spanText), std::string::npos) << text;
        EXPECT_NE(text.find("MinHoursBetweenOpen|Infinity|"), std::string::npos) << text;

        SlotMachineSaveLoadHandler loaded(sim->prefs());
        loaded.Load();
        EXPECT_EQ(SlotFields(loaded), SlotFields(saved));
        EXPECT_FALSE(sim->prefs().has("SlotMachineData.unreadable"));
    }
    EXPECT_EQ(ErrorCount(*sim), 0u);
}

TEST(SlotMachineSaveText, ABadStoredValueLoadsTheDefaultsAndIsKeptAside) {
    const std::string stray =
        "Encrypted|" + qs::SaveLoadEncryption::Encrypt("Version|1|AttemptsLeft|3", "another phrase", true);
    // Plain and enciphered text are both accepted. Otherwise a value is refused as a whole:
    // "Version|1|AttemptsLeft" has three tokens and leaves a key without a value, and 3x is not
    // read as 3. In the last row the unknown key comes after LastTimeUsed was read; attempts fall
    // back to 0, but the date stays, so the defaults do not reset LastTimeUsed. That date is
    // written month first, 05/06 being 6 May.
    const struct {
        const char* name;
        std::string stored;
        int attempts;
        bool keptAside;
        eng::DateTime lastUsed;
    } rows[] = {
        {"plain text", "Version|1|AttemptsLeft|3", 3, false, {}},
        {"enciphered text", Enciphered("Version|1|AttemptsLeft|4"), 4, false, {}},
        {"nothing stored", "", 0, false, {}},
        {"first key Foo", "Foo|1|Version|1|AttemptsLeft|3", 0, true, {}},
        {"an odd token count", "Version|1|AttemptsLeft", 0, true, {}},
        {"an unreadable value", "Version|1|AttemptsLeft|3x", 0, true, {}},
        {"an empty key", "Version|1||3", 0, true, {}},
        {"bad Base64", "Encrypted|@@@@", 0, true, {}},
        {"bad padding", "Encrypted|QUJD", 0, true, {}},
        {"another key", stray, 0, true, {}},
        {"nothing after the prefix", "Encrypted|", 0, true, {}},
        {"three parts, read as plain", "Encrypted|a|b", 0, true, {}},
        {"an unknown key after LastTimeUsed",
         Enciphered("Version|1|AttemptsLeft|3|LastTimeUsed|05/06/2020 01:02:03|Secretive|7"), 0, true,
         eng::DateTime::from_ymdhms(2020, 5, 6, 1, 2, 3)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto sim = profile_test::bare_sim(kSlotNow);
        if (row.keptAside) sim->expect_error("SlotMachineData");
        if (!row.stored.empty()) sim->prefs().set_string("SlotMachineData", row.stored);
        SlotMachineSaveLoadHandler state(sim->prefs());
        // Values that no row stores, so a field that Load left untouched would show up as 42.
        state.attemptsLeft = 42;
        state.TotalSlotCashEarned = 42;
        state.Load();
        EXPECT_EQ(state.attemptsLeft, row.attempts);
        EXPECT_EQ(state.version, 1);
        EXPECT_EQ(state.LastTimeUsed, row.lastUsed);
        // Zero attempts marks the rows that end in the defaults, whether nothing was stored or the
        // value was refused. FirstTimeOpened then becomes the current time.
        if (row.attempts == 0) {
            EXPECT_EQ(state.TotalSlotCashEarned, 0);
            EXPECT_EQ(state.MinHoursBetweenOpen, kInf);
            EXPECT_EQ(state.FirstTimeOpened, qs::UtcNow());
        }
        EXPECT_EQ(sim->prefs().has("SlotMachineData.unreadable"), row.keptAside);
        if (row.keptAside) {
            EXPECT_EQ(sim->prefs().get_string("SlotMachineData.unreadable"), row.stored);
        }
        EXPECT_EQ(ErrorCount(*sim), row.keptAside ? 1u : 0u);
        // The log may tell which pref was bad but must not quote it: neither the key phrase, nor
        // the unknown key of the last row, nor a field name from the stored text may appear.
        for (const eng::LogRecord& r : sim->log()) {
            EXPECT_EQ(r.text.find(SlotMachineSaveLoadHandler::secretKey), std::string::npos);
            EXPECT_EQ(r.text.find("Secretive"), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find("AttemptsLeft"), std::string::npos) << r.text;
        }
    }
}

// The text has an even token count and a known key, so it parses and the 3 attempts are kept, but
// without a Version entry the version ends at -1. That counts as an error, and a handler in that
// state saves an empty text, still enciphered behind the prefix.
TEST(SlotMachineSaveText, AVersionlessTextIsKeptAsideAndSavesEmpty) {
    auto sim = profile_test::bare_sim(kSlotNow);
    sim->expect_error("SlotMachineData");
    sim->prefs().set_string("SlotMachineData", "AttemptsLeft|3");
    SlotMachineSaveLoadHandler state(sim->prefs());
    state.Load();
    EXPECT_EQ(state.attemptsLeft, 3);
    EXPECT_EQ(state.version, -1);
    EXPECT_EQ(sim->prefs().get_string("SlotMachineData.unreadable"), "AttemptsLeft|3");
    EXPECT_EQ(ErrorCount(*sim), 1u);

    state.Save();
    EXPECT_EQ(Deciphered(sim->prefs().get_string("SlotMachineData")), "");
    // Reading that empty text back is a fresh start, not another bad value.
    sim->clear_log();
    // Removes the copy left by the first load, so that its absence below says something about the
    // second load.
    sim->prefs().remove("SlotMachineData.unreadable");
    SlotMachineSaveLoadHandler again(sim->prefs());
    again.Load();
    EXPECT_EQ(again.attemptsLeft, 0);
    EXPECT_EQ(again.version, 1);
    EXPECT_FALSE(sim->prefs().has("SlotMachineData.unreadable"));
    EXPECT_EQ(ErrorCount(*sim), 0u);

    SlotMachineSaveLoadHandler::Clear(sim->prefs());
    EXPECT_TRUE(sim->prefs().has("SlotMachineData"));
    // The fallback "unset" tells a stored empty string from a missing key: Clear empties the value
    // and leaves the key in place.
    EXPECT_EQ(sim->prefs().get_string("SlotMachineData", "unset"), "");
}

TEST(SlotMachineTimeHandler, FreeAttemptsAreDueAfterAPeriodAndUnusedAfterTwo) {
    // With a 24-hour period an attempt is due from exactly 24 hours on, and counts as unused from
    // exactly 48, so 47.9 is due but not yet unused. A hand-out dated in the future, -5 hours,
    // gives nothing. A period of 0 is due at once and never unused in these rows, although twice 0
    // has passed, so it does not follow the doubling rule.
    const struct {
        double hours;
        int period;
        bool give;
        bool unused;
    } rows[] = {{10, 24, false, false}, {24, 24, true, false}, {47.9, 24, true, false}, {48, 24, true, true},
                {-5, 24, false, false}, {3, 0, true, false},   {0, 0, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hours);
        const qs::SlotMachineTimeHandler timer(kSlotNow.add_seconds(-row.hours * 3600), kSlotNow, row.period);
        EXPECT_EQ(timer.ShouldGiveFreeAttempt(), row.give);
        EXPECT_EQ(timer.ShouldMarkFreeAttemptAsUnused(), row.unused);
    }
}

// A menu button waking at kSlotNow over what the test stored.
struct SlotButtonScene {
    profile_test::ProfileSim ps{std::nullopt, kSlotNow};
    qs::FrontendSlotButton* button = nullptr;

    eng::Sim& sim() { return ps.sim(); }
    // Has to run before Wake, because the button takes up its tuning and hands out attempts as it
    // wakes. The table maps a test's name to its keys and their values as text.
    void Tune(const std::map<std::string, std::map<std::string, std::string>>& table) {
        qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(table, {}, "");
    }
    // Stored `hoursAgo` after a hand-out of 5, holding 2 attempts.
    void StoreHandOut(double hoursAgo, bool spun, float multiplier) {
        // Writes through a handler of its own, which shares just the prefs with the button's.
        // Starting from the defaults leaves the fields not set below at known values.
        SlotMachineSaveLoadHandler state(sim().prefs());
        state.LoadDefaultValues();
        state.attemptsLeft = 2;
        state.FreeAttemptsGiven = 5;
        state.HasUsedFreeAttempt = spun;
        state.RewardMultiplier = multiplier;
        state.LastTimeFreeAttemptGiven = kSlotNow.add_seconds(-hoursAgo * 3600);
        state.Save();
    }
    // Adding the component wakes the button, and the hand-out has happened by the time this
    // returns, with no step of the sim. The reference belongs to the button's handler, so the
    // scene must outlive it.
    SlotMachineSaveLoadHandler& Wake() {
        button = sim().world().create_object("Button_SlotMachine")->add<qs::FrontendSlotButton>();
        return *button->saveLoadHandler;
    }
    std::vector<qs::FrontendLocalNotificationManager::Call> SlotCalls() {
        std::vector<qs::FrontendLocalNotificationManager::Call> out;
        for (const auto& c : qs::FrontendLocalNotificationManager::Instance()->Calls())
            if (c.key == "slotMachineFreeAttempt") out.push_back(c);
        return out;
    }
    size_t Warnings() const {
        size_t n = 0;
        // Reads the sim through sim_ because sim() is not const. The filter on "Slot" keeps
        // warnings from other systems out of the count.
        for (const eng::LogRecord& r : ps.sim_->log())
            n += r.level == eng::LogLevel::Warning && r.text.find("Slot") != std::string::npos;
        return n;
    }
};

TEST(FrontendSlotButton, HandsOutFreeAttemptsAndMovesTheMultiplier) {
    // With the 24-hour period, 30 hours is due but under 48: 2 + 5 attempts make 7 and the
    // multiplier climbs from 1.2 by 0.2 to 1.4. At 50 hours the attempts still come, but the
    // second period has passed and the multiplier restarts at 1.0. At 10 hours nothing moves.
    const struct {
        const char* name;
        std::optional<double> hoursAgo;  // none: nothing stored
        int attempts;
        float multiplier;
        bool handedOut;
    } rows[] = {
        {"nothing stored", std::nullopt, 5, 1.0f, true},
        {"30 hours, spun since", 30, 7, 1.4f, true},
        {"50 hours, spun since", 50, 7, 1.0f, true},
        {"10 hours, spun since", 10, 2, 1.2f, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotButtonScene scene;
        if (row.hoursAgo) scene.StoreHandOut(*row.hoursAgo, true, 1.2f);
        SlotMachineSaveLoadHandler& state = scene.Wake();
        EXPECT_EQ(state.attemptsLeft, row.attempts);
        EXPECT_EQ(scene.button->Attempts(), row.attempts);
        EXPECT_FLOAT_EQ(state.RewardMultiplier, row.multiplier);
        // The stored total of 5 becomes 10 with another hand-out. A first hand-out makes it 5 from
        // nothing, and without one the stored 5 stays.
        EXPECT_EQ(state.FreeAttemptsGiven, row.handedOut ? (row.hoursAgo ? 10 : 5) : 5);
        EXPECT_EQ(scene.button->FreeAttemptAvailable(), row.handedOut);
        const auto calls = scene.SlotCalls();
        if (!row.handedOut) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(state.LastTimeFreeAttemptGiven, kSlotNow.add_seconds(-*row.hoursAgo * 3600));
            continue;
        }
        EXPECT_EQ(state.LastTimeFreeAttemptGiven, qs::UtcNow());
        // The old notification is cleared before the next is created, in that order, so hand-outs
        // do not pile up reminders. The new one fires after a full period, 24 * 3600 = 86400
        // seconds.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, "clear");
        EXPECT_EQ(calls[1].kind, "create");
        EXPECT_EQ(calls[1].fireTime, 86400.0f);
    }
}

TEST(FrontendSlotButton, TheMultiplierStopsAtItsMaximum) {
    SlotButtonScene scene;
    // One step would give 1.9 + 0.2 = 2.1, which is cut to the maximum of 2.0.
    scene.StoreHandOut(30, true, 1.9f);
    EXPECT_FLOAT_EQ(scene.Wake().RewardMultiplier, 2.0f);
}

TEST(FrontendSlotButton, RemoteTuningIsUsedOnlyWhenItIsSound) {
    const struct {
        const char* name;
        std::map<std::string, std::map<std::string, std::string>> tuning;
        int attempts;  // stored 2, handed out 13 hours ago after a spin at 1.2
        float multiplier;
        size_t warnings;
        float fireTime;
    } rows[] = {
        {"12 hours", {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}}}, 7, 1.4f, 0, 43200},
        {"0 hours", {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "0"}}}}, 2, 1.2f, 1, 0},
        {"-3 hours", {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "-3"}}}}, 2, 1.2f, 1, 0},
        {"-5 attempts",
         {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}},
          {"SlotFreeAttemptsAwarded", {{"SlotFreeAttempts", "-5"}}}},
         7,
         1.4f,
         1,
         43200},
        {"3 attempts, step 1, maximum 5",
         {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}},
          {"SlotFreeAttemptsAwarded", {{"SlotFreeAttempts", "3"}}},
          {"SlotMultiplierIncreaseValue", {{"MultiplierIncreaseValue", "1"}}},
          {"SlotMultiplierMaxValue", {{"MultiplierMaxValue", "5"}}}},
         5,
         2.2f,
         0,
         43200},
        {"a maximum below the start",
         {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}},
          {"SlotMultiplierMaxValue", {{"MultiplierMaxValue", "0.5"}}}},
         7,
         1.4f,
         1,
         43200},
        {"a start above the maximum",
         {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}},
          {"SlotMultiplierStartValue", {{"MultiplierStartValue", "3"}}}},
         7,
         1.4f,
         1,
         43200},
        {"a negative step",
         {{"SlotHoursBetweenFreeAttempts", {{"SlotHours", "12"}}},
          {"SlotMultiplierIncreaseValue", {{"MultiplierIncreaseValue", "-1"}}}},
         7,
         1.4f,
         1,
         43200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotButtonScene scene;
        scene.Tune(row.tuning);
        scene.StoreHandOut(13, true, 1.2f);
        SlotMachineSaveLoadHandler& state = scene.Wake();
        EXPECT_EQ(state.attemptsLeft, row.attempts);
        EXPECT_FLOAT_EQ(state.RewardMultiplier, row.multiplier);
        EXPECT_EQ(scene.Warnings(), row.warnings);
        const auto calls = scene.SlotCalls();
        // A fire time of 0 marks the rows without a hand-out, which must not touch the
        // notifications. In the others 43200 is the tuned 12 hours in seconds.
        if (row.fireTime > 0) {
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[1].fireTime, row.fireTime);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // The scene's values are what the button was given; only those in force moved.
        EXPECT_EQ(scene.button->hoursBetweenFreeAttempts, 24);
    }
}

TEST(FrontendSlotButton, SavesOnPauseResumeFocusAndDisable) {
    SlotButtonScene scene;
    SlotMachineSaveLoadHandler& state = scene.Wake();
    eng::Sim& sim = scene.sim();
    // The order of the rows counts: resume needs the pause before it, and disable comes last
    // because it switches the button's object off.
    const struct {
        const char* name;
        void (*notice)(SlotButtonScene&);
    } rows[] = {
        {"pause", [](SlotButtonScene& s) { s.sim().pause(true); }},
        {"resume", [](SlotButtonScene& s) { s.sim().pause(false); }},
        {"focus lost", [](SlotButtonScene& s) { s.sim().focus(false); }},
        {"disable", [](SlotButtonScene& s) { s.button->object().set_active(false); }},
    };
    int attempts = 20;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The count differs in every row, 21 to 24, so the text checked below must come from this
        // row's save and not from an earlier one.
        state.attemptsLeft = ++attempts;
        const int saves = sim.prefs().save_count();
        row.notice(scene);
        sim.step();
        EXPECT_GT(sim.prefs().save_count(), saves);
        const std::string text = Deciphered(sim.prefs().get_string("SlotMachineData"));
        EXPECT_EQ(text.rfind("Version|1|AttemptsLeft|" + std::to_string(attempts) + "|", 0), 0u) << text;
    }
}

}  // namespace
