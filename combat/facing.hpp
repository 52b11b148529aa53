#pragma once
// Which way a fighter faces, and the two axes of an attack: what input, combat, the tutorial and
// the HUD pass between them. Each of them has Unknown, which matches any value when attacks are
// selected. Right faces along the world's +X axis.
namespace qs {

enum class Facing { Right = 0, Left = 1, Undecided = 2, Unknown = 3 };
enum class AttackHeight { Low = 0, Mid = 1, High = 2, Unknown = 3 };
enum class AttackDirection { Forward = 0, Backward = 1, InBetween = 2, Unknown = 3 };

}  // namespace qs
