/*
 * Keeps references to enemies in the order they were added and searches them one by one.
 */
#include "enemies/enemy_pool.hpp"

#include <algorithm>

#include "enemies/enemy_controller.hpp"
#include "engine/world/world.hpp"

namespace qs {

void EnemyPool::Add(EnemyController* enemy) {
    if (!enemy || Contains(enemy)) return;
    Enemies.emplace_back(enemy);
}

bool EnemyPool::RemoveEnemy(EnemyController* enemy) {
    auto it = std::find_if(Enemies.begin(), Enemies.end(),
                           [&](const eng::Ref<EnemyController>& held) { return held.get() == enemy; });
    // An entry whose enemy is gone also reads as null, so a search for null could find one; the
    // null check keeps it from being erased.
    if (!enemy || it == Enemies.end()) return false;
    Enemies.erase(it);
    return true;
}

bool EnemyPool::Contains(const EnemyController* enemy) const {
    if (!enemy) return false;
    return std::any_of(Enemies.begin(), Enemies.end(),
                       [&](const eng::Ref<EnemyController>& held) { return held.get() == enemy; });
}

void EnemyPool::DestroyAll() {
    // Takes the front entry afresh on each pass, so no iterator is held while an object is being
    // destroyed.
    while (!Enemies.empty()) {
        // An enemy already gone leaves nothing to destroy; its entry goes all the same.
        if (EnemyController* enemy = Enemies.front().get()) enemy->world().destroy(&enemy->object());
        Enemies.erase(Enemies.begin());
    }
}

}  // namespace qs
