#pragma once

namespace qs {

// Describes how fights are shown and heard (combat animation blending, effects and sounds, the
// effects table, camera answers, evades, buffs and revive) and the neighbours they feed; call
// once, after the combat types.
void register_presentation_types();

}  // namespace qs
