#pragma once
// Runs authored actions on a scene object: after a delay, if a condition holds, stepped frame by
// frame, and finished or interrupted all at once on request.
//
// Each scheduled entry is one engine routine on the controller:
//   1 a delay in scaled seconds (none for a time of 0 or less: what follows runs inside the
//     scheduling call, up to the action's first wait);
//   2 the condition, asked once; false drops the entry (no run, no Finish);
//   3 the action is registered and its routine stepped: whenever it yields, the runner waits for
//     what it yielded; a WaitForFinish parks it until FinishAllActions; a WaitForFinishOr until
//     that or its other wait, whichever is first; at its end it gets Finish(false).
// Each action that started gets exactly one Finish: at its end, or from FinishAllActions, which
// resumes a parked action once (its code after the wait runs) before finishing it.
//
// An exception from an action or a condition ends that entry's routine and is logged by the
// engine; an action already registered stays so and is finished by the next FinishAllActions.
// Deactivating or destroying the object stops the routines without any Finish.
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "core/action_interfaces.hpp"
#include "core/action_routine.hpp"
#include "core/scheduled_action.hpp"
#include "engine/sched/any_wait.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ActionController : public eng::Behaviour {
public:
    class RunningActionInterface {
    public:
        virtual ~RunningActionInterface() = default;
        // Starts the action's routine and discards it (the runner steps CurrentEnumerator instead).
        virtual void Run() = 0;
        // Once only; a second call does nothing.
        virtual void Finish(bool interrupted) = 0;

        bool HasFinished() const { return finished_; }

        ActionRoutine CurrentEnumerator;
        std::shared_ptr<WaitForFinish> WaitInstruction;  // what it was last parked on, if anything

    protected:
        // Marks it finished and, when it is parked and its routine can be stepped, resumes it once
        // with WasInterrupted set. An exception of that step is handed back, so that the action's
        // Finish still runs before it goes on.
        std::exception_ptr BeginFinish(bool interrupted);

    private:
        friend class ActionController;
        eng::Signal park_;  // never fired: a parked run waits here until its routine is stopped
        bool finished_ = false;
    };

    template <class C>
    class RunningAction final : public RunningActionInterface {
    public:
        RunningAction(ActionInterface<C>* action, C context) : Action(action), Context(std::move(context)) {}

        void Run() override { ActionRoutine discarded = Action->Run(Context); }
        void Finish(bool interrupted) override {
            if (HasFinished()) return;
            std::exception_ptr error = BeginFinish(interrupted);
            Action->Finish(Context, interrupted);
            if (error) std::rethrow_exception(error);
        }

        ActionInterface<C>* Action;
        C Context;
    };

    using RunningActionPtr = std::shared_ptr<RunningActionInterface>;

    // Nothing for an absent action; an absent condition always passes.
    template <class C>
    void ScheduleAction(float time, ActionInterface<C>* action, C context, ConditionInterface<C>* condition = nullptr) {
        if (!action) return;
        start_routine(RunScheduled<C>(time, action, std::move(context), condition));
    }

    // Each entry in order, its references taken as combat-context interfaces (a wrongly typed
    // action skips the entry, a wrongly typed condition lets it run). An absent list does nothing.
    void ScheduleCombatActions(const std::vector<ScheduledCombatAction>* actions, CombatContext context);
    void ScheduleCombatActions(const std::vector<ScheduledCombatAction>& actions, CombatContext context) {
        ScheduleCombatActions(&actions, std::move(context));
    }

    // Finishes every running action (those started meanwhile too), forgets them and stops every
    // routine of this component: entries still in their delay never run.
    void FinishAllActions(bool interrupted);

    // In the order the actions started.
    const std::vector<RunningActionPtr>& RunningActions() const { return m_RunningActions; }

private:
    template <class C>
    eng::Routine RunScheduled(float time, ActionInterface<C>* action, C context, ConditionInterface<C>* condition);
    eng::Routine Drive(RunningActionPtr running, eng::RoutineHandle self);
    void Forget(const RunningActionInterface* running);

    std::vector<RunningActionPtr> m_RunningActions;
};

template <class C>
eng::Routine ActionController::RunScheduled(float time, ActionInterface<C>* action, C context,
                                            ConditionInterface<C>* condition) {
    // Code this routine calls may stop it (an action finishing all actions on its own
    // controller); a stopped run does nothing more.
    const eng::RoutineHandle self = co_await eng::this_routine();
    if (time > 0) co_await eng::seconds(time);
    if (condition) {
        const bool valid = condition->IsValid(context);
        if (!valid || !eng::routine_running(self)) co_return;
    }
    auto running = std::make_shared<RunningAction<C>>(action, std::move(context));
    m_RunningActions.push_back(running);
    running->CurrentEnumerator = action->Run(running->Context);
    co_await Drive(std::move(running), self);
}

// Entries over a scene object, scheduled on a controller with that object as the context.
struct ScheduledGameObjectActionHelper {
    static void ScheduleGameObjectActions(ActionController* actionController,
                                          const std::vector<ScheduledGameObjectAction>* actions,
                                          eng::Ref<eng::Object> gameObject);
};

struct ScheduledActionHelper {
    static void ScheduleGameObjectActions(ActionController* actionController,
                                          const std::vector<ScheduledAction>* actions,
                                          eng::Ref<eng::Object> gameObject);
};

// Schedules its designer-set entries on itself when it starts, with its own object as the context.
class GameObjectActionRunner : public ActionController {
public:
    std::vector<ScheduledGameObjectAction> Actions;

    void on_start() override;
    static void describe(eng::TypeBuilder<GameObjectActionRunner>& b);
};

}  // namespace qs
