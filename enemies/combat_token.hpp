#pragma once
// The attack turn an enemy holds: the side of the player it attacks from. CombatLeft is the turn
// of an enemy on the player's left (facing Right), CombatRight of one on the right; Any is only
// ever a search direction.
namespace qs {

enum class CombatToken : int { None = 0, CombatLeft = 1, CombatRight = 2, Any = 3 };

}  // namespace qs
