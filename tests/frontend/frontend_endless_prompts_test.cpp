// The results screens' endless prompt and the probes of the player finding endless mode: when
// the map shows the notification, and the reports of its first press and the district's.
#include <gtest/gtest.h>

#include "analytics/analytics_submitter.hpp"
#include "frontend/frontend_endless_analytics.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "levels/level_manager.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

TEST(FrontendPromptEndlessMode, PromptsOnceItsRealTimeDelayRunsOut) {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    qs::LevelManager* levels = qs::LevelManager::Instance();
    auto* prompt = sim.world().create_object("Button_Endless")->add<qs::FrontendPromptEndlessMode>();
    prompt->delay.time = 0.1f;
    sim.step();
    sim.clock().set_time_scale(0);
    sim.world().send_message(&prompt->object(), "OnClick");
    sim.steps(6);
    EXPECT_NE(levels->ProgressionStatus(), qs::LevelManager::EProgressionStatus::PromptingEndless);
    sim.steps(2);
    EXPECT_EQ(levels->ProgressionStatus(), qs::LevelManager::EProgressionStatus::PromptingEndless);
    EXPECT_FALSE(prompt->delay.IsSet());
}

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
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        if (row.highestWave) ps.profile().SetEndlessHighestLevel(row.highestWave);
        auto* probe = ps.sim().world().create_object("Probe")->add<qs::FrontendEndlessNotification>();
        if (!row.profile) {
            ps.profile().object().set_active(false);
            ASSERT_EQ(qs::CustomisationPlayer::GetPersistentInstance(), nullptr);
        }
        EXPECT_EQ(probe->reference_ShowEndlessNotification(), row.shown);
    }
}

std::vector<std::string> EndlessEventNames() {
    std::vector<std::string> out;
    for (const qs::AnalyticsEvent& e : qs::AnalyticsSubmitter::Submitted())
        if (e.name.rfind("Endless.", 0) == 0) out.push_back(e.name);
    return out;
}

std::string AttributeOf(const qs::AnalyticsEvent& e, std::string_view id) {
    for (const auto& [key, value] : e.attributes)
        if (key == id) return value;
    return "(none)";
}

TEST(FrontendEndlessAnalytics, TheNotificationAndTheDistrictReportTheirFirstPressOnly) {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    ps.profile().hasCompletedFirstTwentyMinutes = true;
    qs::AnalyticsSubmitter::SessionID() = "7";
    auto* notification = sim.world().create_object("Notification")->add<qs::FrontendEndlessPromptAnalyticsSubmitter>();
    auto* district = sim.world().create_object("District")->add<qs::FrontendEndlessDistrictAnalyticsSubmitter>();
    sim.step();

    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 100;
    sim.world().send_message(&notification->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessNotificationPressed(), 100);
    ASSERT_EQ(EndlessEventNames(), std::vector<std::string>{"Endless.NotificationPressed"});
    const qs::AnalyticsEvent& pressed = qs::AnalyticsSubmitter::Submitted().back();
    ASSERT_EQ(pressed.attributes.size(), 4u);
    EXPECT_EQ(pressed.attributes[0], (std::pair<std::string, std::string>{"session_id", "7"}));
    EXPECT_EQ(pressed.attributes[1].first, "cumulative_game_time");
    EXPECT_EQ(pressed.attributes[2].first, "cumulative_mission_time");
    EXPECT_EQ(pressed.attributes[3].first, "cumulative_endlessmode_time");
    EXPECT_EQ(AttributeOf(pressed, "cumulative_game_time"), "100") << "100 s stored, a frame played";

    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 180;
    sim.world().send_message(&notification->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessNotificationPressed(), 100);
    EXPECT_EQ(EndlessEventNames().size(), 1u) << "a second notification press";

    qs::AnalyticsSubmitter::TotalPlayTimeSec() = 250;
    sim.world().send_message(&district->object(), "OnClick");
    EXPECT_FLOAT_EQ(qs::AnalyticsSubmitter::EndlessDistrictPressed(), 250);
    ASSERT_EQ(EndlessEventNames(), (std::vector<std::string>{"Endless.NotificationPressed", "Endless.DistrictPressed",
                                                             "Endless.NotificationAndDistrictDifference"}));
    const qs::AnalyticsEvent& difference = qs::AnalyticsSubmitter::Submitted().back();
    ASSERT_EQ(difference.attributes.size(), 2u);
    EXPECT_EQ(AttributeOf(difference, "endless_time_between_notification_and_district"), "150");

    sim.world().send_message(&district->object(), "OnClick");
    EXPECT_EQ(EndlessEventNames().size(), 3u) << "a second district press";
}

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
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        if (row.highestWave) ps.profile().SetEndlessHighestLevel(row.highestWave);
        if (!row.profile) ps.profile().object().set_active(false);
        auto* district =
            ps.sim().world().create_object("District")->add<qs::FrontendEndlessDistrictAnalyticsSubmitter>();
        qs::AnalyticsSubmitter::TotalPlayTimeSec() = 250;
        district->OnClick();
        if (!row.difference) {
            EXPECT_TRUE(EndlessEventNames().empty());
            EXPECT_EQ(qs::AnalyticsSubmitter::EndlessDistrictPressed(), 0.0f);
            continue;
        }
        ASSERT_EQ(EndlessEventNames().size(), 2u);
        EXPECT_EQ(
            AttributeOf(qs::AnalyticsSubmitter::Submitted().back(), "endless_time_between_notification_and_district"),
            row.difference);
    }
}

}  // namespace
