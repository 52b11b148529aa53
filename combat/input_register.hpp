#pragma once

namespace qs {

// Describes touch input, gestures and the character body (with the least player controller and
// level manager they lean on) to the engine; call once, after the core types.
void register_input_types();

}  // namespace qs
