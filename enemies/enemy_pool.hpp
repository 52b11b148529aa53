#pragma once
// The enemies one wave has spawned and not yet lost. It holds references only: taking an enemy
// out neither destroys nor unregisters it.
#include <vector>

#include "engine/core/ref.hpp"

namespace qs {

class EnemyController;

class EnemyPool {
public:
    std::vector<eng::Ref<EnemyController>> Enemies;

    // Keeps one entry per enemy.
    void Add(EnemyController* enemy);
    // False, changing nothing, when the enemy is not held.
    bool RemoveEnemy(EnemyController* enemy);
    bool Contains(const EnemyController* enemy) const;
    int Count() const { return static_cast<int>(Enemies.size()); }
    // Destroys each held enemy's object (at the end of the frame, as the engine destroys) and
    // empties the pool.
    void DestroyAll();
};

}  // namespace qs
