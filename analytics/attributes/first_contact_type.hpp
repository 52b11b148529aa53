#pragma once
// The kinds of player action the analytics tell apart.
namespace qs {

struct FirstContactType {
    enum class ActionType : int { Punch = 0, Kick = 1, SmartBomb = 2, Weapon = 3 };
};

}  // namespace qs
