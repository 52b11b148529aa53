// The ways into and out of an endless run: the script command that starts it from the title,
// and the pause menu's quit button that ends a floor, resuming it first when asked to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_types.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::LevelManager;

// False means the scene did not become active within the limit, so callers assert on the answer.
bool EntryStepUntilActive(eng::Sim& sim, const std::string& scene) {
    return sim.step_until([&] { return sim.engine().active_scene() == scene; }, 60);
}

TEST(EndlessEntry, TheLoadEndlessCommandPlaysTheEndlessDistrictsFirstTower) {
    std::unique_ptr<eng::Sim> sim = level_test::start();
    std::vector<std::string> loaded;
    // Listening begins before the command runs, because the loading scene is the first of the
    // three loads expected below.
    sim->engine().add_scene_loaded([&](const std::string& name, eng::LoadMode) { loaded.push_back(name); });
    const eng::ScriptHandler* command = eng::find_script_command("load-endless");
    ASSERT_NE(command, nullptr);
    std::string reason;
    ASSERT_TRUE((*command)({}, reason)) << reason;
    ASSERT_TRUE(EntryStepUntilActive(*sim, "EndlessFloor"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingMap", "EndlessTower", "EndlessFloor"}));
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelType(), qs::LevelType::Endless);
    EXPECT_EQ(LevelManager::Instance()->CurrentContainer()->currentFloorIdx, 0);
}

// Each mode gets a fresh simulation, so neither the pause nor the exit of the first pass can leak
// into the second.
TEST(EndlessEntry, TheQuitButtonEndsTheFloorAfterItsRealTimeDelayResumingPlayOnlyWhenAsked) {
    for (bool unpause : {true, false}) {
        SCOPED_TRACE(unpause ? "resumes" : "stays paused");
        std::unique_ptr<eng::Sim> sim = level_test::start();
        LevelManager* m = LevelManager::Instance();
        m->LoadLevel(0, 0, 0, false);
        ASSERT_TRUE(EntryStepUntilActive(*sim, "FloorA1"));
        int exits = 0;
        // No time scale is negative, so -1 shows that the exit never came. The scale is read
        // inside the handler because only its value at that moment tells whether play resumed
        // before the exit.
        float scaleAtExit = -1;
        m->LevelExit.add([&] {
            ++exits;
            scaleAtExit = sim->engine().clock().time_scale();
        });
        eng::Object* button = sim->world().create_object("Button_Quit");
        auto* quit = button->add<qs::FrontendExitLevel>();
        // At 1/64 s a step, six steps make 0.094 s and fall short of this delay, while eight make
        // 0.125 s and pass it. The exit must therefore come in the seventh or eighth step.
        quit->delay.time = 0.1f;
        quit->UnpauseGame = unpause;
        sim->step();
        m->SetPaused(true);
        ASSERT_TRUE(m->PauseTimeinLevel());
        sim->world().send_message(button, "OnClick");
        sim->steps(6);  // 6/64 s of real time, time standing still
        EXPECT_EQ(exits, 0);
        sim->steps(2);
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(scaleAtExit, unpause ? 1.0f : 0.0f) << "resumed before the level ends";
        EXPECT_FALSE(quit->delay.IsSet());
        // Twenty more steps would show a delay that fires again.
        sim->steps(20);
        EXPECT_EQ(exits, 1);
    }
}

}  // namespace
