#pragma once

namespace qs {

// Describes the combat core (attacks, strikes, reactions, health and their assets) to the engine.
// Called by register_combat_types, after the input types.
void register_combat_core_types();

}  // namespace qs
