#pragma once
// The game's types, registered in a fixed order after the engine's own.
void register_game_types();
