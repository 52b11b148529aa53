#pragma once

namespace qs {

// Describes the core framework's types to the engine; call once, after the engine's own types.
void register_core_types();

}  // namespace qs
