// Registers the game's types, in a fixed order, after the engine's own.
void register_game_types() {}
