// The HUD on a shipped floor costs no heap allocation in frames without events, the floor
// timer's read-out passes included. The fight is taken out first: its attacks and reactions are
// events, and they are not the HUD's.
#include <gtest/gtest.h>

#include <string>

#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(HudAllocations, TheFirstFloorsHudRunsItsFramesWithoutAllocating) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    qs::HUDUpdates* hud = nullptr;
    ASSERT_TRUE(sim.step_until([&] { return (hud = sim.world().find_first<qs::HUDUpdates>()) && hud->started(); }, 8));
    ASSERT_EQ(hud->object().name(), "UI Root(Clone)");
    // Until the read-out shows and each part of the HUD has had its first frames.
    ASSERT_TRUE(sim.step_until([&] { return hud->TimeObject->active_self(); }, 4 * 64));
    qs::LevelManager* level = qs::LevelManager::Instance();
    level->timesUp = true;  // the flows stand still and send no more enemies
    for (eng::Object* enemy : sim.world().find_all_with_tag("Enemy")) sim.world().destroy_now(enemy);
    level->LevelTime().SetPauseTimeinLevel(false);
    sim.steps(64);
    const std::string before = hud->TimeLbl->text();

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim.steps(120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_NE(hud->TimeLbl->text(), before) << "the read-out passed at least once while counted";
}

}  // namespace
