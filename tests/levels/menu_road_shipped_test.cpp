// The shipped menu road's two turns a script cannot check: the pause menu's Restart plays the
// floor again, and Continue past the opening with no stamina stops at the stamina failure panel.
#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

using boss_floor_test::BossFloorRun;

TEST(ShippedMenuRoad, RestartOnThePauseMenuRaisesLevelRestartingAndLoadsTheFloorAgain) {
    BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim& sim = run.sim();
    qs::LevelManager* levels = qs::LevelManager::Instance();
    levels->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Lighthouse_Floor1\" loaded"); }, 64 * 10));
    // The load line alone does not prove that the interface is there, so the button is waited for
    // separately; 64 * 10 frames is ten seconds.
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find("UI Root(Clone)/Button_Pause") != nullptr; }, 64 * 10));
    sim.world().send_message(sim.world().find("UI Root(Clone)/Button_Pause"), "OnClick");
    sim.steps(16);
    ASSERT_EQ(sim.clock().time_scale(), 0.0f) << "paused";
    eng::Object* restart = sim.world().find("UI Root(Clone)/Panel_Pause/Button_Restart");
    ASSERT_NE(restart, nullptr);

    int restarts = 0;
    // Subscribed after the first load, so the count covers the restart alone.
    levels->LevelRestarting.add([&] { ++restarts; });
    // The first load has already logged the same line; without clearing, the wait below would
    // succeed at once on the old entry.
    sim.clear_log();
    sim.world().send_message(restart, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Lighthouse_Floor1\" loaded"); }, 64 * 10));
    EXPECT_EQ(restarts, 1);
    EXPECT_GT(sim.clock().time_scale(), 0.0f) << "the floor plays again unpaused";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ShippedMenuRoad, ContinuePastTheOpeningWithNoStaminaShowsTheFailurePanelAndLoadsNothing) {
    BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim& sim = run.sim();
    sim.steps(64);  // the title screen's buttons wake
    eng::Object* play = sim.world().find("Button_Play");
    ASSERT_NE(play, nullptr);
    sim.world().send_message(play, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find("Button_Continue") != nullptr; }, 64 * 5));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // Both conditions are set by hand: the profile counts as past the opening, and the story
    // mode's stamina is empty. Continue is clicked after a frame has run with them.
    profile->hasCompletedFirstTwentyMinutes = true;
    qs::StaminaBridge::Instance()->GetStaminaContainerByMode(qs::Mode::Story).staminaSaveData->SetCurrentStaminaLeft(0);
    sim.step();

    // Booting may have logged some of the scenes checked below, so the log starts afresh before
    // the click.
    sim.clear_log();
    sim.world().send_message(sim.world().find("Button_Continue"), "OnClick");
    EXPECT_TRUE(sim.step_until([&] { return sim.world().find("Panel_StaminaFail") != nullptr; }, 64));
    // The panel alone does not rule out a load that starts behind it, so two more seconds pass
    // before the log is searched for the four scenes.
    sim.steps(64 * 2);
    for (const char* scene : {"scene \"LoadingMap\" loaded", "scene \"Lighthouse\" loaded",
                              "scene \"Lighthouse_Floor1\" loaded", "scene \"MainMenu\" loaded"})
        EXPECT_FALSE(sim.logged(scene)) << scene;
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
