#pragma once
// The level's hub of enemy AI: which enemies are live. Enemies register themselves here; readers
// only look at the list.
#include <vector>

#include "core/singleton.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class AICoordinator : public SingletonBehaviour<AICoordinator> {
public:
    std::vector<eng::Ref<EnemyController>> AllEnemies;

    // A hook for an enemy's strike landing on the player; nothing listens to it yet.
    void OnEnemyHitPlayer() {}

    // Enemies may attack again at once: a pending "GiveAttackPermission" is dropped and the
    // permission step runs now.
    void KickStartAttacking();
    // The permission step; with no enemy registered there is no one to hand a turn to.
    void GiveAttackPermission();
    int PermissionSteps() const { return permissionSteps_; }
    // No further turns are handed out: the coordinator is disabled and a pending permission
    // step dropped. (Telling each enemy to stop comes with the enemies' attack runs.)
    void StopAllEnemiesAttacking() {
        set_enabled(false);
        cancel_invoke("GiveAttackPermission");
    }

    static void describe(eng::TypeBuilder<AICoordinator>& b);

private:
    int permissionSteps_ = 0;
};

}  // namespace qs
