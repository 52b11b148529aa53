#pragma once
// An arena for the enemy tests: the player, tagged "Player", at x 0, and enemy
// templates built from in-memory content whose locomotion clips carry root velocity 1 along the
// enemy's forward (the back-off clips -1), so the engine's RootMotion moves them. Their blend
// times are 0: a move's clip is the only one playing on its layer from the frame it starts.
//
// Templates: "enemies/Walker" (defaults), "enemies/Waiting" (ConsiderMoving off, so it stands
// until told otherwise) and "enemies/ShortStepper" (its approach clip a 0.25 s Once clip).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gameplay_event.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/testkit/sim.hpp"

namespace enemy_test {

constexpr double kFrame = 1.0 / 64;

std::map<std::string, std::string> arena_files();

class EnemyArena : public ::testing::Test {
protected:
    EnemyArena();

    // A copy of the template at (x, 0, z), woken at once.
    eng::Object* spawn(const std::string& templ, float x, float z = 0);
    static qs::MovementController& mover(eng::Object* enemy);
    static eng::Animation& anim(eng::Object* enemy);
    // The clip's state is playing on the layer.
    static bool playing(eng::Object* enemy, const std::string& clip, int layer = qs::MovementController::kMoveLayer);
    float distance(eng::Object* enemy) const;

    // Gameplay events as the bus delivers them.
    void listen();

    std::unique_ptr<eng::Sim> sim;
    eng::Object* player = nullptr;
    std::vector<qs::GameplayEventPtr> events;
};

}  // namespace enemy_test
