/*
 * Implements the processes a state runs and the parameter assets that build them. Construct()
 * checks the state context and throws StateMachineError when it is of the wrong kind; the process
 * then works through StartProcess, UpdateProcess and InterruptProcess. A finish travels back
 * through the ProcessFinished callback given at the start. That callback, or an action started on
 * the way, may drop the running process, so methods that make such calls hold a shared pointer to
 * themselves, and loops test m_Interrupted between steps. A part found missing at run time is
 * logged, not thrown.
 */
#include "core/state_process.hpp"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "combat/combat_animation.hpp"
#include "core/action_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "enemies/projectile_launcher_context.hpp"
#include "enemies/projectile_target.hpp"
#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

using RVStateMachine::ProcessFinished;
using RVStateMachine::StateContextPtr;
using RVStateMachine::StateEvent;
using RVStateMachine::StateMachineError;
using RVStateMachine::StateProcessPtr;

namespace RVStateMachine {

// Logs the first missing part only; a different part missing later stays silent too. Without the
// flag, a process that fails in UpdateProcess would log on every update.
void MissingPartLog::Report(const char* process, const char* missing) {
    if (m_Logged) return;
    m_Logged = true;
    eng::Log::error(fmt::format("{}: no {}; the process does nothing", process, missing));
}

}  // namespace RVStateMachine

namespace {

// A callback into a process that holds it weakly: a dead process is skipped.
template <class P, class... Args>
eng::Delegate<void(Args...)> weak_callback(P* process, void (P::*method)(Args...)) {
    // The process must already be owned by a shared_ptr, as make_shared in the Construct methods
    // ensures. Called from a constructor, weak_from_this() would give an empty pointer and the
    // callback would never reach the method.
    std::weak_ptr<RVStateMachine::StateProcess> weak = process->weak_from_this();
    // The locked pointer lives until the method returns, so the process cannot be destroyed in the
    // middle of its own callback.
    return eng::Delegate<void(Args...)>([weak, method](Args... args) {
        if (std::shared_ptr<RVStateMachine::StateProcess> self = weak.lock())
            (static_cast<P*>(self.get())->*method)(args...);
    });
}

// A real target for ProcessFinished, so a callback set to it can be called without an empty test.
void do_nothing(RVStateMachine::StateProcess*) {}

}  // namespace

// ---------------------------------------------------------------------------------------------
StateProcess_PlayAnimation::StateProcess_PlayAnimation(qs::CombatAnimation* combatAnim, eng::AnimationClip* clip,
                                                       float blendTime)
    : m_CombatAnim(combatAnim), m_AnimClip(clip), m_BlendTime(blendTime) {}

// The weak callback would be skipped anyway, but its entry would stay in the animation's
// StartBlendingOut list.
StateProcess_PlayAnimation::~StateProcess_PlayAnimation() { Unsubscribe(); }

// Plays the clip and, unless it loops, waits for StartBlendingOut to report the finish. The
// subscription is made after the cross-fade, so on a first start a blend-out raised inside that
// call is not taken for the end of this clip.
void StateProcess_PlayAnimation::StartProcess(const StateEvent*, ProcessFinished onFinished) {
    qs::CombatAnimation* anim = m_CombatAnim.get();
    if (!anim) return m_Missing.Report("Play Animation", "combat animation");
    if (!m_AnimClip) return m_Missing.Report("Play Animation", "animation clip");
    anim->CrossFadeCombatAnimation(m_AnimClip, m_BlendTime);
    // A looping clip has no end of its own: the finish callback is dropped and the process runs
    // until it is interrupted.
    if (m_AnimClip->wrap == eng::AnimWrap::Loop) return;
    // The old subscription goes first, because m_Subscription is the only handle to remove it with
    // and is overwritten next.
    Unsubscribe();
    m_Subscription = weak_callback(this, &StateProcess_PlayAnimation::OnStartBlendingOut);
    anim->StartBlendingOut.add(m_Subscription);
    m_ProcessFinished = std::move(onFinished);
}

// Does not look at which animation is blending out: while subscribed, the first such event counts
// as the end of this process.
void StateProcess_PlayAnimation::OnStartBlendingOut(qs::CombatAnimation*) {
    if (m_ProcessFinished.empty()) return;
    // The report may change the state, which drops this process: keep it until we are done.
    StateProcessPtr self = shared_from_this();
    // Emptying the member and unsubscribing before the call means that another blend-out raised
    // during the report finds nothing to report.
    ProcessFinished report = std::exchange(m_ProcessFinished, {});
    Unsubscribe();
    report(this);
}

// Unsubscribes and drops the callback before stopping the clip, so a blend-out caused by the stop
// is not reported as a normal finish.
void StateProcess_PlayAnimation::InterruptProcess() {
    Unsubscribe();
    m_ProcessFinished = {};
    if (qs::CombatAnimation* anim = m_CombatAnim.get()) anim->StopCombatAnimation(m_AnimClip);
}

// Can be called repeatedly, since an empty subscription returns at once. If the animation
// component is already gone, only the local handle is cleared.
void StateProcess_PlayAnimation::Unsubscribe() {
    if (m_Subscription.empty()) return;
    if (qs::CombatAnimation* anim = m_CombatAnim.get()) anim->StartBlendingOut.remove(m_Subscription);
    m_Subscription = {};
}

// ---------------------------------------------------------------------------------------------
ProcessFinished StateProcess_PlayMovementAnimation::DoNothing() { return ProcessFinished(&do_nothing); }

StateProcess_PlayMovementAnimation::StateProcess_PlayMovementAnimation(qs::MovementController* movement,
                                                                       eng::AnimationClip* clip, float blendTime)
    : m_MovementControl(movement), m_AnimClip(clip), m_BlendTime(blendTime) {}

StateProcess_PlayMovementAnimation::~StateProcess_PlayMovementAnimation() {
    // The controller keeps the last callback it was given; it must not be ours once we are gone.
    qs::MovementController* movement = m_MovementControl.get();
    // Another process may have started a move on the same controller since; comparing the handlers
    // leaves its callback in place.
    if (movement && !m_EndHandler.empty() && movement->SpecialMoveEndedCallback == m_EndHandler)
        movement->SpecialMoveEndedCallback = {};
}

void StateProcess_PlayMovementAnimation::StartProcess(const StateEvent*, ProcessFinished onFinished) {
    qs::MovementController* movement = m_MovementControl.get();
    if (!movement) return m_Missing.Report("Play Movement Animation", "movement controller");
    // Made once and kept, so that a restart passes the same handler and the destructor can still
    // recognise it in the controller.
    if (m_EndHandler.empty())
        m_EndHandler = weak_callback(this, &StateProcess_PlayMovementAnimation::OnSpecialMoveEnded);
    movement->StartSpecialMoveAnimation(m_AnimClip, m_BlendTime, m_EndHandler);
    m_ProcessFinished = std::move(onFinished);
}

// Stops the move, then reports. The shared pointer is needed beyond the report, because the member
// is written once more after it.
void StateProcess_PlayMovementAnimation::OnSpecialMoveEnded() {
    StateProcessPtr self = shared_from_this();
    if (qs::MovementController* movement = m_MovementControl.get()) movement->StopSpecialMoveAnimation();
    // A copy: the report may interrupt this process, which replaces the member.
    ProcessFinished report = m_ProcessFinished;
    report(this);
    // A second end event for the same start then reports nothing.
    m_ProcessFinished = DoNothing();
}

void StateProcess_PlayMovementAnimation::InterruptProcess() {
    // First: stopping the move may call the end handler, which must report nothing now.
    m_ProcessFinished = DoNothing();
    if (qs::MovementController* movement = m_MovementControl.get()) movement->StopSpecialMoveAnimation();
}

// ---------------------------------------------------------------------------------------------
qs::ActionController* StateProcess_GameActions::Controller() {
    // The object and its controller are looked up on each call instead of being stored, so an
    // object that has gone by the time of the interrupt gives null and a log entry.
    eng::Object* object = m_GameObjectContext->GetGameObject().get();
    qs::ActionController* controller = object ? object->get<qs::ActionController>() : nullptr;
    if (!controller) m_Missing.Report("Game Actions", "action controller on the state's object");
    return controller;
}

// Hands the whole list to the action controller at once, which keeps the time of each entry. The
// finish callback is not used, so this process never reports a finish. An interrupted process
// schedules nothing if started again, because m_Interrupted is not cleared.
void StateProcess_GameActions::StartProcess(const StateEvent*, ProcessFinished) {
    qs::ActionController* controller = Controller();
    if (!controller || !m_Actions) return;
    // An entry without delay starts inside this loop and may leave the state: then the rest of
    // the list belongs to a state no longer current.
    StateProcessPtr self = shared_from_this();
    const eng::Ref<eng::Object> object = m_GameObjectContext->GetGameObject();
    for (const ScheduledGameObjectAction& entry : *m_Actions) {
        // Say entries A and B both have no delay and A leaves the state: InterruptProcess runs
        // inside A's ScheduleAction call and sets the flag, and the loop stops here before B.
        if (m_Interrupted) break;
        controller->ScheduleAction<GameObjectContext>(entry.Time, entry.GameObjectAction(), object,
                                                      entry.GameObjectCondition());
    }
}

void StateProcess_GameActions::InterruptProcess() {
    // Set before the controller is asked for, so that a loop still running in StartProcess stops
    // even when there is no controller.
    m_Interrupted = true;
    if (qs::ActionController* controller = Controller()) controller->FinishAllActions(true);
}

// ---------------------------------------------------------------------------------------------
qs::ActionController* StateProcess_ProjectileActions::Controller() {
    // Unlike the game actions, the controller comes from the launcher context and not from a
    // component lookup on the object.
    qs::ActionController* controller = m_ProjectileLauncherContext->ActionController.get();
    if (!controller) m_Missing.Report("Projectile Actions", "action controller in the launcher context");
    return controller;
}

void StateProcess_ProjectileActions::StartProcess(const StateEvent*, ProcessFinished) {
    qs::ActionController* controller = Controller();
    if (!controller || !m_Actions) return;
    // Same hazard as in the game actions: an entry may leave the state while it is being
    // scheduled, and the loop still reads m_Interrupted afterwards.
    StateProcessPtr self = shared_from_this();
    for (const ScheduledProjectileLauncherAction& entry : *m_Actions) {
        if (m_Interrupted) break;
        controller->ScheduleAction<ProjectileLauncherContextPtr>(
            entry.Time, entry.LauncherAction(), m_ProjectileLauncherContext, entry.LauncherCondition());
    }
}

void StateProcess_ProjectileActions::InterruptProcess() {
    // Ends the loop in StartProcess if this call came from one of its own entries.
    m_Interrupted = true;
    if (qs::ActionController* controller = Controller()) controller->FinishAllActions(true);
}

// ---------------------------------------------------------------------------------------------
void StateProcess_FaceProjectileTarget::UpdateProcess(float) {
    // The launcher and target are read from the context on each update, so a target that is
    // replaced there is followed.
    const ProjectileLauncherContext& context = *m_ProjectileLauncherContext;
    eng::Object* launcher = context.Transform.get();
    if (!launcher) return m_Missing.Report("Face Projectile Target", "launcher transform");
    if (!context.Target) return m_Missing.Report("Face Projectile Target", "target");
    // Only x counts. With the launcher at x 5, a target at x 3 gives -1 and one at x 8 gives 1; a
    // target at exactly 5 also gives 1, so the direction is never zero.
    const float direction = context.Target->Position().x < launcher->position().x ? -1.0f : 1.0f;
    launcher->set_rotation(eng::Quat::look_rotation(eng::Vec3{direction, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
StateProcess_RangedMovement::StateProcess_RangedMovement(const StateProcess_RangedMovementParameters* parameters,
                                                         const ProjectileLauncherContext& context)
    : m_Parameters(parameters),
      m_Target(context.Target),
      m_Transform(context.Transform),
      m_CombatAnimation(context.CombatAnimation()) {}

// Picks forward, backward or idle from the horizontal distance to the target. After choosing a
// move it waits ChangeDelay before looking again, which keeps the launcher from switching back and
// forth at the edge of a range.
void StateProcess_RangedMovement::UpdateProcess(float deltaTime) {
    // With a ChangeDelay of 0.5 and updates of 0.25, the first update leaves 0.25 and returns, the
    // second leaves 0 and decides again. While idle the value keeps falling below zero, which does
    // not matter because a new delay is assigned, not added.
    m_ChangeAnimDelayLeft -= deltaTime;
    if (m_ChangeAnimDelayLeft > 0) return;
    qs::CombatAnimation* anim = m_CombatAnimation.get();
    if (!anim) return m_Missing.Report("Ranged Movement", "combat animation");
    const StateProcess_RangedMovementParameters& p = *m_Parameters;
    if (!m_Target) {
        // The delay is left alone, so this is looked at again next frame.
        anim->PlayCombatAnimationIfNotPlaying(p.IdleAnimation.get());
        return;
    }
    eng::Object* launcher = m_Transform.get();
    if (!launcher) return m_Missing.Report("Ranged Movement", "launcher transform");
    const float distance = std::fabs(m_Target->Position().x - launcher->position().x);
    // With a range of 3 to 6, a distance of 8 moves forward, 2 moves backward, and 3, 6 or
    // anything between them idles.
    if (distance > p.MaximumRange) {
        anim->PlayCombatAnimationIfNotPlaying(p.MoveForwardAnimation.get());
        m_ChangeAnimDelayLeft = p.ChangeDelay;
    } else if (distance < p.MinimumRange) {
        anim->PlayCombatAnimationIfNotPlaying(p.MoveBackwardAnimation.get());
        m_ChangeAnimDelayLeft = p.ChangeDelay;
    } else {
        // Sets no delay, so a target that leaves the range is noticed on the next update.
        anim->PlayCombatAnimationIfNotPlaying(p.IdleAnimation.get());
    }
}

// ---------------------------------------------------------------------------------------------
void StateProcess_MultipleProcesses::StartProcess(const StateEvent* evt, ProcessFinished onFinished) {
    // A sub-process may leave the state and drop this process, which owns the list being looped
    // over.
    StateProcessPtr self = shared_from_this();
    // All sub-processes share this one callback; OnSubProcessFinished tells them apart by the
    // process pointer they pass.
    const ProcessFinished sub = weak_callback(this, &StateProcess_MultipleProcesses::OnSubProcessFinished);
    for (SubProcess& p : m_Processes) {
        // A sub-process may leave the state while it starts; the others then stay unstarted.
        if (m_Interrupted) return;
        p.Process->StartProcess(evt, sub);
    }
    // The test inside the loop comes before each start, so an interrupt caused by the last
    // sub-process is caught only here.
    if (!m_Interrupted) m_ProcessFinished = std::move(onFinished);
}

void StateProcess_MultipleProcesses::UpdateProcess(float deltaTime) {
    StateProcessPtr self = shared_from_this();
    for (SubProcess& p : m_Processes) {
        // Checked before each sub-process, since the one updated just before may have caused an
        // interrupt; the rest must not run for a state that was left.
        if (m_Interrupted) return;
        p.Process->UpdateProcess(deltaTime);
    }
}

// Interrupts every entry, including those StartProcess never reached, so a sub-process must accept
// InterruptProcess without having been started. The flag comes first to stop a loop that is still
// running further up the call stack.
void StateProcess_MultipleProcesses::InterruptProcess() {
    m_Interrupted = true;
    for (SubProcess& p : m_Processes) p.Process->InterruptProcess();
}

// Marks the sender and reports once no entry is left unfinished. With two entries still open, the
// first finish sets its flag and returns at the second entry; the second finish passes the loop
// and reports this process as a whole.
void StateProcess_MultipleProcesses::OnSubProcessFinished(RVStateMachine::StateProcess* process) {
    for (SubProcess& p : m_Processes)
        if (p.Process.get() == process) {
            p.Finished = true;
            break;
        }
    if (m_ProcessFinished.empty()) return;
    for (const SubProcess& p : m_Processes)
        if (!p.Finished) return;
    StateProcessPtr self = shared_from_this();
    // Calls a copy, so the callable stays intact if the report changes the member.
    ProcessFinished report = m_ProcessFinished;
    report(this);
}

// ---------------------------------------------------------------------------------------------
// Parameter assets.

StateProcessPtr StateProcess_NoneParameters::Construct(const StateContextPtr&) const {
    return std::make_shared<StateProcess_None>();
}

StateProcessPtr StateProcess_PlayAnimationParameters::Construct(const StateContextPtr& context) const {
    // A cast across to an interface the context may also implement. A null context gives null here
    // as well and ends in the same exception.
    auto* provider = dynamic_cast<CombatAnimationProvider*>(context.get());
    if (!provider)
        throw StateMachineError("Play Animation only works with things that have a combat animation component.");
    // The provider may still hand over a null animation or clip; that is not refused here but
    // logged by StartProcess.
    return std::make_shared<StateProcess_PlayAnimation>(provider->CombatAnimation(), AnimClip.get(), BlendTime);
}

StateProcessPtr StateProcess_PlayMovementAnimationParameters::Construct(const StateContextPtr& context) const {
    auto* objectContext = dynamic_cast<GameObjectContextInterface*>(context.get());
    if (!objectContext) throw StateMachineError("Play Movement Animation requires game object context.");
    eng::Object* object = objectContext->GetGameObject().get();
    qs::MovementController* movement = object ? object->get<qs::MovementController>() : nullptr;
    // Stricter than Play Animation: a missing object or controller already fails while the process
    // is being built.
    if (!movement) throw StateMachineError("Play Movement Animation requires movement controller.");
    return std::make_shared<StateProcess_PlayMovementAnimation>(movement, AnimClip.get(), BlendTime);
}

StateProcessPtr StateProcess_GameActionsParameters::Construct(const StateContextPtr& context) const {
    GameObjectContextInterfacePtr objectContext = std::dynamic_pointer_cast<GameObjectContextInterface>(context);
    if (!objectContext) throw StateMachineError("Game object actions only works with game object.");
    // The process gets a pointer to this asset's list, not a copy, so the asset has to outlive the
    // process.
    return std::make_shared<StateProcess_GameActions>(std::move(objectContext), &Actions);
}

namespace {
// Shared by the three launcher processes: returns the context as a launcher context, never null,
// or throws with the caller's message.
ProjectileLauncherContextPtr launcher_context(const StateContextPtr& context, const char* error) {
    ProjectileLauncherContextPtr launcher = std::dynamic_pointer_cast<ProjectileLauncherContext>(context);
    if (!launcher) throw StateMachineError(error);
    return launcher;
}
}  // namespace

StateProcessPtr StateProcess_ProjectileActionsParameters::Construct(const StateContextPtr& context) const {
    return std::make_shared<StateProcess_ProjectileActions>(
        launcher_context(context, "Projectile actions only works with projectile launchers."), &Actions);
}

StateProcessPtr StateProcess_FaceProjectileTargetParameters::Construct(const StateContextPtr& context) const {
    return std::make_shared<StateProcess_FaceProjectileTarget>(
        launcher_context(context, "Projectile actions only works with projectile launchers."));
}

StateProcessPtr StateProcess_RangedMovementParameters::Construct(const StateContextPtr& context) const {
    ProjectileLauncherContextPtr launcher =
        launcher_context(context, "Projectile process only works with projectile launchers.");
    // The process keeps this asset as its parameters and reads ranges and clips from it on update,
    // so the asset must stay alive as long as the process.
    return std::make_shared<StateProcess_RangedMovement>(this, *launcher);
}

// The context alone is not enough to build the sub-processes, so this form always throws; the
// overload taking a factory does the work.
StateProcessPtr StateProcess_MultipleProcessesParameters::Construct(const StateContextPtr&) const {
    throw StateMachineError("Require a StateProcessFactory to construct a StateProcess_MultipleProcessesParameters");
}

StateProcessPtr StateProcess_MultipleProcessesParameters::Construct(
    RVStateMachine::StateProcessFactory& factory) const {
    auto multiple = std::make_shared<StateProcess_MultipleProcesses>();
    // Entries are added in list order, which is also the order in which they are started, updated
    // and interrupted. An entry that is empty or cannot construct a process reaches the factory as
    // null.
    for (const SubProcessParameters& entry : Processes)
        multiple->Add(factory.ConstructStateProcess(
                          dynamic_cast<RVStateMachine::StateProcessConstructionInterface*>(entry.Process.get())),
                      entry.WaitForFinish);
    return multiple;
}

// ---------------------------------------------------------------------------------------------
void StateProcess_PlayAnimationParameters::describe(eng::TypeBuilder<StateProcess_PlayAnimationParameters>& b) {
    b.field("AnimClip", &StateProcess_PlayAnimationParameters::AnimClip)
        .field("BlendTime", &StateProcess_PlayAnimationParameters::BlendTime);
}

void StateProcess_PlayMovementAnimationParameters::describe(
    eng::TypeBuilder<StateProcess_PlayMovementAnimationParameters>& b) {
    b.field("AnimClip", &StateProcess_PlayMovementAnimationParameters::AnimClip)
        .field("BlendTime", &StateProcess_PlayMovementAnimationParameters::BlendTime);
}

void StateProcess_GameActionsParameters::describe(eng::TypeBuilder<StateProcess_GameActionsParameters>& b) {
    b.field("Actions", &StateProcess_GameActionsParameters::Actions);
}

void StateProcess_ProjectileActionsParameters::describe(eng::TypeBuilder<StateProcess_ProjectileActionsParameters>& b) {
    b.field("Actions", &StateProcess_ProjectileActionsParameters::Actions);
}

void StateProcess_RangedMovementParameters::describe(eng::TypeBuilder<StateProcess_RangedMovementParameters>& b) {
    b.field("MoveForwardAnimation", &StateProcess_RangedMovementParameters::MoveForwardAnimation)
        .field("MoveBackwardAnimation", &StateProcess_RangedMovementParameters::MoveBackwardAnimation)
        .field("IdleAnimation", &StateProcess_RangedMovementParameters::IdleAnimation)
        .field("MinimumRange", &StateProcess_RangedMovementParameters::MinimumRange)
        .field("MaximumRange", &StateProcess_RangedMovementParameters::MaximumRange)
        .field("ChangeDelay", &StateProcess_RangedMovementParameters::ChangeDelay);
}

void StateProcess_MultipleProcessesParameters::describe(eng::TypeBuilder<StateProcess_MultipleProcessesParameters>& b) {
    // The check belongs to the type, so CheckStateGraphs runs it on each asset of this type it
    // visits and puts the asset's file and pointer in front of the problems returned.
    b.field("Processes", &StateProcess_MultipleProcessesParameters::Processes).check([](const auto& p) {
        return RVStateMachine::CheckSubProcesses(p.Processes);
    });
}

}  // namespace qs
