/*
 * Gives the engine a "core." name for the time-dilation enum, the slow-motion component, the
 * scheduled entry types and the components that run them.
 */
#include "core/actions_register.hpp"

#include "core/action_controller.hpp"
#include "core/run_game_object_action.hpp"
#include "core/rv_chronomatic.hpp"
#include "core/scheduled_action.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_action_types() {
    // The numbers are typed out by hand, not taken from TimeDilationPolicy, so a change to the
    // enumerators must be repeated here.
    eng::register_enum<TimeDilationPolicy>("core.TimeDilationPolicy", {
                                                                          {"None", 0},
                                                                          {"Slowest", 1},
                                                                          {"Fastest", 2},
                                                                          {"Oldest", 3},
                                                                          {"Youngest", 4},
                                                                      });
    eng::register_type<RVChronomaticComponent>("core.RVChronomaticComponent");

    eng::register_type<ScheduledCombatAction>("core.ScheduledCombatAction");
    eng::register_type<ScheduledGameObjectAction>("core.ScheduledGameObjectAction");
    eng::register_type<ScheduledAction>("core.ScheduledAction");
    eng::register_type<ScheduledProjectileLauncherAction>("core.ScheduledProjectileLauncherAction");
    eng::register_type<ActionContainer>("core.ActionContainer");
    eng::register_type<ActionController>("core.ActionController");
    // GameObjectActionRunner derives from ActionController and holds a list of
    // ScheduledGameObjectAction; both are registered ahead of it.
    eng::register_type<GameObjectActionRunner>("core.GameObjectActionRunner");
    eng::register_type<RunGameObjectAction>("core.RunGameObjectAction");
}

}  // namespace qs
