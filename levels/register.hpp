#pragma once

namespace qs {

// Describes the levels' types (floor rewards, towers and districts, the level manager, sound
// cues, camera effects, barricades) to the engine; call once, after the core types.
void register_levels_types();

// Adds the levels' script commands: "load-level D T F" plays that campaign floor, and
// "expect-floor D T F locked|unlocked|completed" checks its saved progress.
void register_levels_script_commands();

}  // namespace qs
