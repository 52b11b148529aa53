#pragma once
// Authored actions and conditions, each over one kind of context.
//
// An action or condition asset derives from eng::Asset and from one of these interfaces; the
// runner takes an asset reference "as" an interface with dynamic_cast, and a reference of the
// wrong kind counts as absent. Assets are shared and read-only: run-time state lives in the
// routine each Run makes, so one asset can run for many characters at once.
//
// Contexts: a scene object is an eng::Ref<eng::Object>; every other context is a shared_ptr,
// which the runner holds for as long as the action runs.
#include <memory>

#include "combat/fwd.hpp"
#include "core/action_routine.hpp"
#include "enemies/fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

template <class C>
class ActionInterface {
public:
    virtual ~ActionInterface() = default;
    virtual ActionRoutine Run(C context) = 0;
    // Called once when the run ends or is cut short; interrupted tells which.
    virtual void Finish(C context, bool interrupted) {}
};

template <class C>
class ConditionInterface {
public:
    virtual ~ConditionInterface() = default;
    virtual bool IsValid(C context) = 0;
};

// An attack (whose attacker is the attacking character's object) and its victim, if any.
class CombatContextInterface {
public:
    virtual ~CombatContextInterface() = default;
    virtual CombatAttack* Attack() const = 0;
    virtual eng::Ref<eng::Object> Victim() const = 0;
};

// Whatever carries the scene object whose state machine runs.
class GameObjectContextInterface {
public:
    virtual ~GameObjectContextInterface() = default;
    virtual eng::Ref<eng::Object> GetGameObject() const = 0;
};

using GameObjectContext = eng::Ref<eng::Object>;
using CombatContext = std::shared_ptr<CombatContextInterface>;
using ProjectileLauncherContextPtr = std::shared_ptr<ProjectileLauncherContext>;

// The attacking and the attacked object of a combat context; null when the context, its attack or
// that side is missing.
eng::Object* AttackerOf(const CombatContext& context);
eng::Object* VictimOf(const CombatContext& context);

using GameObjectActionInterface = ActionInterface<GameObjectContext>;
using GameObjectConditionInterface = ConditionInterface<GameObjectContext>;
using CombatActionInterface = ActionInterface<CombatContext>;
using CombatConditionInterface = ConditionInterface<CombatContext>;
using ProjectileLauncherActionInterface = ActionInterface<ProjectileLauncherContextPtr>;
using ProjectileLauncherConditionInterface = ConditionInterface<ProjectileLauncherContextPtr>;

}  // namespace qs
