#pragma once
// The game mode and level kind, apart from the level manager, so that designer data and
// records keyed by them need not bring in the manager.

namespace qs {

// The game mode in play; each mode has its own stamina and equipment set.
enum class Mode : int { Story = 0, Arcade = 1 };

// The kind of level in play.
enum class LevelType : int { Normal = 0, Endless = 1 };

}  // namespace qs
