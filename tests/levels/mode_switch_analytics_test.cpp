// The report of a game-mode switch: whether a character was loaded, the player's level and the
// mode's analytics name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

// The no_character_loaded, player_level and game_mode texts of the one switch report sent.
std::vector<std::string> SwitchTexts(qs_analytics_test::AnalyticsSession& session) {
    const std::vector<qs::RecordedAnalyticsEvent> sent = session.Named();
    // Anything but one report of the expected name and size gives an empty list, so the comparison
    // in the test fails instead of an index running past the end.
    if (sent.size() != 1 || sent[0].name != "Menu.SwitchedGameMode" || sent[0].attributes.size() != 5) return {};
    const auto& a = sent[0].attributes;
    // Attributes are read by position, out of their sent order: 3, 1, then 4.
    return {a[3].second, a[1].second, a[4].second};
}

TEST(ModeSwitchAnalytics, WithoutAProfileNoCharacterWasLoaded) {
    register_game_types();
    eng::Sim sim;
    auto* levels = sim.world().create_object("Level")->add<qs::LevelManager>();
    qs_analytics_test::AnalyticsSession session(sim);
    // Events recorded while the session was set up are dropped, leaving the switch as the one
    // report.
    session.record.clear();
    levels->SetCurrentGameMode(qs::Mode::Arcade);
    // With no profile the level is sent as 0, and Arcade goes out under the name "Challenge".
    EXPECT_EQ(SwitchTexts(session), (std::vector<std::string>{"True", "0", "Challenge"}));
}

TEST(ModeSwitchAnalytics, AProfilesLevelTravelsWithTheNewMode) {
    std::unique_ptr<eng::Sim> sim = progress_test::start();
    qs_analytics_test::AnalyticsSession session(*sim);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    player->playerXPState = std::make_shared<qs::profile::PlayerXPState>(
        std::make_shared<const std::vector<int>>(std::vector<int>{10, 20, 30}));
    // 30 points reach all three thresholds, 10, 20 and 30; with levels counted from 1 that is
    // level 4, the number expected in the report.
    player->playerXPState->SetXPRaw(30);
    session.record.clear();
    qs::LevelManager::InstanceIfExists()->SetCurrentGameMode(qs::Mode::Story);
    EXPECT_EQ(SwitchTexts(session), (std::vector<std::string>{"False", "4", "Story"}));
}

}  // namespace
