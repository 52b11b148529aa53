#pragma once
// The shipped game up to the boss floor of the Lighthouse (0, 0, 2), and the player's part in it
// as the tests play it: enemies put down through their health as soon as they are in the fight,
// and the next-section button clicked.
#include <functional>
#include <memory>

#include "engine/testkit/sim.hpp"

namespace boss_floor_test {

class BossFloorRun {
public:
    BossFloorRun();

    eng::Sim& sim() { return *sim_; }
    // Boots to the title screen: true once it has loaded.
    bool BootToTitle();
    // Asks the level manager for the boss floor; true once its scene has loaded.
    bool LoadBossFloor();
    // Steps, killing every active enemy that still lives, until `done` holds; false when it
    // does not within the seconds.
    bool FightUntil(const std::function<bool()>& done, double seconds);
    // Sends "OnClick" to the HUD's next-section button; false when it is not showing.
    bool ClickNextSection();
    // The enemies killed so far.
    int Kills() const { return kills_; }
    // The scaled time of the latest kill.
    double LastKillTime() const { return lastKill_; }
    // Seconds of the scaled clock.
    double Now() { return sim_->clock().time(); }

private:
    void KillActiveEnemies();
    std::unique_ptr<eng::Sim> sim_;
    int kills_ = 0;
    double lastKill_ = 0;
};

}  // namespace boss_floor_test
