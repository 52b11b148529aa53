/*
 * One function registers the event enum, the graph's parameter records, one condition and the
 * process parameter types under fixed "core." names. It keeps no state of its own and creates no
 * processes; those come later from the Construct methods of the parameter types.
 */
#include "core/state_machine_register.hpp"

#include "core/rv_state_machine.hpp"
#include "core/state_process.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_state_machine_types() {
    // The numbers are written out by hand, so a change to the enumerators' values has to be
    // repeated here.
    eng::register_enum<RVStateMachine::EventType>("core.EventType", {{"Custom", 0}, {"Finished", 1}, {"Update", 2}});
    eng::register_type<StateEventParameters>("core.StateEventParameters");
    eng::register_type<StateTransitionParameters>("core.StateTransitionParameters");
    eng::register_type<StateActionParameters>("core.StateActionParameters");
    eng::register_type<StateParameters>("core.StateParameters");
    eng::register_type<StateTransitionCondition_Both>("core.StateTransitionCondition_Both");
    eng::register_type<SubProcessParameters>("core.SubProcessParameters");

    // The quoted names are separate from the C++ ones: renaming a class does not rename its
    // registered type.
    eng::register_type<StateProcess_NoneParameters>("core.StateProcess_NoneParameters");
    eng::register_type<StateProcess_PlayAnimationParameters>("core.StateProcess_PlayAnimationParameters");
    eng::register_type<StateProcess_PlayMovementAnimationParameters>(
        "core.StateProcess_PlayMovementAnimationParameters");
    eng::register_type<StateProcess_GameActionsParameters>("core.StateProcess_GameActionsParameters");
    eng::register_type<StateProcess_ProjectileActionsParameters>("core.StateProcess_ProjectileActionsParameters");
    eng::register_type<StateProcess_FaceProjectileTargetParameters>("core.StateProcess_FaceProjectileTargetParameters");
    eng::register_type<StateProcess_RangedMovementParameters>("core.StateProcess_RangedMovementParameters");
    eng::register_type<StateProcess_MultipleProcessesParameters>("core.StateProcess_MultipleProcessesParameters");
}

}  // namespace qs
