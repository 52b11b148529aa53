#pragma once

namespace qs {

// Describes how fights are shown and heard (effects and sounds, camera answers, evades, buffs and
// revive) to the engine. Called by register_combat_types, after the combat core.
void register_presentation_types();

}  // namespace qs
