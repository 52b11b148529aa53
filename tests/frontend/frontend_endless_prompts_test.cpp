// The results screens' endless prompt and the probes of the player finding endless mode: when
// the map shows the notification, and the reports of its first press and the district's.
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "frontend/frontend_endless_analytics.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

// A press on the endless button changes the level manager's progression status after a delay,
// which must run on even when the results screen has stopped game time.
TEST(FrontendPromptEndlessMode, PromptsOnceItsRealTimeDelayRunsOut) {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    qs::LevelManager* levels = qs::LevelManager::Instance();
    auto* prompt = sim.world().create_object("Button_Endless")->add<qs::FrontendPromptEndlessMode>();
    prompt->delay.time = 0.1f;
    sim.step();
    sim.clock().set_time_scale(0);
    sim.world().send_message(&prompt->object(), "OnClick");
    // 6/64 = 0.09375 s, just under the 0.1 s delay; two more steps make 0.125 s and take it over.
    sim.steps(6);
    EXPECT_NE(levels->ProgressionStatus(), qs::LevelManager::EProgressionStatus::PromptingEndless);
    sim.steps(2);
    EXPECT_EQ(levels->ProgressionStatus(), qs::LevelManager::EProgressionStatus::PromptingEndless);
    EXPECT_FALSE(prompt->delay.IsSet());
}

// The button does not show a message itself. It asks the messaging manager, which schedules a call
// of its own, so the test looks for that pending call by name. The button's delay and the
// manager's are two separate waits, one after the other.
TEST(FrontendRequestIGMButton, AsksForTheLatestLevelsMessageAfterItsDelayOrAtOnceWhenSwitchedOff) {
    const struct {
        const char* name;
        bool endlessLatest;
        bool disableEarly;  // switched off two frames into the delay
    } rows[] = {
        {"floor, delay runs out", false, false},
        {"endless, delay runs out", true, false},
        {"floor, switched off while set", false, true},
        {"endless, switched off while set", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        eng::Sim& sim = ps.sim();
        // The latest level recorded here, and not a setting on the button, decides which of the
        // two messages is asked for.
        qs::LevelManager::Instance()->SetLatestLevelData(0, 0, row.endlessLatest ? 0 : 1, row.endlessLatest);
        auto* messaging = sim.world().create_object("InGameMessaging")->add<qs::IGMManager>();
        auto* button = sim.world().create_object("Button_Message")->add<qs::FrontendRequestIGMButton>();
        // 0.25 s is 16 steps of 1/64 s, which the step counts below approach from both sides.
        button->delay.time = 0.25f;
        button->igmDelay = 3;
        // Deliberately set to the opposite of the right value, so the later check proves that the
        // button overwrites it from the latest level.
        button->forEndless = !row.endlessLatest;
        sim.step();
        const char* expected = row.endlessLatest ? "OnEndlessComplete" : "OnFloorComplete";
        const char* other = row.endlessLatest ? "OnFloorComplete" : "OnEndlessComplete";
        sim.world().send_message(&button->object(), "OnClick");
        sim.steps(2);
        EXPECT_FALSE(messaging->is_invoking(expected)) << "asked before its delay";
        if (row.disableEarly) {
            // Switching off with the countdown set makes the request at once, so the check that
            // follows needs no further step.
            button->set_enabled(false);
        } else {
            // 15 steps since the press, 0.234375 s: still short of the delay. The next three make
            // 18 steps, or 0.28125 s, and pass it.
            sim.steps(13);
            EXPECT_FALSE(messaging->is_invoking(expected)) << "asked before its delay";
            sim.steps(3);
        }
        EXPECT_TRUE(messaging->is_invoking(expected));
        // The other message must not be pending as well, which would happen if the button followed
        // its preset flag in addition to the recorded level.
        EXPECT_FALSE(messaging->is_invoking(other));
        EXPECT_EQ(button->forEndless, row.endlessLatest);
        EXPECT_FALSE(button->delay.IsSet());
        // The manager waits its own scaled delay: still pending just short of it.
        sim.steps(int(64 * 3) - 2);
        EXPECT_TRUE(messaging->is_invoking(expected));
        // Switched off (again) with no delay set, the button asks nothing more.
        messaging->cancel_invoke();
        // In the rows that switched the button off early it is still off, and it has to be on
        // again for the next switch to be a real change.
        button->set_enabled(true);
        sim.step();
        button->set_enabled(false);
        EXPECT_FALSE(messaging->is_invoking());
    }
}

// No messaging manager is created in this world. The press must still finish its countdown, or the
// button would remain set, and the absence must not be logged as an error.
TEST(FrontendRequestIGMButton, WithoutTheMessagingManagerOnlyTheDelayIsReset) {
    profile_test::ProfileSim ps;
    auto* button = ps.sim().world().create_object("Button_Message")->add<qs::FrontendRequestIGMButton>();
    ps.sim().step();
    ps.sim().world().send_message(&button->object(), "OnClick");
    ps.sim().steps(2);
    EXPECT_FALSE(button->delay.IsSet());
    EXPECT_TRUE(ps.sim().unclaimed_errors().empty());
}

// Three buttons share one component type and differ only in their fields, so the counters show how
// the fields steer the report.
TEST(FrontendSendAnalyticsEvent, AClickReportsItsPauseEventAndWhetherItIsTheObjectivesOne) {
    profile_test::ProfileSim ps;
    using Kind = qs::FrontendSendAnalyticsEvent::PauseEventType;
    auto* pause = ps.sim().world().create_object("Button_Pause")->add<qs::FrontendSendAnalyticsEvent>();
    pause->PauseEvent = Kind::StartPause;
    auto* panel = ps.sim().world().create_object("Button_Panel")->add<qs::FrontendSendAnalyticsEvent>();
    panel->PauseEvent = Kind::StartPause;
    // Same event kind as the plain pause button; this flag alone keeps it from being counted.
    panel->IsObjectivesEvent = true;
    auto* info = ps.sim().world().create_object("Button_Info")->add<qs::FrontendSendAnalyticsEvent>();
    info->PauseEvent = Kind::ObjInfo2;
    ps.sim().step();
    // The counters are static and outlive any one button, so they are cleared just before the
    // presses to make the totals belong to this test.
    qs::AnalyticsSubmitter::ResetPauseCounters();
    for (auto* button : {pause, panel, info}) ps.sim().world().send_message(&button->object(), "OnClick");
    // Two buttons sent StartPause, and one was counted.
    EXPECT_EQ(qs::AnalyticsSubmitter::PauseCount(), 1) << "the objectives panel's pause is not counted";
    EXPECT_EQ(qs::AnalyticsSubmitter::InfoCount(2), 1);
}

// All three conditions must hold: a profile exists, the opening is behind it and its highest wave
// is 0. Each of the last three rows breaks one of them.
TEST(FrontendEndlessNotification, ShownToAProfilePastTheOpeningThatNeverReachedAWave) {
    const struct {
        const char* name;
        bool profile;
        bool pastOpening;
        int highestWave;
        bool shown;
    } rows[] = {
        {"past the opening, no wave", true, true, 0, true},
        {"in the opening", true, false, 0, false},
        {"a wave reached", true, true, 3, false},
        {"no profile", false, true, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        qs_analytics_test::AnalyticsSession session(ps.sim());
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        // Zero is left unset, so those rows use the value of a new profile rather than one that
        // has been written.
        if (row.highestWave) ps.profile().SetEndlessHighestLevel(row.highestWave);
        auto* probe = ps.sim().world().create_object("Probe")->add<qs::FrontendEndlessNotification>();
        if (!row.profile) {
            // Deactivating the profile's object is how these tests get a world without a
            // persistent profile. The assertion confirms that it worked, as otherwise the row
            // would test something else.
            ps.profile().object().set_active(false);
            ASSERT_EQ(qs::CustomisationPlayer::GetPersistentInstance(), nullptr);
        }
        EXPECT_EQ(probe->reference_ShowEndlessNotification(), row.shown);
    }
}

// Keeps the order of recording, which the tests rely on when they compare whole lists, and drops
// events of other families that the session may have recorded.
std::vector<std::string> EndlessEventNames(const qs_analytics_test::AnalyticsSession& session) {
    std::vector<std::string> out;
    // Finding the prefix at position 0 with the search limited to position 0 is a starts-with
    // test.
    for (const qs::RecordedAnalyticsEvent& e : session.Named())
        if (e.name.rfind("Endless.", 0) == 0) out.push_back(e.name);
    return out;
}

std::string AttributeOf(const qs::RecordedAnalyticsEvent& e, std::string_view id) {
    for (const auto& [key, value] : e.attributes)
        if (key == id) return value;
    // A marker text instead of an empty string, so a failed comparison shows that the attribute is
    // absent and not merely blank.
    return "(none)";
}

// The two submitters share static press times. The notification stores its time, and the district
// later subtracts it from its own, so the order of the presses and the play time set before each
// one fix every expected number.
TEST(FrontendEndlessAnalytics, TheNotificationAndTheDistrictReportTheirFirstPressOnly) {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    qs_analytics_test::AnalyticsSession session(sim);
    ps.profile().hasCompletedFirstTwentyMinutes = true;
    // An arbitrary number that is recognised again as the session_id attribute of the event.
    qs::AnalyticsSubmitter::SessionID() = 7;
    auto* notification = sim.world().create_object("Notification")->add<qs::FrontendEndlessPromptAnalyticsSubmitter>();
    auto* district = sim.world().create_object("District")->add<qs::FrontendEndlessDistrictAnalyticsSubmitter>();
    sim.step();

    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 100;
    sim.world().send_message(&notification->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessNotificationPressed(), 100);
    ASSERT_EQ(EndlessEventNames(session), std::vector<std::string>{"Endless.NotificationPressed"});
    // Taken as a copy, because later presses record further events and this one is still inspected
    // afterwards.
    const qs::RecordedAnalyticsEvent pressed = session.Named().back();
    ASSERT_EQ(pressed.attributes.size(), 4u);
    EXPECT_EQ(pressed.attributes[0], (std::pair<std::string, std::string>{"session_id", "7"}));
    EXPECT_EQ(pressed.attributes[1].first, "cumulative_game_time");
    EXPECT_EQ(pressed.attributes[2].first, "cumulative_mission_time");
    EXPECT_EQ(pressed.attributes[3].first, "cumulative_endlessmode_time");
    EXPECT_EQ(AttributeOf(pressed, "cumulative_game_time"), "100") << "100 s stored, a frame played";

    // The later time would show a wrongly accepted second press: the stored 100 would become 180,
    // and the difference reported further down would be 70 instead of 150.
    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 180;
    sim.world().send_message(&notification->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessNotificationPressed(), 100);
    EXPECT_EQ(EndlessEventNames(session).size(), 1u) << "a second notification press";

    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 250;
    sim.world().send_message(&district->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessDistrictPressed(), 250);
    // One district press sends two events, first its own and then the difference, which is why the
    // last recorded event is the one examined below.
    ASSERT_EQ(EndlessEventNames(session),
              (std::vector<std::string>{"Endless.NotificationPressed", "Endless.DistrictPressed",
                                        "Endless.NotificationAndDistrictDifference"}));
    const qs::RecordedAnalyticsEvent difference = session.Named().back();
    ASSERT_EQ(difference.attributes.size(), 2u);
    // 250 s at the district less 100 s at the notification.
    EXPECT_EQ(AttributeOf(difference, "endless_time_between_notification_and_district"), "150");

    sim.world().send_message(&district->object(), "OnClick");
    EXPECT_EQ(EndlessEventNames(session).size(), 3u) << "a second district press";
}

// A player still in the opening, one with a wave reached, or a missing profile sends nothing and
// leaves the stored press time at zero.
TEST(FrontendEndlessAnalytics, TheDistrictCountsOnlyForAPlayerYetToFindEndlessMode) {
    const struct {
        const char* name;
        bool profile;
        bool pastOpening;
        int highestWave;
        const char* difference;  // nullptr: nothing is sent
    } rows[] = {
        {"no notification press before", true, true, 0, "250"},
        {"in the opening", true, false, 0, nullptr},
        {"a wave reached", true, true, 2, nullptr},
        {"no profile", false, true, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        qs_analytics_test::AnalyticsSession session(ps.sim());
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        if (row.highestWave) ps.profile().SetEndlessHighestLevel(row.highestWave);
        if (!row.profile) ps.profile().object().set_active(false);
        auto* district =
            ps.sim().world().create_object("District")->add<qs::FrontendEndlessDistrictAnalyticsSubmitter>();
        qs::AnalyticsSubmitter::TotalPlayTimeSec() = 250;
        // Called directly and without a step, so no frame adds to the play time between setting it
        // and reading it.
        district->OnClick();
        if (!row.difference) {
            EXPECT_TRUE(EndlessEventNames(session).empty());
            EXPECT_EQ(qs::AnalyticsSubmitter::EndlessDistrictPressed(), 0.0f);
            // There is no event to examine in these rows, and taking the last of an empty record
            // would be undefined.
            continue;
        }
        ASSERT_EQ(EndlessEventNames(session).size(), 2u);
        EXPECT_EQ(AttributeOf(session.Named().back(), "endless_time_between_notification_and_district"),
                  row.difference);
    }
}

}  // namespace
