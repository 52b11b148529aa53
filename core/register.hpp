#pragma once

namespace qs {

// Describes all of core's types to the engine (the framework, helpers, actions, the state
// machine, the effects table, action and condition assets, scene helpers and boot); call once,
// after the engine's own types and before any other folder's.
void register_core_types();

}  // namespace qs
