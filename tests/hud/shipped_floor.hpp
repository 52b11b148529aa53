#pragma once
// The shipped game, booted to its title screen and taken to one floor, for the HUD's tests on
// real content.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
// The floors that open on the star panels are played past them with the levels fixture's clicks.
#include "tests/levels/star_panel_clicks.hpp"

namespace hud_test {

// The shipped content folder, with the game's types registered first.
inline eng::SimOptions ShippedContent() {
    register_game_types();
    return {.content = std::string(QS_SOURCE_DIR) + "/content"};
}

// Starts the simulation, waits out the title screen's start-up, loads the floor and steps until
// its scene is the active one.
inline ::testing::AssertionResult EnterShippedFloor(eng::Sim& sim, int district, int tower, int floor,
                                                    const std::string& scene) {
    sim.start();
    if (!sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20))
        return ::testing::AssertionFailure() << "the title screen never came";
    sim.steps(3 * 64);
    qs::LevelManager* level = qs::LevelManager::Instance();
    if (!level) return ::testing::AssertionFailure() << "no level manager";
    level->LoadLevel(district, tower, floor, false);
    if (!sim.step_until([&] { return sim.engine().active_scene() == scene; }, 4 * 64))
        return ::testing::AssertionFailure() << "\"" << scene << "\" never loaded";
    return ::testing::AssertionSuccess();
}

}  // namespace hud_test
