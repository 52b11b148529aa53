#pragma once
// Gesture values the detectors report.
namespace qs {

// Eight directions, clockwise from right.
enum class SwipeType { Right = 0, DownRight = 1, Down = 2, DownLeft = 3, Left = 4, UpLeft = 5, Up = 6, UpRight = 7 };

// Where the tap detector is between a touch-down and a single or double tap.
enum class TapState { Inactive = 0, FirstTap = 1, BetweenTaps = 2, SecondTap = 3 };

}  // namespace qs
