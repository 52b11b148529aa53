#pragma once

namespace qs {

// Describes all of combat's types to the engine: input and the character body, the combat core,
// presentation, the player, combat's action assets and combos. Call once, after the core types.
void register_combat_types();

}  // namespace qs
