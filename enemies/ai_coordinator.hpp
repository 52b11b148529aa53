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

    static void describe(eng::TypeBuilder<AICoordinator>& b);
};

}  // namespace qs
