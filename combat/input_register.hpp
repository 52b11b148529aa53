#pragma once

namespace qs {

// Describes touch input, gestures and the character body to the engine. Called by
// register_combat_types, first.
void register_input_types();

}  // namespace qs
