// The remaster's steady frames on the first floor allocate nothing: the fix object's timers and
// passes, the main camera's look (one material, nine values an image) and the lightmaps' late
// republishing.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "levels/level_manager.hpp"
#include "remaster/quellstar_vignette.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(RemasterAllocations, TheFirstFloorsRemasterFramesAllocateNothingOnceSettled) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->timesUp = true;  // the flows send no more enemies: what is counted is the remaster's
    for (eng::Object* enemy : sim.world().find_all_with_tag("Enemy")) sim.world().destroy_now(enemy);
    sim.steps(15 * 64);
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    const auto* look = main->object().get<qs::QuellstarVignette>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->material(), nullptr) << "the shipped project declares the look's shader";

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim.steps(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
