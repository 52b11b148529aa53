#include "enemies/enemy_controller_context.hpp"

namespace qs {

qs::CombatAnimation* EnemyControllerContext::CombatAnimation() const {
    eng::Object* object = enemy.get();
    return object ? object->get<qs::CombatAnimation>() : nullptr;
}

}  // namespace qs
