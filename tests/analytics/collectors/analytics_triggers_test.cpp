// The scene pieces that make analytics happen: a button's menu report, the action that counts a
// jump or a crouch, and the tattoo page's exit report without its shop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/collectors/add_analytics_counter.hpp"
#include "analytics/collectors/analytics_trigger.hpp"
#include "analytics/collectors/tattoo_perk_analytics_container.hpp"
#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using Stat = qs::AnalyticsTrigger::Stat;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Drives scene components the way the game does, by a message, a routine or a call by name, and
// looks at what reaches the analytics record or the level's statistics. Click builds a fresh
// button for the given stat and returns the named events its click caused. It empties the record
// just before sending the message, so events from session start-up or earlier clicks are not
// counted. The other tests work on the level manager's counters and on the log.
std::vector<qs::RecordedAnalyticsEvent> Click(eng::Sim& sim, qs_analytics_test::AnalyticsSession& session, Stat stat) {
    eng::Object* button = sim.world().create_object("Button");
    button->add<qs::AnalyticsTrigger>()->StatToSubmitOnClick = stat;
    session.record.clear();
    sim.world().send_message(button, "OnClick");
    return session.Named();
}

// Read from the hub when asked, because the tests do not fix the session number. The text is
// dereferenced unchecked, so it has to be present.
std::string Session() { return *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue(); }

TEST(AnalyticsTrigger, AClickReportsTheScreenOrTheShopChoice) {
    register_game_types();
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    // None, Init and the raw value 18 are all silent: the click goes through but no named event
    // follows.
    for (Stat quiet : {Stat::None, Stat::Init, Stat(18)}) {
        SCOPED_TRACE(int(quiet));
        EXPECT_TRUE(Click(sim, session, quiet).empty());
    }
    // A screen report carries the session identifier alone, while the shop choice below adds the
    // player level and campaign progress. The attribute vectors are compared whole, so their order
    // counts too.
    const auto home = Click(sim, session, Stat::ScreenHome);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].name, "Menu.ScreenHome");
    EXPECT_EQ(home[0].attributes, (Attributes{{"session_id", Session()}}));
    const auto gold = Click(sim, session, Stat::IAPGold);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].name, "Menu.IAPGold");
    EXPECT_EQ(gold[0].attributes,
              (Attributes{{"session_id", Session()}, {"player_level", "0"}, {"campaign_progress", "D00_T00_F00"}}))
        << "no profile and no level manager";
}

TEST(AnalyticsTrigger, AShopChoiceCarriesTheProfilesLevelAndTheLatestCompletedFloor) {
    std::unique_ptr<eng::Sim> sim = progress_test::start();
    qs_analytics_test::AnalyticsSession session(*sim);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    player->playerXPState = std::make_shared<qs::profile::PlayerXPState>(
        std::make_shared<const std::vector<int>>(std::vector<int>{10, 20, 30}));
    // 20 XP reaches the thresholds 10 and 20, and the level is one more than the number reached,
    // hence 3. The zero-based floor 0, 1, 2 is reported as D01_T02_F03.
    player->playerXPState->SetXPRaw(20);
    qs::LevelManager::InstanceIfExists()->SetLatestCompletedLevelData(0, 1, 2);
    const auto gold = Click(*sim, session, Stat::IAPGold);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].attributes,
              (Attributes{{"session_id", Session()}, {"player_level", "3"}, {"campaign_progress", "D01_T02_F03"}}));
}

TEST(AddAnalyticsCounter, CountsAJumpOrACrouchInTheLevelsStatistics) {
    using Type = qs::AddAnalyticsCounter::AnalyticsType;
    struct Row {
        Type type;
        int jumps, crouches;
    };
    register_game_types();
    for (const Row& row : {Row{Type::Jump, 1, 0}, Row{Type::Crouch, 0, 1}, Row{Type::None, 0, 0}}) {
        SCOPED_TRACE(int(row.type));
        // A new simulation per row starts the counters at zero and keeps a single level manager
        // alive at a time.
        eng::Sim sim;
        auto* levels = sim.world().create_object("Level")->add<qs::LevelManager>();
        auto* counter = eng::make_asset<qs::AddAnalyticsCounter>();
        counter->Analytics = row.type;
        eng::Object* player = sim.world().create_object("Player");
        qs::ActionRoutine routine = counter->Run(eng::Ref<eng::Object>(player));
        EXPECT_FALSE(routine.Step()) << "one step, then the routine ends";
        // The counters are read after Finish, so a second count made on finishing would show up as
        // 2.
        counter->Finish(eng::Ref<eng::Object>(player), true);
        EXPECT_EQ(levels->Analytics().PlayerJumps, row.jumps);
        EXPECT_EQ(levels->Analytics().PlayerCrouches, row.crouches);
    }
}

TEST(AddAnalyticsCounter, WithoutALevelManagerCountsNothingAndMakesNone) {
    register_game_types();
    eng::Sim sim;
    auto* counter = eng::make_asset<qs::AddAnalyticsCounter>();
    counter->Analytics = qs::AddAnalyticsCounter::AnalyticsType::Jump;
    // An empty player reference is enough here. The routine must still end on its first step, and
    // the lookup must not create a manager just to count into it.
    qs::ActionRoutine routine = counter->Run(eng::Ref<eng::Object>());
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(qs::LevelManager::InstanceIfExists(), nullptr);
}

TEST(TattooPerkAnalyticsContainer, WithoutTheGearShopNothingIsSentAndOneWarningIsLogged) {
    register_game_types();
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    auto* report = sim.world().create_object("Perks")->add<qs::TattooPerkAnalyticsContainer>();
    // Cleared after the component is added, so only what the call itself sends is examined. The
    // log capture opens just before the call for the same reason.
    session.record.clear();
    eng::LogCapture capture;
    // The report is invoked by its name, so renaming the method must keep this string in step.
    report->call("FireNoBuyAnalyticsEvent");
    EXPECT_TRUE(session.Named().empty());
    EXPECT_EQ(capture.count(eng::LogLevel::Warning), 1u);
}

}  // namespace
