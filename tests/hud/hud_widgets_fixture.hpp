#pragma once
// A HUD in memory for the widgets that follow fights: the singleton host with the localisation
// (English texts), the level manager and the enemy intro manager, a profile, a main camera and a
// HUD camera whose projections are easy to work out by hand, and a floor whose flows declare
// `declaredEnemies` enemies in `declaredWaves` waves. Frames are 1/64 s.
#include <map>
#include <memory>
#include <string>

#include "engine/testkit/sim.hpp"

namespace eng {
class Camera;
class Object;
}  // namespace eng

namespace qs {
class CombatHealth;
class CustomisationPlayer;
class EnemyController;
class LevelManager;
}  // namespace qs

namespace hud_test {

struct HudWidgetsSetup {
    std::map<std::string, std::string> files;  // extra or replacing files
    int declaredEnemies = 10;
    int declaredWaves = 3;
};

// The main camera sits at the origin looking along +z with a 90° field of view, so a point 10
// in front shows 10 units up at the top edge; the HUD camera is orthographic, one unit a pixel,
// at HudCameraPosition: screen (640 + x, 360 + y) is HUD (x, y) from it.
struct HudWidgets {
    static constexpr float HudCameraX = 1000;

    explicit HudWidgets(HudWidgetsSetup setup = {});

    eng::World& world() { return sim->world(); }
    void Step(int frames = 1) { sim->steps(frames); }
    eng::Object* Find(const std::string& path) const;

    // An enemy that has started, with a CombatHealth of 100 unless withHealth is false.
    qs::EnemyController* SpawnEnemy(eng::Vec3 at, bool withHealth = true);
    qs::CombatHealth* HealthOf(qs::EnemyController* enemy) const;

    std::unique_ptr<eng::Sim> sim;
    qs::LevelManager* level = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    eng::Camera* mainCamera = nullptr;
    eng::Camera* hudCamera = nullptr;
};

}  // namespace hud_test
