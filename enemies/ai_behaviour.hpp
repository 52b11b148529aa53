#pragma once
// What an enemy does with the attack turns the coordinator gives it. A behaviour is a plain
// object owned by one enemy's behaviour component; the enemy controller calls the current one
// every frame and forwards turn starts, turn stops, hits and its destruction to it.
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyState;

// Shared from its owner, so the callbacks it hands out can hold it weakly and skip it once gone.
class AIBehaviour : public std::enable_shared_from_this<AIBehaviour> {
public:
    virtual ~AIBehaviour() = default;
    // Once, when the owning behaviour component starts.
    virtual void Start() = 0;
    // When it becomes the enemy's current behaviour.
    virtual void OnStart() = 0;
    // Every frame while the enemy is not disabled, before the enemy's state machine; the state
    // may be none.
    virtual void Update(float deltaTime, EnemyState* currentState) = 0;
    // After all of the frame's updates, under the same condition.
    virtual void LateUpdate(float deltaTime, EnemyState* currentState) = 0;
    // When another behaviour replaces it.
    virtual void OnExit() = 0;
    // The coordinator gave the enemy a turn.
    virtual void StartAttacking() = 0;
    // One of the enemy's strikes landed, missed or was evaded, or all enemies are told to stop.
    virtual void StopTryingToAttack() = 0;
    // The enemy took a strike that impacts.
    virtual void Impacted() = 0;
    virtual void OnEnemyDestroyed() = 0;
    // Asked when the coordinator looks for an attacker.
    virtual bool CanAttack() = 0;
    // The callback to raise when the behaviour has finished; raising none does nothing.
    virtual void SetFinishedBehaviour(eng::Delegate<void()> callback) = 0;
};
using AIBehaviourPtr = std::shared_ptr<AIBehaviour>;

// An authored recipe for a behaviour. Each call builds a fresh one for that owner, so one asset
// serves every enemy that names it.
class BehaviourFactoryInterface : public eng::Asset {
public:
    virtual AIBehaviourPtr ConstructBehaviour(eng::Object* owner) const = 0;
};

// Holds an enemy's behaviours and decides which comes next; the enemy's template carries one of
// its kinds.
class AIBehaviourComponent : public eng::Behaviour {
public:
    // The behaviour the enemy starts with.
    virtual AIBehaviourPtr GetInitialBehaviour() = 0;

    static void describe(eng::TypeBuilder<AIBehaviourComponent>&) {}
};

}  // namespace qs
