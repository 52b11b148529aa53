#include "combat/combat_attack.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void LevelManager::OnEnemyContacted(const std::shared_ptr<CombatContact>& contact) {
    if (!contact) return;
    const CombatAttack* attack = contact->Attack();
    levelAnalytics_.OnEnemyContacted(contact->CausedDeath, attack && attack->WasGun);
}

// The tables by enemy type, and the damage of each hit, come with the enemy's analytics type.
void LevelManager::OnPlayerHitByEnemy(const std::shared_ptr<CombatContact>& contact, bool vestNegated) {
    if (!contact) return;
    ++levelAnalytics_.PlayerHitByEnemy;
    if (!vestNegated) wasPlayerHitThisLevel_ = true;
}

}  // namespace qs
