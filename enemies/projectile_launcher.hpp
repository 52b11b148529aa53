#pragma once
// The launcher a ranged enemy throws through: a plain object owned by the enemy's ranged-attack
// behaviour, running an authored state machine whose states spawn, release and destroy
// projectiles and report back through the context's callbacks. The behaviour fires a launch by
// handing its fire event to the machine.
//
// A spawned projectile is held at the thrower's socket until released; the launcher shares it with
// the projectile's bridge, which owns it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/attributes/enemy_type_hit.hpp"
#include "core/action_interfaces.hpp"
#include "core/rv_state_machine.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_launcher_context.hpp"
#include "enemies/projectile_target.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterSockets;
class SocketType;

// A key naming one kind of launch; compared by identity.
class ProjectileLaunchType : public eng::Asset {};

class ProjectileLauncherParameters : public eng::Asset {
public:
    struct LaunchType {
        eng::AssetRef<ProjectileLaunchType> Type;
        eng::AssetRef<StateEventParameters> FireEvent;  // the machine event that fires this launch
        eng::AssetRef<ProjectileParameters> Projectile;
        eng::AssetRef<SocketType> Socket;  // where it is made and held until released

        static void describe(eng::TypeBuilder<LaunchType>& b);
    };

    // Where the machine starts and returns to on reset.
    eng::AssetRef<StateParameters> InitialState;
    std::vector<LaunchType> Launches;

    // The first launch of that type; none when there is none.
    const LaunchType* Find(const ProjectileLaunchType* type) const;

    static void describe(eng::TypeBuilder<ProjectileLauncherParameters>& b);
};

// Aims at an object as it stands now; its object is what a projectile strikes.
class TransformProjectileTarget final : public ProjectileTarget {
public:
    explicit TransformProjectileTarget(eng::Ref<eng::Object> transform) : transform_(std::move(transform)) {}

    eng::Vec3 Position() const override;
    eng::Ref<eng::Object> AsGameObject() const override { return transform_; }

private:
    eng::Ref<eng::Object> transform_;
};

// The launcher has ammunition left; false over a context of another kind.
class ProjectileAmmoLeft : public eng::Asset,
                           public ProjectileLauncherConditionInterface,
                           public RVStateMachine::StateTransitionCondition {
public:
    bool IsValid(ProjectileLauncherContextPtr context) override;
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const override;
    static bool Holds(const ProjectileLauncherContext* context);
};

// The thrower stands within the bounds of its target along x; a negative bound is no bound.
// False over a context of another kind.
class ProjectileLauncherDistanceToTarget : public eng::Asset,
                                           public ProjectileLauncherConditionInterface,
                                           public RVStateMachine::StateTransitionCondition {
public:
    float MinDistance = -1;
    float MaxDistance = -1;

    bool IsValid(ProjectileLauncherContextPtr context) override;
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const override;
    bool Holds(const ProjectileLauncherContext* context) const;

    static void describe(eng::TypeBuilder<ProjectileLauncherDistanceToTarget>& b);
};

class ProjectileLauncherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProjectileLauncher {
public:
    using Callback = ProjectileLauncherContext::Callback;

    // Throws ProjectileLauncherError when the parameters have no launch of the first type.
    ProjectileLauncher(const ProjectileLauncherParameters* parameters, eng::Object* thrower,
                       const ProjectileLaunchType* firstLaunchType, int ammo);
    ~ProjectileLauncher();
    ProjectileLauncher(const ProjectileLauncher&) = delete;
    ProjectileLauncher& operator=(const ProjectileLauncher&) = delete;

    // Enters InitialState.
    void Start();
    void Update(float deltaTime);
    void SetTarget(std::shared_ptr<ProjectileTarget> target);
    // Throws ProjectileLauncherError when the parameters have no launch of that type.
    void SetNextLaunchType(const ProjectileLaunchType* type);
    // Hands the next launch's fire event to the machine; true when the machine changed state on it.
    bool TryToFire();
    // The current state has a transition for the next launch's fire event now.
    bool CanAttack() const;
    int Ammo() const { return m_AmmoLeft; }
    void SetAmmo(int ammo) { m_AmmoLeft = ammo; }
    bool HasAmmo() const { return m_AmmoLeft > 0; }

    // What the context's callbacks reach.
    void SpawnProjectile();
    void ReleaseProjectile();
    void DestroyProjectile();

    // Parks the machine in its none state.
    void NoneState();
    // Back to InitialState, with no event.
    void ResetState();

    void SetFinishedProjectileAttack(Callback callback);
    void SetFinishedReloading(Callback callback);
    void SetFinishedReloadFail(Callback callback);

    AnalyticsAttributes::EnemyTypeHit::EnemyType ThrowerType() const { return m_ThrowerType; }
    const std::shared_ptr<ProjectileLauncherContext>& Context() const { return m_ProjectileLauncherContext; }
    RVStateMachine::StateMachine* StateMachine() const { return m_StateMachine.get(); }
    const ProjectileLauncherParameters::LaunchType* NextLaunchType() const { return m_NextLaunchType; }
    // The projectile made and held at the socket, not yet released; else none.
    const ProjectilePtr& HeldProjectile() const { return m_Projectile; }
    const std::shared_ptr<ProjectileTarget>& Target() const { return m_Target; }

private:
    const ProjectileLauncherParameters* m_Parameters = nullptr;
    std::unique_ptr<RVStateMachine::StateMachine> m_StateMachine;
    ProjectileFactory m_ProjectileFactory;
    std::shared_ptr<RVStateMachine::StateFactory> m_StateFactory;
    std::shared_ptr<ProjectileLauncherContext> m_ProjectileLauncherContext;
    std::shared_ptr<RVStateMachine::StateProcessFactory> m_ProcessFactory;
    eng::Ref<CharacterSockets> m_Sockets;
    ProjectilePtr m_Projectile;
    std::shared_ptr<ProjectileTarget> m_Target;
    const ProjectileLauncherParameters::LaunchType* m_NextLaunchType = nullptr;
    int m_AmmoLeft = 0;
    AnalyticsAttributes::EnemyTypeHit::EnemyType m_ThrowerType =
        AnalyticsAttributes::EnemyTypeHit::EnemyType::BrokenWheel;
};

// "<asset name> (<type name>)", or "nothing": how launcher and behaviour errors name assets.
std::string DescribeAsset(const eng::Asset* asset);

}  // namespace qs
