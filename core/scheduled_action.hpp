#pragma once
// Designer records of scheduled entries: a delay in seconds, an optional condition and an action.
// The references are to any asset; the typed views take them as the interface for their context,
// and a reference of another kind reads as absent.
#include <vector>

#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

namespace detail {
template <class I>
I* take_as(const eng::AssetRef<eng::Asset>& ref) {
    return dynamic_cast<I*>(ref.get());
}
}  // namespace detail

// Entries of attacks and reactions; over the combat context.
struct ScheduledCombatAction {
    float Time = 0;
    eng::AssetRef<eng::Asset> Condition;
    eng::AssetRef<eng::Asset> Action;

    CombatActionInterface* CombatAction() const { return detail::take_as<CombatActionInterface>(Action); }
    CombatConditionInterface* CombatCondition() const { return detail::take_as<CombatConditionInterface>(Condition); }

    static void describe(eng::TypeBuilder<ScheduledCombatAction>& b);
};

// Entries over a scene object.
struct ScheduledGameObjectAction {
    float Time = 0;
    eng::AssetRef<eng::Asset> Condition;
    eng::AssetRef<eng::Asset> Action;

    GameObjectActionInterface* GameObjectAction() const { return detail::take_as<GameObjectActionInterface>(Action); }
    GameObjectConditionInterface* GameObjectCondition() const {
        return detail::take_as<GameObjectConditionInterface>(Condition);
    }

    static void describe(eng::TypeBuilder<ScheduledGameObjectAction>& b);
};

struct ScheduledAction : ScheduledGameObjectAction {
    static void describe(eng::TypeBuilder<ScheduledAction>& b);
};

// Entries of state processes; over a projectile launcher's context.
struct ScheduledProjectileLauncherAction {
    float Time = 0;
    eng::AssetRef<eng::Asset> Condition;
    eng::AssetRef<eng::Asset> Action;

    ProjectileLauncherActionInterface* LauncherAction() const {
        return detail::take_as<ProjectileLauncherActionInterface>(Action);
    }
    ProjectileLauncherConditionInterface* LauncherCondition() const {
        return detail::take_as<ProjectileLauncherConditionInterface>(Condition);
    }

    static void describe(eng::TypeBuilder<ScheduledProjectileLauncherAction>& b);
};

struct ActionContainer {
    std::vector<ScheduledAction> Actions;
    static void describe(eng::TypeBuilder<ActionContainer>& b);
};

}  // namespace qs
