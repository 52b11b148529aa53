#pragma once

namespace qs {

// Describes the state machine's assets and its processes to the engine; called by
// register_core_types, after the action types.
void register_state_machine_types();

}  // namespace qs
