#pragma once

namespace qs {

// Describes the state machine's assets, its processes and the movement controller they drive;
// call after the core, action and combat types.
void register_state_machine_types();

}  // namespace qs
