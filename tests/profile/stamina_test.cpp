// Stamina per game mode: spending at level start, the wall-clock refill across restarts, endless
// pauses and notifications.
#include <gtest/gtest.h>

#include "core/localization.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_notifications.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/save_text.hpp"
#include "profile/stamina_bridge.hpp"
#include "profile/utc_now.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::Mode;
using qs::StaminaBridge;

// The instant stored start times are counted back from. It has to match the wall clock the
// simulation starts with, which the first test reads back as text.
const eng::DateTime kNow = eng::DateTime::from_ymdhms(2026, 1, 1, 12, 0, 0);

// A running profile with the two notification texts loaded. Tests that store counts do so before
// they first ask for the bridge, which then starts from the stored values.
struct StaminaSim {
    profile_test::ProfileSim ps;
    eng::TextAsset texts;
    // The manager schedules only notifications whose text the current language holds. Named as
    // its language, the table is kept when the texts start.
    StaminaSim() {
        eng::AssetAccess::stamp(texts, eng::type_of<eng::TextAsset>(), "English");
        texts.text = "PUSH_StaminaRefilled = Stamina full\nPUSH_ArcadeStaminaRefilled = Arcade stamina full\n";
        ps.sim().world().create_object("Texts")->add<qs::Localization>()->Load(texts);
    }
    eng::Sim& sim() { return ps.sim(); }
    eng::MemoryPrefs& prefs() { return ps.sim().prefs(); }
    StaminaBridge& bridge() { return *StaminaBridge::Instance(); }
    qs::LevelManager& levels() { return *qs::LevelManager::Instance(); }
    qs::FrontendLocalNotificationManager& notes() { return *qs::FrontendLocalNotificationManager::Instance(); }
    // Writes the two prefs of one mode: the count and the start of the interval that is running.
    // store(Mode::Story, 2, 25) leaves a count of 2 and a start of 11:59:35, which is 25 s before
    // kNow.
    void store(Mode mode, int count, double startedSecondsAgo) {
        const bool arcade = mode == Mode::Arcade;
        prefs().set_int(arcade ? "player.arcade.stamina.current" : "player.stamina.current", count);
        prefs().set_string(arcade ? "player.arcade.stamina.regenstarttime" : "player.stamina.regenstarttime",
                           qs::SaveText::Date(kNow.add_seconds(-startedSecondsAgo)));
    }
    qs::StaminaRegenerator& regen(Mode mode) { return *bridge().GetStaminaContainerByMode(mode).staminaRegenerator; }
    // The type is set before the event is raised, because the charge made on LevelStarted depends
    // on it: a normal level can cost a point, an endless one does not.
    void start_level(qs::LevelType type) {
        levels().SetCurrentLevelType(type);
        levels().LevelStarted.raise();
    }
};

TEST(StaminaTest, AFirstStartIsFullWithTheClockStartedNow) {
    StaminaSim s;
    for (Mode mode : {Mode::Story, Mode::Arcade}) {
        EXPECT_EQ(s.bridge().GetCurrentStamina(mode), 5);
        EXPECT_EQ(s.bridge().GetMaxStamina(mode), 5);
    }
    // The start time is written for both modes at once, although both counts are already full and
    // nothing has to refill.
    EXPECT_EQ(s.prefs().get_string("player.stamina.regenstarttime"), "01/01/2026 12:00:00");
    EXPECT_EQ(s.prefs().get_string("player.arcade.stamina.regenstarttime"), "01/01/2026 12:00:00");
    EXPECT_FALSE(s.bridge().GetStaminaContainerByMode(Mode::Arcade).IsEnabled);  // no tuning value
    EXPECT_TRUE(s.bridge().GetStaminaContainerByMode(Mode::Story).IsEnabled);
}

// An interval lasts 10 s. From 2 points, 25 s give two more and leave 5 s to wait. From 1 point,
// 35 s give three, again with 5 s left. From 2 points, the same 35 s reach the maximum of 5, so
// the clock stops and nothing remains.
TEST(StaminaTest, StoredCountsRefillForTheTimeTheGameWasClosed) {
    struct Case {
        int count;
        double ago;
        int after;
        bool regenerating;
        double remaining;
    };
    for (Case c : {Case{2, 25, 4, true, 5}, Case{1, 35, 4, true, 5}, Case{2, 35, 5, false, 0}}) {
        StaminaSim s;
        s.store(Mode::Story, c.count, c.ago);
        // Before the first step the bridge still shows the stored count. The points for the
        // absence are added by the frame update, not by loading.
        EXPECT_EQ(s.bridge().CurrentStamina(), c.count);
        s.sim().step();
        EXPECT_EQ(s.bridge().CurrentStamina(), c.after) << c.count << " " << c.ago;
        EXPECT_EQ(s.regen(Mode::Story).isRegenerating, c.regenerating);
        // The tolerance covers the short frame that was stepped to bring the refill about.
        EXPECT_NEAR(s.bridge().TimeRemaining(), c.remaining, 0.05);
        EXPECT_EQ(s.prefs().get_int("player.stamina.current"), c.after);
        if (c.regenerating) {
            // The part of an interval already run is kept: the new start is 5 s back.
            auto stored = qs::SaveText::ReadDate(s.prefs().get_string("player.stamina.regenstarttime"));
            ASSERT_TRUE(stored);
            // The saved text holds whole seconds, so the start read back may differ from the exact
            // one by part of a second.
            EXPECT_NEAR(qs::UtcNow().seconds_since(*stored), 5, 1.0);
        }
    }
}

TEST(StaminaTest, NormalLevelsCostOneOnceTheyCountAndDiscountsNeverGiveStamina) {
    StaminaSim s;
    s.ps.profile().hasCompletedFirstTwentyMinutes = true;
    s.regen(Mode::Story).isRegenerating = false;  // full: the clock had stopped
    s.start_level(qs::LevelType::Normal);
    // One point is spent from a full count of 5, which also restarts the stopped clock from the
    // present moment. One missing point puts the notification one interval, 10 s, ahead.
    EXPECT_EQ(s.bridge().CurrentStamina(), 4);
    EXPECT_TRUE(s.regen(Mode::Story).isRegenerating);
    EXPECT_EQ(*s.regen(Mode::Story).RegenStartTime, qs::UtcNow());
    EXPECT_FLOAT_EQ(s.notes().PendingFireTime("stamina"), 10);

    // The discount lasts for one level start: the cost is held at zero instead of turning into a
    // gain, and the discount is then back at 0.
    s.bridge().ApplyStaminaDiscount(3);
    s.start_level(qs::LevelType::Normal);
    EXPECT_EQ(s.bridge().CurrentStamina(), 4);  // 1 - 3 costs nothing, not -2
    EXPECT_EQ(s.bridge().StaminaDiscount, 0);

    // Before the first twenty minutes only a replay costs.
    s.ps.profile().hasCompletedFirstTwentyMinutes = false;
    // No completion is recorded for this floor yet, so the start is free and the count stays at 4.
    s.levels().SetLatestLevelData(0, 0, 2, false);
    s.start_level(qs::LevelType::Normal);
    EXPECT_EQ(s.bridge().CurrentStamina(), 4);
    qs::LevelProgressionData::Unlock(0, 0, 0, 2);
    qs::LevelProgressionData::SetFloorCompletionData(0, 0, 0, 2, {30, 100, false, false, 1});
    // The same floor now has a completion, so starting it is a replay and costs a point even with
    // the flag still false.
    s.start_level(qs::LevelType::Normal);
    EXPECT_EQ(s.bridge().CurrentStamina(), 3);

    // Arcade is charged from its own count, 5 down to 4, while the first-twenty-minutes flag is
    // still false. A negative fire time means that no notification is pending.
    s.levels().SetCurrentGameMode(Mode::Arcade);
    s.levels().SetLatestLevelData(1, 0, 0, false);
    s.start_level(qs::LevelType::Normal);
    EXPECT_EQ(s.bridge().GetCurrentStamina(Mode::Arcade), 4);
    EXPECT_LT(s.notes().PendingFireTime("arcadeStamina"), 0);  // never scheduled
}

// Both modes start with 3 points and 4 s of the current interval behind them. An endless level has
// to freeze both clocks, keep those 4 s and hand them back when the level ends.
TEST(StaminaTest, EndlessRunsSpendNothingAndPauseTheRefill) {
    StaminaSim s;
    s.store(Mode::Story, 3, 4);
    s.store(Mode::Arcade, 3, 4);
    s.bridge().ApplyStaminaDiscount(3);
    s.start_level(qs::LevelType::Endless);
    EXPECT_EQ(s.bridge().CurrentStamina(), 3);
    // The discount is used up by the endless start too, although there was no cost to take it
    // from.
    EXPECT_EQ(s.bridge().StaminaDiscount, 0);
    EXPECT_TRUE(s.bridge().ShouldPauseStaminaRegen);

    // Without the pause these thirty seconds would fill both counts: 4 s plus 30 s hold three
    // whole intervals, and only two points are missing.
    s.sim().steps(64 * 30);  // thirty seconds in the level
    EXPECT_EQ(s.bridge().GetCurrentStamina(Mode::Story), 3);
    EXPECT_EQ(s.bridge().GetCurrentStamina(Mode::Arcade), 3);  // the other mode waits too

    s.levels().LevelFail.raise();
    EXPECT_FALSE(s.bridge().ShouldPauseStaminaRegen);
    // The Story clock goes on from the 4 s it had run: 6 s to the next point.
    EXPECT_NEAR(s.bridge().TimeRemaining(), 6, 0.1);
    // Two points are missing at 10 s each, which makes 20. The 4 s already run are not taken off.
    EXPECT_FLOAT_EQ(s.notes().PendingFireTime("stamina"), 20);
    // Seven seconds pass the 6 s that were left, so exactly one point arrives.
    s.sim().steps(64 * 7);
    EXPECT_EQ(s.bridge().CurrentStamina(), 4);

    // A stopped time scale lets the refill run during an endless level.
    s.start_level(qs::LevelType::Endless);
    // With the time scale at 0 the steps still move the wall clock. Arcade had 4 s behind it, and
    // the 7 s and 11 s stepped since make 22 s, enough for the two points from 3 to 5.
    s.sim().clock().set_time_scale(0);
    s.sim().steps(64 * 11);
    EXPECT_EQ(s.bridge().GetCurrentStamina(Mode::Arcade), 5);
}

TEST(StaminaTest, QueriesLabelsAndGivingStamina) {
    StaminaSim s;
    StaminaBridge& b = s.bridge();
    // Arcade goes from 5 to 1 and then to 0. One point is already too few for
    // HasEnoughStamina(true), yet GetHasStaminaLeft says yes at 0 for this mode, whose container
    // is not enabled.
    b.GetStaminaContainerByMode(Mode::Arcade).staminaSaveData->ReduceStaminaBy(4);
    EXPECT_FALSE(b.HasEnoughStamina(true));
    b.GetStaminaContainerByMode(Mode::Arcade).staminaSaveData->ReduceStaminaBy(1);
    EXPECT_TRUE(b.GetHasStaminaLeft(Mode::Arcade));
    EXPECT_TRUE(b.HasEnoughStamina(false));

    // Fractions are cut, not rounded: 65.7 s show as one minute and five seconds. Zero gives an
    // empty text instead of 00:00.
    EXPECT_EQ(qs::StaminaRegenTimeRemainingLabel::Format(65.7), "01:05");
    EXPECT_EQ(qs::StaminaRegenTimeRemainingLabel::Format(0), "");
    EXPECT_EQ(qs::StaminaRegenTimeRemainingLabel::Format(3600 + 61), "01:01");  // hours dropped

    b.ClearStamina();
    EXPECT_EQ(b.CurrentStamina(), 0);
    EXPECT_FALSE(b.GetHasStaminaLeft(Mode::Story));
    // A notification is planted first so that its removal can be seen. Adding 7 to an empty count
    // stops at 5, and reaching the maximum halts the clock and cancels the notification.
    s.notes().CreateNotification("stamina", 50);
    b.AddStamina(7);
    EXPECT_EQ(b.CurrentStamina(), 5);
    EXPECT_FALSE(s.regen(Mode::Story).isRegenerating);
    EXPECT_LT(s.notes().PendingFireTime("stamina"), 0);
    const auto& calls = s.notes().Calls();
    // Filling up Story ends with one call for the key of each mode, Story's before Arcade's.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].key, "stamina");
    EXPECT_EQ(calls.back().key, "arcadeStamina");

    // Negative reductions may exceed the maximum; full counts are never raised by a refill.
    b.GetStaminaSaveData().ReduceStaminaBy(-3);
    EXPECT_EQ(b.CurrentStamina(), 8);
    EXPECT_TRUE(b.AtFullStamina());
    EXPECT_FALSE(b.IsStaminaFullForMode(Mode::Story));
}

TEST(StaminaTest, UnusableIntervalsAndStartTimesAreSafe) {
    {
        StaminaSim s;
        s.store(Mode::Story, 1, 100);
        // An interval of zero cannot be divided into the 100 s of absence. It has to give no
        // points and schedule nothing, and the count stays at 1.
        s.bridge().GetStaminaContainerByMode(Mode::Story).staminaRegenerator->timeBetweenRegen = 0;
        s.regen(Mode::Story).TimeBetweenRegen = 0;
        s.sim().steps(4);
        EXPECT_EQ(s.bridge().CurrentStamina(), 1);
        s.regen(Mode::Story).RequestStaminaRegen();
        EXPECT_LT(s.notes().PendingFireTime("stamina"), 0);
    }
    {
        // Neither text can be read as a date. A full count is left without a start time, while a
        // count below the maximum gets a new one, now, which is also written back to the prefs.
        StaminaSim s;
        s.prefs().set_int("player.stamina.current", 5);
        s.prefs().set_string("player.stamina.regenstarttime", "yesterday");
        s.prefs().set_int("player.arcade.stamina.current", 2);
        s.prefs().set_string("player.arcade.stamina.regenstarttime", "13/45/2026 99:00:00");
        EXPECT_FALSE(s.regen(Mode::Story).RegenStartTime.has_value());
        EXPECT_EQ(*s.regen(Mode::Arcade).RegenStartTime, qs::UtcNow());
        EXPECT_EQ(s.prefs().get_string("player.arcade.stamina.regenstarttime"), "01/01/2026 12:00:00");
    }
    {
        // An absence of two thousand years is more points than an int holds; the lowest count
        // only climbs, it never wraps.
        StaminaSim s;
        s.prefs().set_int("player.stamina.current", 0);
        s.prefs().set_string("player.stamina.regenstarttime", "01/01/0001 00:00:00");
        s.prefs().set_int("player.arcade.stamina.current", INT32_MIN);
        // The difference between the maximum and this count does not fit in an int either. The 25
        // s hold two intervals, so the result must be the lowest value plus 2.
        s.store(Mode::Arcade, INT32_MIN, 25);
        EXPECT_EQ(s.bridge().CurrentStamina(), 0);
        s.sim().step();
        EXPECT_EQ(s.bridge().CurrentStamina(), 5);
        EXPECT_EQ(s.bridge().GetCurrentStamina(Mode::Arcade), INT32_MIN + 2);
    }
}

}  // namespace

namespace {

TEST(StaminaTest, LabelsShowTheCountAndTheTimeToTheNextPoint) {
    StaminaSim s;
    // With 3 s of the interval run, 7 s are left. The frame that is stepped takes a little off,
    // and the cut fraction makes it 00:06.
    s.store(Mode::Story, 3, 3);
    StaminaBridge& b = s.bridge();
    eng::Object* count = s.sim().world().create_object("Count");
    auto* countText = count->add<eng::ui::Label>();
    count->add<qs::StaminaLabel>();
    eng::Object* timer = s.sim().world().create_object("Timer");
    auto* timerText = timer->add<eng::ui::Label>();
    auto* remaining = timer->add<qs::StaminaRegenTimeRemainingLabel>();
    s.sim().step();
    EXPECT_EQ(countText->text(), "3");
    EXPECT_EQ(timerText->text(), "00:06");
    EXPECT_EQ(remaining->timerString, "00:06");
    // The count label follows the change itself, without a frame in between. The timer label is
    // refreshed by the frame update, so it needs the step further down.
    b.AddStamina(1);
    EXPECT_EQ(countText->text(), "4");
    b.AddStamina(1);
    s.sim().step();
    EXPECT_EQ(countText->text(), "5");
    EXPECT_EQ(timerText->text(), "");  // full: nothing to wait for
    EXPECT_EQ(remaining->timerString, "00:06");

    // The label follows the other mode's changes too, whichever changed.
    b.GetStaminaContainerByMode(Mode::Arcade).staminaSaveData->ReduceStaminaBy(2);
    EXPECT_EQ(countText->text(), "3");
}

}  // namespace

namespace {

TEST(StaminaTest, RefillsHideTheFailPanelAndTheMapAsksAboutTheLastVisitedFloor) {
    StaminaSim s;
    // The 15 s since the stored start hold one whole interval, so the first step takes the count
    // from 1 to 2. That gain is what hides the panel.
    s.store(Mode::Story, 1, 15);
    eng::Object* panel = s.sim().world().create_object("OutOfStamina");
    s.bridge().SetStaminaFailPanel(nullptr);  // nothing to hold
    s.bridge().SetStaminaFailPanel(panel);
    s.sim().step();
    EXPECT_EQ(s.bridge().CurrentStamina(), 2);
    EXPECT_FALSE(panel->active_self());

    // Down to the last point: emptied, then one given, the clock left running.
    s.notes().CreateNotification("stamina", 50);
    s.ps.profile().DownToLastStamina();
    EXPECT_EQ(s.bridge().CurrentStamina(), 1);
    EXPECT_TRUE(s.regen(Mode::Story).isRegenerating);
    EXPECT_LT(s.notes().PendingFireTime("stamina"), 0);

    // Before the first twenty minutes the map charges only for a floor already done.
    qs::LevelProgressionData::Unlock(0, 0, 0, 2);
    qs::LevelProgressionData::SetFloorCompletionData(0, 0, 0, 2, {30, 100, false, false, 1});
    // Floor 3 has no completion, so visiting it from the map is free. Floor 2 has one, and the
    // answer changes with nothing else altered.
    s.levels().HistoricalContainer()->LastTowerVisitedLevel = qs::CurrentLevelData(0, 0, 3);
    EXPECT_FALSE(s.bridge().ShouldTakeStaminaFromMap());
    s.levels().HistoricalContainer()->LastTowerVisitedLevel = qs::CurrentLevelData(0, 0, 2);
    EXPECT_TRUE(s.bridge().ShouldTakeStaminaFromMap());
    EXPECT_FALSE(s.bridge().ShouldTakeStamina());  // the latest level is not that floor
}

}  // namespace
