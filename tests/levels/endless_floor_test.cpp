// The shipped endless run, loaded as the endless menu loads it: the docks' street is laid, the
// first wave is fought, the next-section button leads on, and after the second wave, a type-A
// one, the machine nearest the player lights on one of the street's two machine tiles; after the
// third the street changes scenery, and quitting hands the report to the title screen's bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/content/content.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "hud/hud_number.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/level_manager.hpp"
#include "levels/vending_machine.hpp"
#include "levels/vending_machine_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

using boss_floor_test::BossFloorRun;

std::vector<int> EndlessFloorStripIds(const qs::EndlessBootstrapper& boot) {
    std::vector<int> ids;
    for (const auto& tile : boot.render->tileBucket) ids.push_back(tile->get<qs::SceneryTileComponent>()->tileID);
    return ids;
}

qs::VendingMachine* EndlessFloorLitMachine(eng::World& world) {
    for (qs::VendingMachine* machine : world.find_all<qs::VendingMachine>())
        if (machine->IsTurnedOn()) return machine;
    return nullptr;
}

TEST(EndlessFloor, TheShippedRunLaysTheStreetFightsAWaveAndLightsAMachineAfterTheTypeAWave) {
    BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim& sim = run.sim();
    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, true);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Endless_Floor\" loaded"); }, 64 * 10));
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Scenery_Docks\" loaded"); }, 64 * 2));
    sim.steps(2);
    auto* boot = sim.world().find_first<qs::EndlessBootstrapper>();
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->IsInitialLoadDone());
    ASSERT_TRUE(boot->render);
    // The docks' street tiles are 100-107, their machine tiles 150-151 (A) and 170-171 (B).
    std::vector<int> ids = EndlessFloorStripIds(*boot);
    ASSERT_EQ(ids.size(), 6u);
    for (int id : ids) EXPECT_TRUE(id >= 100 && id < 108) << id;
    EXPECT_EQ(sim.world().find("LoadPanel"), nullptr) << "the first wave played takes the loading panel down";

    auto* waves = sim.content()->asset<qs::HUDNumber>("hud/WaveIndex");
    ASSERT_NE(waves, nullptr);
    ASSERT_TRUE(run.FightUntil([&] { return run.Kills() >= 1 && run.ClickNextSection(); }, 40));
    EXPECT_EQ(waves->IntValue(), 1);
    EXPECT_EQ(EndlessFloorLitMachine(sim.world()), nullptr) << "wave 1 is no vending wave";

    // The section change lays the street of a type-A wave, the player back at its start.
    ASSERT_TRUE(run.FightUntil([&] { return waves->IntValue() == 2; }, 20));
    ids = EndlessFloorStripIds(*boot);
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ((std::set<int>{ids[2], ids[3]}), (std::set<int>{150, 151}));

    ASSERT_TRUE(run.FightUntil([&] { return run.Kills() >= 3; }, 40));
    const double lastDefeat = run.LastKillTime();
    ASSERT_TRUE(run.FightUntil([&] { return EndlessFloorLitMachine(sim.world()) != nullptr; }, 10));
    qs::VendingMachine* lit = EndlessFloorLitMachine(sim.world());
    EXPECT_GE(run.Now() - lastDefeat, 4.0) << "the vending step waits four seconds";
    EXPECT_LT(run.Now() - lastDefeat, 5.5);
    // It stands on one of the laid machine tiles, nearest the player, and shows its offer.
    const eng::Object* tile = lit->object().parent();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(std::any_of(boot->render->tileBucket.begin(), boot->render->tileBucket.end(),
                            [&](const eng::Ref<eng::Object>& t) { return t.get() == tile; }));
    EXPECT_LT(std::abs(lit->object().position().x), 6.0f);
    EXPECT_NE(sim.world().find(lit->object().path() + "/Offer"), nullptr);

    // The next section turns it off.
    ASSERT_TRUE(run.FightUntil([&] { return run.ClickNextSection(); }, 10));
    sim.steps(2);
    EXPECT_FALSE(lit->IsTurnedOn());

    // Three waves on, the section change brings the transition to the market, and the docks go
    // once it is set up.
    ASSERT_TRUE(run.FightUntil([&] { return waves->IntValue() == 3; }, 20));
    ASSERT_TRUE(run.FightUntil([&] { return run.Kills() >= 5 && run.ClickNextSection(); }, 40));
    ASSERT_TRUE(run.FightUntil([&] { return waves->IntValue() == 4; }, 20));
    ids = EndlessFloorStripIds(*boot);
    ASSERT_EQ(ids.size(), 6u);
    for (int id : ids) EXPECT_TRUE(id >= 200 && id < 300) << id;
    EXPECT_EQ(sim.world().find("Scenery_Docks"), nullptr);
    EXPECT_NE(sim.world().find("Scenery_DocksToMarket"), nullptr);

    // Quitting from the pause menu in the fourth wave hands the run's report to the title
    // screen's kept bridge, then goes on to the arcade menu.
    const eng::Ref<qs::FrontendMenuBridge> bridge(qs::FrontendMenuBridge::GetPersistentMenuBridge());
    ASSERT_TRUE(bridge.alive());
    eng::Object* pause = sim.world().find("Button_Pause");
    ASSERT_NE(pause, nullptr);
    sim.world().send_message(pause, "OnClick");
    sim.steps(16);
    ASSERT_EQ(sim.clock().time_scale(), 0.0f) << "paused";
    eng::Object* quit = sim.world().find("Button_Quit");
    ASSERT_NE(quit, nullptr);
    sim.world().send_message(quit, "OnClick");
    sim.steps(10);
    ASSERT_TRUE(bridge.alive());
    EXPECT_EQ(bridge->whichSignal, qs::FrontendMenuBridge::StartingScreen::EndlessComplete);
    EXPECT_EQ(bridge->endlessReport.WaveReached, 4);
    EXPECT_EQ(bridge->endlessReport.Status, qs::FrontendEndlessReportCard::EndlessStatus::Quit);
    EXPECT_GT(sim.clock().time_scale(), 0.0f) << "the run ends unpaused";
    EXPECT_TRUE(sim.step_until([&] { return sim.logged("scene \"ArcadeMode\" loaded"); }, 64 * 3));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
