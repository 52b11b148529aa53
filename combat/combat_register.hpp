#pragma once

namespace qs {

// Describes the combat core (attacks, strikes, reactions, health and their assets) to the engine;
// call once, after the core and input types.
void register_combat_types();

}  // namespace qs
