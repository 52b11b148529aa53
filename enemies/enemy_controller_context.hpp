#pragma once
// The state context of an enemy: its controller and scene object, for state actions and
// processes, and the object's combat animation.
#include "combat/combat_animation.hpp"
#include "core/action_interfaces.hpp"
#include "core/rv_state_machine.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class EnemyController;

class EnemyControllerContext : public RVStateMachine::StateContext,
                               public GameObjectContextInterface,
                               public CombatAnimationProvider {
public:
    explicit EnemyControllerContext(eng::Object* enemyObject, EnemyController* controller = nullptr);

    eng::Ref<EnemyController> enemyController;
    eng::Ref<eng::Object> enemy;

    eng::Ref<eng::Object> GetGameObject() const override { return enemy; }
    // The enemy's combat animation component; none when it has none or is gone.
    qs::CombatAnimation* CombatAnimation() const override;
};

}  // namespace qs
