// The menus' idle frames on the shipped content allocate nothing: the wallets, stamina bar, level
// label, star count, badge, slot button and map widgets all poll every frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_world_map.hpp"

namespace {

// Work done once after a scene loads, such as buffers growing to their size, falls in these frames
// and stays out of the count.
constexpr int kIdleWarmUpFrames = 2 * 64;  // 2 s
constexpr int kIdleCountedFrames = 300;

// The counter lives just around the steps, so the scene set-up and the test's own strings are not
// counted.
size_t IdleAllocationsOver(eng::Sim& sim, int frames) {
    eng::AllocationCounter counter;
    sim.steps(frames);
    return counter.count();
}

// False means either missing or hidden, so a renamed path fails the test too.
bool IdleActive(eng::Sim& sim, const char* path) {
    const eng::Object* o = sim.world().find(path, true);
    return o && o->active_in_hierarchy();
}

TEST(MenuIdleAllocations, TheMainMenusCharacterScreenAndTheMapAfterItsOpeningFlightAllocateNothing) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(kIdleWarmUpFrames);
    // The panel is checked before and after the count, since a hidden screen could reach zero
    // without its widgets polling.
    ASSERT_TRUE(IdleActive(sim, "UI Root/MenuScreens/Panel_Character"));
    EXPECT_EQ(IdleAllocationsOver(sim, kIdleCountedFrames), 0u) << "MainMenu";
    EXPECT_TRUE(IdleActive(sim, "UI Root/MenuScreens/Panel_Character"));

    eng::Object* mapButton = sim.world().find("Button_Map");
    ASSERT_NE(mapButton, nullptr);
    sim.world().send_message(mapButton, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "MapScreen"; }, 64));
    eng::Object* cameraObject = sim.world().find("MapCamera");
    ASSERT_NE(cameraObject, nullptr);
    const auto* camera = cameraObject->get<qs::FrontendMapCameraController>();
    ASSERT_NE(camera, nullptr);
    sim.steps(kIdleWarmUpFrames);
    // The flight has the 2 s warm-up plus at most 4 s more to end. Counting sooner would measure
    // the moving camera, not an idle map.
    ASSERT_TRUE(sim.step_until([&] { return camera->IsDoneSlerping(); }, 4 * 64)) << "the opening flight ends";
    ASSERT_TRUE(IdleActive(sim, "TowerView/Panel_Tower")) << "the flight ended on the tower";
    EXPECT_EQ(IdleAllocationsOver(sim, kIdleCountedFrames), 0u) << "MapScreen";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
