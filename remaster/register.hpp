#pragma once

namespace qs {

// Describes the remaster layer's types to the engine; call once, after every other folder's, so
// that a type named by text finds the game's own types first.
void register_remaster_types();

}  // namespace qs
