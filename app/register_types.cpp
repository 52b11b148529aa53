#include "app/register_types.hpp"

// Subsystems register here in the order of their folders; the engine's types come first.
void register_game_types() {}
