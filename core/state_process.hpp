#pragma once
// What a character does while in a state: the process parameter assets a state names, and the
// process objects they build afresh on each entry into the state.
//
// Construct checks the context and throws RVStateMachine::StateMachineError with the asset's
// fixed text when it does not fit. A process missing a part it needs at run time (an action
// controller, a target, a combat animation) does nothing instead and logs one error line.
//
// Every callback a process hands out (to a combat animation, a movement controller, its
// sub-processes) holds it weakly, and its destructor takes its subscriptions back.
#include <memory>
#include <string>
#include <vector>

#include "combat/fwd.hpp"
#include "core/fwd.hpp"
#include "core/rv_state_machine.hpp"
#include "core/scheduled_action.hpp"
#include "enemies/fwd.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class AnimationClip;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

namespace RVStateMachine {
// Logs one error line per process about a part it is missing.
class MissingPartLog {
public:
    void Report(const char* process, const char* missing);

private:
    bool m_Logged = false;
};
}  // namespace RVStateMachine

// ---------------------------------------------------------------------------------------------
// Processes.

class StateProcess_None final : public RVStateMachine::StateProcess {
public:
    void StartProcess(const RVStateMachine::StateEvent*, RVStateMachine::ProcessFinished) override {}
    void UpdateProcess(float) override {}
    void InterruptProcess() override {}
};

// Cross-fades a clip and reports at its blend-out point (never for a looping clip).
class StateProcess_PlayAnimation final : public RVStateMachine::StateProcess {
public:
    StateProcess_PlayAnimation(qs::CombatAnimation* combatAnim, eng::AnimationClip* clip, float blendTime);
    ~StateProcess_PlayAnimation() override;

    void StartProcess(const RVStateMachine::StateEvent* evt, RVStateMachine::ProcessFinished onFinished) override;
    void UpdateProcess(float) override {}
    void InterruptProcess() override;

private:
    void OnStartBlendingOut(qs::CombatAnimation* animation);
    void Unsubscribe();

    eng::Ref<qs::CombatAnimation> m_CombatAnim;
    eng::AnimationClip* m_AnimClip = nullptr;
    float m_BlendTime = 0;
    RVStateMachine::ProcessFinished m_ProcessFinished;
    eng::Delegate<void(qs::CombatAnimation*)> m_Subscription;
    RVStateMachine::MissingPartLog m_Missing;
};

// A special move on the movement controller; reports when the move ends, never after an interrupt.
class StateProcess_PlayMovementAnimation final : public RVStateMachine::StateProcess {
public:
    StateProcess_PlayMovementAnimation(qs::MovementController* movement, eng::AnimationClip* clip, float blendTime);
    ~StateProcess_PlayMovementAnimation() override;

    void StartProcess(const RVStateMachine::StateEvent* evt, RVStateMachine::ProcessFinished onFinished) override;
    void UpdateProcess(float) override {}
    void InterruptProcess() override;
    // The special move has ended.
    void OnSpecialMoveEnded();

    static RVStateMachine::ProcessFinished DoNothing();

private:
    eng::Ref<qs::MovementController> m_MovementControl;
    eng::AnimationClip* m_AnimClip = nullptr;
    float m_BlendTime = 0;
    RVStateMachine::ProcessFinished m_ProcessFinished = DoNothing();
    eng::Delegate<void()> m_EndHandler;  // what the controller was handed
    RVStateMachine::MissingPartLog m_Missing;
};

// Schedules entries on the action controller of the context's object; interrupting finishes them all.
class StateProcess_GameActions final : public RVStateMachine::StateProcess {
public:
    StateProcess_GameActions(GameObjectContextInterfacePtr context,
                             const std::vector<ScheduledGameObjectAction>* actions)
        : m_GameObjectContext(std::move(context)), m_Actions(actions) {}

    void StartProcess(const RVStateMachine::StateEvent* evt, RVStateMachine::ProcessFinished onFinished) override;
    void UpdateProcess(float) override {}
    void InterruptProcess() override;

private:
    qs::ActionController* Controller();

    GameObjectContextInterfacePtr m_GameObjectContext;
    const std::vector<ScheduledGameObjectAction>* m_Actions;
    RVStateMachine::MissingPartLog m_Missing;
    bool m_Interrupted = false;
};

// Schedules launcher entries on the launcher context's action controller.
class StateProcess_ProjectileActions final : public RVStateMachine::StateProcess {
public:
    StateProcess_ProjectileActions(ProjectileLauncherContextPtr context,
                                   const std::vector<ScheduledProjectileLauncherAction>* actions)
        : m_ProjectileLauncherContext(std::move(context)), m_Actions(actions) {}

    void StartProcess(const RVStateMachine::StateEvent* evt, RVStateMachine::ProcessFinished onFinished) override;
    void UpdateProcess(float) override {}
    void InterruptProcess() override;

private:
    qs::ActionController* Controller();

    ProjectileLauncherContextPtr m_ProjectileLauncherContext;
    const std::vector<ScheduledProjectileLauncherAction>* m_Actions;
    RVStateMachine::MissingPartLog m_Missing;
    bool m_Interrupted = false;
};

// Each update turns the launcher along -x when the target lies at a smaller x, else along +x.
class StateProcess_FaceProjectileTarget final : public RVStateMachine::StateProcess {
public:
    explicit StateProcess_FaceProjectileTarget(ProjectileLauncherContextPtr context)
        : m_ProjectileLauncherContext(std::move(context)) {}

    void StartProcess(const RVStateMachine::StateEvent*, RVStateMachine::ProcessFinished) override {}
    void UpdateProcess(float deltaTime) override;
    void InterruptProcess() override {}

private:
    ProjectileLauncherContextPtr m_ProjectileLauncherContext;
    RVStateMachine::MissingPartLog m_Missing;
};

class StateProcess_RangedMovementParameters;

// Holds the launcher between MinimumRange and MaximumRange of its target along x; a move
// forward or back is kept for ChangeDelay seconds before it is reconsidered.
class StateProcess_RangedMovement final : public RVStateMachine::StateProcess {
public:
    StateProcess_RangedMovement(const StateProcess_RangedMovementParameters* parameters,
                                const ProjectileLauncherContext& context);

    void StartProcess(const RVStateMachine::StateEvent*, RVStateMachine::ProcessFinished) override {}
    void UpdateProcess(float deltaTime) override;
    void InterruptProcess() override {}

    float ChangeAnimDelayLeft() const { return m_ChangeAnimDelayLeft; }

private:
    const StateProcess_RangedMovementParameters* m_Parameters;
    std::shared_ptr<ProjectileTarget> m_Target;
    eng::Ref<eng::Object> m_Transform;
    eng::Ref<qs::CombatAnimation> m_CombatAnimation;
    float m_ChangeAnimDelayLeft = 0;
    RVStateMachine::MissingPartLog m_Missing;
};

// Runs several processes at once and reports when every waited-for one has reported (with none
// waited for: at the first report of any).
class StateProcess_MultipleProcesses final : public RVStateMachine::StateProcess {
public:
    struct SubProcess {
        RVStateMachine::StateProcessPtr Process;
        bool Finished = false;
    };

    void Add(RVStateMachine::StateProcessPtr process, bool waitForFinish) {
        m_Processes.push_back({std::move(process), !waitForFinish});
    }
    const std::vector<SubProcess>& Processes() const { return m_Processes; }

    void StartProcess(const RVStateMachine::StateEvent* evt, RVStateMachine::ProcessFinished onFinished) override;
    void UpdateProcess(float deltaTime) override;
    void InterruptProcess() override;

private:
    void OnSubProcessFinished(RVStateMachine::StateProcess* process);

    std::vector<SubProcess> m_Processes;
    RVStateMachine::ProcessFinished m_ProcessFinished;
    bool m_Interrupted = false;
};

// ---------------------------------------------------------------------------------------------
// Parameter assets.

class StateProcess_NoneParameters : public eng::Asset, public RVStateMachine::StateProcessConstructionInterface {
public:
    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
};

class StateProcess_PlayAnimationParameters : public eng::Asset,
                                             public RVStateMachine::StateProcessConstructionInterface {
public:
    eng::AssetRef<eng::AnimationClip> AnimClip;
    float BlendTime = 0;

    // Needs a context that provides a combat animation.
    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    static void describe(eng::TypeBuilder<StateProcess_PlayAnimationParameters>& b);
};

class StateProcess_PlayMovementAnimationParameters : public eng::Asset,
                                                     public RVStateMachine::StateProcessConstructionInterface {
public:
    eng::AssetRef<eng::AnimationClip> AnimClip;
    float BlendTime = 0;

    // Needs a context giving an object that carries a movement controller.
    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    static void describe(eng::TypeBuilder<StateProcess_PlayMovementAnimationParameters>& b);
};

class StateProcess_GameActionsParameters : public eng::Asset, public RVStateMachine::StateProcessConstructionInterface {
public:
    std::vector<ScheduledGameObjectAction> Actions;

    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    static void describe(eng::TypeBuilder<StateProcess_GameActionsParameters>& b);
};

class StateProcess_ProjectileActionsParameters : public eng::Asset,
                                                 public RVStateMachine::StateProcessConstructionInterface {
public:
    std::vector<ScheduledProjectileLauncherAction> Actions;

    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    static void describe(eng::TypeBuilder<StateProcess_ProjectileActionsParameters>& b);
};

class StateProcess_FaceProjectileTargetParameters : public eng::Asset,
                                                    public RVStateMachine::StateProcessConstructionInterface {
public:
    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
};

class StateProcess_RangedMovementParameters : public eng::Asset,
                                              public RVStateMachine::StateProcessConstructionInterface {
public:
    eng::AssetRef<eng::AnimationClip> MoveForwardAnimation;
    eng::AssetRef<eng::AnimationClip> MoveBackwardAnimation;
    eng::AssetRef<eng::AnimationClip> IdleAnimation;
    float MinimumRange = 0;
    float MaximumRange = 0;
    float ChangeDelay = 0.5f;

    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    static void describe(eng::TypeBuilder<StateProcess_RangedMovementParameters>& b);
};

class StateProcess_MultipleProcessesParameters : public eng::Asset,
                                                 public RVStateMachine::StateProcessConstructionInterface {
public:
    std::vector<SubProcessParameters> Processes;

    // Always throws: sub-processes must come from the machine's process factory.
    RVStateMachine::StateProcessPtr Construct(const RVStateMachine::StateContextPtr& context) const override;
    // Each sub-process through the factory, in order (so nested multiple processes work).
    RVStateMachine::StateProcessPtr Construct(RVStateMachine::StateProcessFactory& factory) const;
    static void describe(eng::TypeBuilder<StateProcess_MultipleProcessesParameters>& b);
};

}  // namespace qs
