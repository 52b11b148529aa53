#pragma once
// The state context of a projectile launcher: the thrower's parts its state processes and
// actions work with, and the callbacks through which they report to the launcher.
#include <memory>

#include "combat/combat_animation.hpp"
#include "core/action_controller.hpp"
#include "core/rv_state_machine.hpp"
#include "enemies/fwd.hpp"
#include "enemies/movement_controller.hpp"
#include "enemies/projectile_target.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class ProjectileLauncher;

class ProjectileLauncherContext : public RVStateMachine::StateContext, public CombatAnimationProvider {
public:
    using Callback = eng::Delegate<void()>;
    // The one callback every slot holds until the launcher sets its own.
    static Callback DoNothing();

    eng::Ref<eng::Object> Transform;  // the thrower
    eng::Ref<qs::ActionController> ActionController;
    eng::Ref<qs::MovementController> MovementController;
    std::shared_ptr<ProjectileTarget> Target;  // may be absent
    // The owning launcher; cleared when it goes, since pending actions may keep the context.
    ProjectileLauncher* Launcher = nullptr;
    Callback FinishedProjectileAttack = DoNothing();
    Callback FinishedReloading = DoNothing();
    Callback FinishedReloadFail = DoNothing();
    Callback DestroyProjectile = DoNothing();
    Callback ReleaseProjectile = DoNothing();
    Callback SpawnProjectile = DoNothing();

    qs::CombatAnimation* CombatAnimation() const override { return m_CombatAnimation.get(); }
    void SetCombatAnimation(qs::CombatAnimation* animation) {
        m_CombatAnimation = eng::Ref<qs::CombatAnimation>(animation);
    }

private:
    eng::Ref<qs::CombatAnimation> m_CombatAnimation;
};

}  // namespace qs
