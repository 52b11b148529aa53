#pragma once

namespace qs {

// Describes the enemies' types to the engine; call once, after the core types, whose states
// the enemy states extend.
void register_enemies_types();

}  // namespace qs
