// The HUD hub's timer: it follows the level manager's time component through resets and lets
// go when the manager or the request goes.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"

namespace {

struct HudTimerWorld : ::testing::Test {
    void SetUp() override {
        register_game_types();
        level = sim.world().create_object("Level")->add<qs::LevelManager>();
        hud = sim.world().create_object("UI Root(Clone)")->add<qs::HUDUpdates>();
        level->LevelTime().Init();
    }
    eng::Sim sim;
    qs::LevelManager* level = nullptr;
    qs::HUDUpdates* hud = nullptr;
};

TEST_F(HudTimerWorld, TheTimerFollowsAResetAndGoesWithTheLevelManager) {
    qs::LevelTimeComponent& time = level->LevelTime();
    hud->SetTimer(&time);
    ASSERT_NE(time.ActiveTimer(), nullptr);
    EXPECT_EQ(hud->TimeComponent(), &time);
    EXPECT_EQ(hud->CurrentTimer(), time.ActiveTimer());

    const qs::TimeCounter* before = time.ActiveTimer();
    time.ResetTimer();
    ASSERT_NE(time.ActiveTimer(), before);
    EXPECT_EQ(hud->CurrentTimer(), time.ActiveTimer()) << "the new counter, not the one reset away";

    sim.world().destroy_now(&level->object());
    EXPECT_EQ(hud->TimeComponent(), nullptr);
    EXPECT_EQ(hud->CurrentTimer(), nullptr);
}

TEST_F(HudTimerWorld, GivenNoneOrAComponentNoManagerOwnsItKeepsNone) {
    qs::LevelTimeComponent loose;
    loose.Init();
    hud->SetTimer(&level->LevelTime());
    hud->SetTimer(nullptr);
    EXPECT_EQ(hud->TimeComponent(), nullptr);
    EXPECT_EQ(hud->CurrentTimer(), nullptr);

    sim.expect_error("HUDUpdates can only follow the level manager's time component");
    hud->SetTimer(&level->LevelTime());
    hud->SetTimer(&loose);
    EXPECT_EQ(hud->TimeComponent(), nullptr) << "nothing that could outlive its owner";
    EXPECT_EQ(hud->CurrentTimer(), nullptr);
    EXPECT_EQ(hud->SetTimerCalls(), 4);
}

}  // namespace
