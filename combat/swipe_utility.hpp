#pragma once
// What a swipe direction means to an attack: facing, height and direction relative to the way
// the fighter faces. Values outside the eight directions give Unknown (the mirror returns them
// unchanged).
#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"

namespace qs::SwipeUtility {

Facing GetSwipeFacing(SwipeType type);
bool IsSwipeLeft(SwipeType type);
bool IsSwipeRight(SwipeType type);
AttackHeight MapSwipeTypeToAttackHeight(SwipeType type);
// Towards the way the fighter faces is Forward; Undecided or Unknown facing makes every sideways
// swipe Backward; straight up and down are InBetween.
AttackDirection MapSwipeTypeToAttackDirection(SwipeType type, Facing facing);
SwipeType MirrorSwipeTypeHorizontal(SwipeType type);

}  // namespace qs::SwipeUtility
