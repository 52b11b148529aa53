#pragma once
// The first floor of the shipped content as the floor benchmark and the floor's allocation test
// run it: its flow list replaced by one linear wave of eight thugs, all eight on screen, each with
// a hundred times its health so none dies, and a player the strikes do not reach. The HUD, the
// camera, the audio's timekeeping, the score and the challenges run as in play. No GoogleTest
// here: the benchmark builds it too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testkit/sim.hpp"

namespace qs {
class EnemyController;
}

namespace eight_thug_floor {

struct EightThugOptions {
    bool tapping = true;       // a tap to the right every 0.25 s, else the player stands idle
    bool holdAttacks = false;  // the coordinator's delay between turns set far past any run
    // Runs once the title screen is up, before the floor loads (a sign-in, a friends load); a
    // non-empty answer is what failed, and the set-up stops with it.
    std::function<std::string(eng::Sim&)> beforeFloor;
};

class EightThugFloor {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kEnemies = 8;

    explicit EightThugFloor(EightThugOptions options = {});
    ~EightThugFloor();

    // Boots to the title screen, loads the floor and runs the warm-up; empty when all went so,
    // else what failed.
    std::string SetUp(double warmUpSeconds = 5);
    // One frame of 1/60 s, with the tap due in it.
    void Frame();

    eng::Sim& sim() { return *sim_; }
    int LiveEnemies() const;
    // Spawns, deaths and enemy attacks started or finished since the counts were last cleared;
    // frames with any of them are not steady state.
    int Events() const { return spawns_ + deaths_ + attacks_; }
    void ClearEvents() { spawns_ = deaths_ = attacks_ = 0; }

private:
    void OnSpawned(qs::EnemyController* enemy);

    EightThugOptions options_;
    std::unique_ptr<eng::Sim> sim_;
    std::vector<float> heldTimings_;
    int frames_ = 0;
    int spawns_ = 0, deaths_ = 0, attacks_ = 0;
    bool touching_ = false;
};

}  // namespace eight_thug_floor
