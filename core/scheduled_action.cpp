/*
 * Describes the scheduled records to the type system, with one template listing the three fields
 * that unrelated structs have in common.
 */
#include "core/scheduled_action.hpp"

#include "engine/types/types.hpp"

namespace qs {

namespace {
template <class R>
void entry_fields(eng::TypeBuilder<R>& b) {
    // R needs members of exactly these names, but no shared base.
    b.field("Time", &R::Time).field("Condition", &R::Condition).field("Action", &R::Action);
}
}  // namespace

void ScheduledCombatAction::describe(eng::TypeBuilder<ScheduledCombatAction>& b) { entry_fields(b); }
void ScheduledGameObjectAction::describe(eng::TypeBuilder<ScheduledGameObjectAction>& b) { entry_fields(b); }
// Takes its fields from the base description, so none are repeated here.
void ScheduledAction::describe(eng::TypeBuilder<ScheduledAction>& b) { b.base<ScheduledGameObjectAction>(); }
void ScheduledProjectileLauncherAction::describe(eng::TypeBuilder<ScheduledProjectileLauncherAction>& b) {
    entry_fields(b);
}
void ActionContainer::describe(eng::TypeBuilder<ActionContainer>& b) { b.field("Actions", &ActionContainer::Actions); }

}  // namespace qs
