/*
 * Keeps references to an enemy's object and controller, and looks the combat animation up afresh
 * on each call instead of storing it.
 */
#include "enemies/enemy_controller_context.hpp"

#include "enemies/enemy_controller.hpp"

namespace qs {

EnemyControllerContext::EnemyControllerContext(eng::Object* enemyObject, EnemyController* controller)
    : enemyController(controller), enemy(enemyObject) {}

qs::CombatAnimation* EnemyControllerContext::CombatAnimation() const {
    eng::Object* object = enemy.get();
    return object ? object->get<qs::CombatAnimation>() : nullptr;
}

}  // namespace qs
