#pragma once

namespace qs {

// Describes the timeline, slow-motion and action-runner types to the engine; call once, after the
// core types.
void register_action_types();

}  // namespace qs
