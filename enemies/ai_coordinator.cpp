#include "enemies/ai_coordinator.hpp"

#include "engine/types/types.hpp"

namespace qs {

void AICoordinator::KickStartAttacking() {
    cancel_invoke("GiveAttackPermission");
    GiveAttackPermission();
}

// Turns go to enemies through their AI behaviour, which comes with the enemy subsystem; until
// then the step only counts itself and skips the dead entries.
void AICoordinator::GiveAttackPermission() {
    ++permissionSteps_;
    std::erase_if(AllEnemies, [](const eng::Ref<EnemyController>& e) { return !e.alive(); });
}

// The list is run-time state, filled by enemies as they spawn; nothing of it is authored.
void AICoordinator::describe(eng::TypeBuilder<AICoordinator>& b) {
    b.method("GiveAttackPermission", &AICoordinator::GiveAttackPermission);
}

}  // namespace qs
