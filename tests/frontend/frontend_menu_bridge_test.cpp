// The scene router's waking rule and the screens it is asked for.
#include <gtest/gtest.h>

#include "analytics/analytics_submitter.hpp"
#include "analytics/endless_purchase_analytics_container.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_menu_bridge.hpp"

namespace {

using qs::FrontendMenuBridge;
using Screen = FrontendMenuBridge::StartingScreen;

std::unique_ptr<eng::Sim> RouterSim() {
    register_game_types();
    eng::SimOptions o;
    const std::string router = R"({"name": "MenuBridge", "components": [{"type": "frontend.FrontendMenuBridge"}]})";
    o.files = {{"project.json", R"({"first_scene": "Title", "tags": [], "layers": ["Default"]})"},
               {"scenes/Title.json", R"({"roots": [)" + router + "]}"},
               {"scenes/Menu.json", R"({"roots": [)" + router +
                                        R"(, {"name": "StrayRouter", "components": [
                                            {"type": "frontend.FrontendMenuBridge"}]}, {"name": "Menu"}]})"}};
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    sim->step();
    return sim;
}

TEST(MenuBridge, TheRouterFoundByNameOutlivesSceneLoadsAndOthersGo) {
    auto sim = RouterSim();
    FrontendMenuBridge* first = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(first, nullptr);
    qs::FrontendReportCard card;
    card.score = 700;
    first->RequestRewardScreen(card);

    ASSERT_TRUE(sim->load_scene_now("Menu"));
    sim->step();
    EXPECT_NE(sim->world().find("Menu"), nullptr);
    EXPECT_EQ(sim->world().find("StrayRouter"), nullptr);
    EXPECT_EQ(FrontendMenuBridge::GetPersistentMenuBridge(), first);
    int routers = 0;
    for (FrontendMenuBridge* b : sim->world().find_all<FrontendMenuBridge>()) routers += b != nullptr;
    EXPECT_EQ(routers, 1);
    EXPECT_EQ(first->whichSignal, Screen::Reward);
    EXPECT_EQ(first->floorReport.score, 700);
}

TEST(MenuBridge, EachRequestKeepsItsCardAndFreshensTheOther) {
    auto sim = RouterSim();
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    const qs::FrontendReportCard fresh;
    qs::FrontendReportCard floor;
    floor.result = qs::FrontendReportCard::Result::Success;
    floor.score = 42;
    qs::FrontendEndlessReportCard run;
    run.WaveReached = 9;
    run.Collected = false;

    bridge->RequestEndlessCompleteScreen(run);
    bridge->RequestFailureTimeoutScreen(floor);  // the endless card stays
    EXPECT_EQ(bridge->whichSignal, Screen::FailureTimeout);
    EXPECT_EQ(bridge->floorReport.score, 42);
    EXPECT_EQ(bridge->endlessReport.WaveReached, 9);
    bridge->RequestFailureScreen(floor);
    EXPECT_EQ(bridge->whichSignal, Screen::Failure);
    EXPECT_EQ(bridge->endlessReport.WaveReached, 0);
    EXPECT_TRUE(bridge->endlessReport.Collected);

    bridge->signalSent = false;
    qs::EndlessPurchaseAnalyticsContainer::Instance().Queue({"VendingMachine.Close", {}});
    qs::AnalyticsSubmitter::Submitted().clear();
    bridge->RequestEndlessCompleteScreen(run);
    EXPECT_TRUE(bridge->signalSent);
    EXPECT_EQ(bridge->whichSignal, Screen::EndlessComplete);
    EXPECT_EQ(bridge->floorReport.score, fresh.score);
    EXPECT_EQ(bridge->floorReport.result, qs::FrontendReportCard::Result::Failure);
    EXPECT_EQ(bridge->floorReport.levelTime, std::chrono::seconds(194));
    EXPECT_EQ(bridge->floorReport.whichTowerUnlocked, -1);
    ASSERT_EQ(qs::AnalyticsSubmitter::Submitted().size(), 1u);
    EXPECT_EQ(qs::AnalyticsSubmitter::Submitted()[0].name, "VendingMachine.Close");
    EXPECT_TRUE(qs::EndlessPurchaseAnalyticsContainer::Instance().queuedEvents.empty());
}

}  // namespace
