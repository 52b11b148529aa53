#pragma once
// Pulls an enemy out of a state it has stayed in too long: every CheckTime seconds (the first
// check after a random delay of up to a second, so enemies do not check together), each entry
// whose trapped state the enemy has been in for longer than its duration sends it to the
// entry's correct state.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController;
class EnemyStateTag;

struct EnemyControllerWatchdogParameters {
    eng::AssetRef<EnemyStateTag> TrappedState;
    float TriggerDuration = 0;  // real seconds in the trapped state
    eng::AssetRef<EnemyStateTag> CorrectState;

    static void describe(eng::TypeBuilder<EnemyControllerWatchdogParameters>& b);
};

class EnemyControllerWatchdog : public eng::Behaviour {
public:
    float CheckTime = 1;
    std::vector<EnemyControllerWatchdogParameters> Watchdogs;

    // Timer "CheckWatchdogs": the entries in order, so a later one sees the state an earlier one
    // set.
    void CheckWatchdogs();

    void on_start() override;

    static void describe(eng::TypeBuilder<EnemyControllerWatchdog>& b);

private:
    eng::Ref<EnemyController> enemyController;
};

}  // namespace qs
