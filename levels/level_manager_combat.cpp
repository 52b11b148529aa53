/*
 * Passes enemy contacts and hits on the player to the level analytics, dropping null contacts; a
 * hit the vest negated is still recorded but leaves wasPlayerHitThisLevel_ unchanged.
 */
#include "combat/combat_attack.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void LevelManager::OnEnemyContacted(const std::shared_ptr<CombatContact>& contact) {
    if (!contact) return;
    levelAnalytics_.OnEnemyContacted(*contact);
}

void LevelManager::OnPlayerHitByEnemy(const std::shared_ptr<CombatContact>& contact, bool vestNegated) {
    if (!contact) return;
    levelAnalytics_.OnPlayerHitByEnemy(contact->Attacker.get());
    levelAnalytics_.OnPlayerHitByEnemyActualDamage(*contact, vestNegated);
    if (!vestNegated) wasPlayerHitThisLevel_ = true;
}

}  // namespace qs
