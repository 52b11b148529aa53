// The first floor won on the shipped content, from the title screen by right taps: the menu the
// floor returns to finds the title screen's bridge holding the reward screen and the floor's card.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"

namespace {

TEST(FirstFloorReward, TheWonFloorsCardWaitsOnTheTitleScreensBridgeInTheMainMenu) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(3 * 64);
    const eng::Ref<qs::FrontendMenuBridge> bridge(qs::FrontendMenuBridge::GetPersistentMenuBridge());
    ASSERT_TRUE(bridge.alive());
    ASSERT_NE(qs::LevelManager::Instance(), nullptr);
    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "Lighthouse_Floor1"; }, 4 * 64));

    // A right tap about every half second until the floor has handed over. Which punch a tap
    // throws is drawn at random, so the spacing is the one under which this seed lands combos.
    int taps = 0;
    while (sim.engine().active_scene() != "MainMenu" && taps < 80) {
        sim.touch_down(0, 900, 360);
        sim.steps(4);
        sim.touch_up(0);
        sim.steps(30);
        ++taps;
    }
    ASSERT_EQ(sim.engine().active_scene(), "MainMenu") << "after " << taps << " taps";
    ASSERT_TRUE(sim.logged("[QS-DIAG] LevelComplete called from:"));
    sim.steps(10);

    ASSERT_TRUE(bridge.alive()) << "the title screen's bridge went with a scene";
    EXPECT_EQ(qs::FrontendMenuBridge::GetPersistentMenuBridge(), bridge.get());
    EXPECT_EQ(sim.world().find_all<qs::FrontendMenuBridge>().size(), 1u);
    EXPECT_EQ(bridge->whichSignal, qs::FrontendMenuBridge::StartingScreen::Reward);
    const qs::FrontendReportCard& card = bridge->floorReport;
    EXPECT_EQ(card.result, qs::FrontendReportCard::Result::Success);
    EXPECT_EQ(card.district, 1);
    EXPECT_EQ(card.tower, 1);
    EXPECT_EQ(card.floor, 1);
    EXPECT_FALSE(card.isTowerComplete);
    EXPECT_FALSE(card.isDistrictComplete);
    EXPECT_FALSE(card.isReplayPlay);
    EXPECT_GT(card.score, 0) << "no combo landed";

    // The card tells what was saved.
    const qs::LevelProgressionData::World saved =
        qs::LevelProgressionData::StaticLoad(sim.prefs().get_string("LevelProgressionData"));
    const auto* city = saved.GetChild(0);
    const auto* district = city ? city->GetChild(0) : nullptr;
    const auto* tower = district ? district->GetChild(0) : nullptr;
    const auto* floor = tower ? tower->GetChild(0) : nullptr;
    ASSERT_NE(floor, nullptr) << sim.prefs().get_string("LevelProgressionData");
    EXPECT_EQ(card.starCount, floor->FloorData.NumStars);
    EXPECT_GT(card.starCount, 0);
    EXPECT_EQ(card.levelTime.count(), floor->FloorData.FastestTime);
    EXPECT_EQ(card.score, floor->FloorData.HighScore);
    // Without an intro the floor's time runs from the second wave's start, whole seconds.
    EXPECT_GT(card.levelTime.count(), 0);
    EXPECT_EQ(card.levelTime.count() % 1000, 0);

    // The router opens the main menu on the floor's result panel and hands the card on to the
    // reward screen's mediator.
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find("Panel_FloorComplete") != nullptr; }, 2 * 64));
    const qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->GetReportCard().score, card.score);
    EXPECT_EQ(mediator->GetReportCard().result, qs::FrontendReportCard::Result::Success);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
