/*
 * Runs scheduled actions as coroutines and sees that they are finished. The schedule functions
 * pass each list entry to ScheduleAction; Drive then steps an action's routine and waits on
 * whatever it yields, until it ends, is finished or parks. m_RunningActions is the shared list:
 * Drive drops an action that ends by itself, while FinishAllActions empties the list and finishes
 * what was in it.
 */
#include "core/action_controller.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

// Gives a parked routine one more step so that the code after its park can run. An exception from
// that step is returned, not thrown; a null result means that none was thrown or nothing was
// resumed.
std::exception_ptr ActionController::RunningActionInterface::BeginFinish(bool interrupted) {
    finished_ = true;
    // A routine inside its own step (the action is finishing its own controller) or already
    // ended is not resumed.
    if (!WaitInstruction || CurrentEnumerator.Done() || CurrentEnumerator.Running()) return {};
    // Set before the step, because the resumed code may read it.
    WaitInstruction->WasInterrupted = interrupted;
    try {
        (void)CurrentEnumerator.Step();  // whatever it asks for next is not waited for
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Holds its own share of the action, which therefore outlives its removal from the list.
eng::Routine ActionController::Drive(RunningActionPtr running, eng::RoutineHandle self) {
    for (;;) {
        const bool yielded = running->CurrentEnumerator.Step();
        // The step may itself have finished this controller's actions. Going on would finish this
        // one twice or wait for it again.
        if (!eng::routine_running(self) || running->HasFinished()) co_return;
        if (!yielded) {
            try {
                running->Finish(false);
            } catch (...) {
                // Dropped before the rethrow, or FinishAllActions would later finish it again.
                Forget(running.get());
                throw;
            }
            Forget(running.get());
            co_return;
        }
        const ActionWait& next = running->CurrentEnumerator.Current();
        if (const std::shared_ptr<WaitForFinish>* park = next.FinishWait()) {
            // This copy keeps the object behind the raw pointer below alive across the wait.
            std::shared_ptr<WaitForFinish> instruction = *park;
            running->WaitInstruction = instruction;
            if (auto* either = dynamic_cast<WaitForFinishOr*>(instruction.get())) {
                eng::AnyWait other = either->OtherWaitInstruction;
                co_await other;
                // Tells the routine, before the loop steps it again, that the other wait ended.
                either->OtherFinished = true;
                continue;
            }
            // The step after a plain park belongs to BeginFinish, so Drive leaves without
            // finishing or forgetting the action.
            co_await running->park_;
            co_return;
        }
        if (const eng::AnyWait* wait = next.EngineWait()) {
            eng::AnyWait copy = *wait;  // the routine's slot changes when it is stepped again
            co_await copy;
        } else {
            // A yield with neither kind of wait lasts one frame.
            co_await eng::next_frame();
        }
    }
}

// Finding nothing is normal: FinishAllActions may already have taken the list.
void ActionController::Forget(const RunningActionInterface* running) {
    auto it = std::find_if(m_RunningActions.begin(), m_RunningActions.end(),
                           [running](const RunningActionPtr& p) { return p.get() == running; });
    if (it != m_RunningActions.end()) m_RunningActions.erase(it);
}

void ActionController::ScheduleCombatActions(const std::vector<ScheduledCombatAction>* actions, CombatContext context) {
    if (!actions) return;
    for (const ScheduledCombatAction& entry : *actions)
        ScheduleAction<CombatContext>(entry.Time, entry.CombatAction(), context, entry.CombatCondition());
}

// Finishes in list order, and returns only after a round that leaves no new actions behind.
void ActionController::FinishAllActions(bool interrupted) {
    // The list is taken out before any Finish runs: code after a park may start new actions (they
    // are finished in a later round) or finish all actions again (it then finds only those).
    while (!m_RunningActions.empty()) {
        std::vector<RunningActionPtr> batch;
        batch.swap(m_RunningActions);
        for (const RunningActionPtr& running : batch) {
            // Caught per action, so one failure does not keep the rest from finishing.
            try {
                running->Finish(interrupted);
            } catch (...) {
                std::string what = "unknown exception";
                try {
                    // Rethrown to learn its type; anything not a std::exception keeps the default
                    // text.
                    throw;
                } catch (const std::exception& e) {
                    what = fmt::format("{}: {}", typeid(e).name(), e.what());
                } catch (...) {
                }
                eng::Log::error(fmt::format("exception in {}.FinishAllActions on \"{}\": {}", type().qualified,
                                            object().path(), what),
                                &object());
            }
        }
        if (m_RunningActions.empty() && m_RunningActions.capacity() < batch.capacity()) {
            // Cleared before the swap, or finished actions would return to the list. A batch with
            // room for 16 thus leaves an empty list with room for 16.
            batch.clear();
            m_RunningActions.swap(batch);  // keep the larger buffer
        }
    }
    stop_all_routines();
}

void ScheduledGameObjectActionHelper::ScheduleGameObjectActions(ActionController* actionController,
                                                                const std::vector<ScheduledGameObjectAction>* actions,
                                                                eng::Ref<eng::Object> gameObject) {
    if (!actionController || !actions) return;
    for (const ScheduledGameObjectAction& entry : *actions)
        actionController->ScheduleAction<GameObjectContext>(entry.Time, entry.GameObjectAction(), gameObject,
                                                            entry.GameObjectCondition());
}

// Reads each entry as a ScheduledGameObjectAction; a separate function is needed because vectors
// of the two types do not convert.
void ScheduledActionHelper::ScheduleGameObjectActions(ActionController* actionController,
                                                      const std::vector<ScheduledAction>* actions,
                                                      eng::Ref<eng::Object> gameObject) {
    if (!actionController || !actions) return;
    for (const ScheduledGameObjectAction& entry : *actions)
        actionController->ScheduleAction<GameObjectContext>(entry.Time, entry.GameObjectAction(), gameObject,
                                                            entry.GameObjectCondition());
}

// The runner is both the controller and, through its object, the target of its own list.
void GameObjectActionRunner::on_start() {
    ScheduledGameObjectActionHelper::ScheduleGameObjectActions(this, &Actions, object().ref());
}

void GameObjectActionRunner::describe(eng::TypeBuilder<GameObjectActionRunner>& b) {
    b.base<ActionController>().field("Actions", &GameObjectActionRunner::Actions);
}

}  // namespace qs
