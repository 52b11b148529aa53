/*
 * Resolves the target on state entry and schedules the action on it with a zero delay; both paths
 * end in finish, so the machine is not held up.
 */
#include "core/run_game_object_action.hpp"

#include <fmt/format.h>

#include "core/action_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

void RunGameObjectAction::on_enter() {
    eng::Object* o = target.resolve(fsm());
    if (!o) {
        eng::Log::error(fmt::format("{}: no target object", where()), &owner());
        return finish();
    }
    // dynamic_cast gives null for a null pointer as for an asset of another kind, so both skip the
    // scheduling without a log line.
    if (auto* run = dynamic_cast<GameObjectActionInterface*>(action.get()))
        o->get_or_add<ActionController>()->ScheduleAction(0, run, o->ref());
    finish();
}

void RunGameObjectAction::describe(eng::TypeBuilder<RunGameObjectAction>& b) {
    b.base<eng::fsm::Action>()
        .field("action", &RunGameObjectAction::action)
        .field("target", &RunGameObjectAction::target);
}

}  // namespace qs
