/*
 * Translates a swipe direction into the facing, height and relative direction of an attack, and
 * mirrors it left to right. The functions keep no state and depend only on their arguments. The
 * relative direction is built on the two side tests, so the groups in the switches and in those
 * tests have to agree.
 */
#include "combat/swipe_utility.hpp"

namespace qs::SwipeUtility {

Facing GetSwipeFacing(SwipeType type) {
    switch (type) {
        case SwipeType::Right:
        case SwipeType::DownRight:
        case SwipeType::UpRight: return Facing::Right;
        case SwipeType::DownLeft:
        case SwipeType::Left:
        case SwipeType::UpLeft: return Facing::Left;
        case SwipeType::Down:
        case SwipeType::Up: return Facing::Undecided;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return Facing::Unknown;
}

bool IsSwipeLeft(SwipeType type) {
    return type == SwipeType::DownLeft || type == SwipeType::Left || type == SwipeType::UpLeft;
}

bool IsSwipeRight(SwipeType type) {
    return type == SwipeType::Right || type == SwipeType::DownRight || type == SwipeType::UpRight;
}

AttackHeight MapSwipeTypeToAttackHeight(SwipeType type) {
    switch (type) {
        case SwipeType::Right:
        case SwipeType::Left: return AttackHeight::Mid;
        case SwipeType::DownRight:
        case SwipeType::Down:
        case SwipeType::DownLeft: return AttackHeight::Low;
        case SwipeType::UpLeft:
        case SwipeType::Up:
        case SwipeType::UpRight: return AttackHeight::High;
    }
    return AttackHeight::Unknown;
}

AttackDirection MapSwipeTypeToAttackDirection(SwipeType type, Facing facing) {
    // Only the side of the swipe counts, not its height: UpLeft with Facing::Left is Forward, and
    // with Facing::Right it is Backward.
    if (IsSwipeLeft(type)) return facing == Facing::Left ? AttackDirection::Forward : AttackDirection::Backward;
    if (IsSwipeRight(type)) return facing == Facing::Right ? AttackDirection::Forward : AttackDirection::Backward;
    if (type == SwipeType::Down || type == SwipeType::Up) return AttackDirection::InBetween;
    return AttackDirection::Unknown;
}

// Mirroring twice gives the first value back; of the eight directions only Down and Up map to
// themselves.
SwipeType MirrorSwipeTypeHorizontal(SwipeType type) {
    switch (type) {
        case SwipeType::Right: return SwipeType::Left;
        case SwipeType::DownRight: return SwipeType::DownLeft;
        case SwipeType::Down: return SwipeType::Down;
        case SwipeType::DownLeft: return SwipeType::DownRight;
        case SwipeType::Left: return SwipeType::Right;
        case SwipeType::UpLeft: return SwipeType::UpRight;
        case SwipeType::Up: return SwipeType::Up;
        case SwipeType::UpRight: return SwipeType::UpLeft;
    }
    return type;
}

}  // namespace qs::SwipeUtility
