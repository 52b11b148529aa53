#pragma once
// The game's types, registered in a fixed order after the engine's own.
void register_game_types();

// The game's own command-line options (--analytics-log), registered before the command line is
// parsed, by the executable and by whatever else runs the game in-process.
void register_game_options();
