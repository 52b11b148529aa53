#include "enemies/ai_coordinator.hpp"

#include <algorithm>

#include "combat/combat_health.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
using EnemyDiedHandler = eng::Event<CombatHealth*>::Handler;
}  // namespace

AICoordinator* AICoordinator::InstanceIfExists() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<AICoordinator>(true) : nullptr;
}

void AICoordinator::RegisterEnemy(EnemyController* enemy) {
    if (!enemy) return;
    const size_t registered = AllEnemies.size();
    const eng::Ref<EnemyController> ref(enemy);
    if (std::find(AllEnemies.begin(), AllEnemies.end(), ref) == AllEnemies.end()) {
        enemy->SetProneDuration(EnemyProneDuration);
        enemy->SetDisabledByCoordinator(aiDisabled);
        AllEnemies.push_back(ref);
        if (CombatHealth* health = enemy->object().get<CombatHealth>())
            health->Died.add(EnemyDiedHandler::bind(this, &AICoordinator::OnEnemyDied));
    }
    if (registered == 0) {
        cancel_invoke("GiveAttackPermission");
        invoke("GiveAttackPermission", 0.1f);
    }
}

void AICoordinator::UnregisterEnemy(EnemyController* enemy) {
    std::erase(AllEnemies, eng::Ref<EnemyController>(enemy));
}

void AICoordinator::OnEnemyDied(CombatHealth* health) {
    EnemyController* enemy = health ? health->object().get<EnemyController>() : nullptr;
    if (!enemy) return;
    UnregisterEnemy(enemy);
    health->Died.remove(EnemyDiedHandler::bind(this, &AICoordinator::OnEnemyDied));
}

void AICoordinator::OnEnemyResponded() {
    if (AllEnemies.size() > 1) KickStartAttacking();
}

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
    b.field("EnemyProneDuration", &AICoordinator::EnemyProneDuration)
        .method("GiveAttackPermission", &AICoordinator::GiveAttackPermission);
}

}  // namespace qs
