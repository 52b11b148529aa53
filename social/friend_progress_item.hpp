#pragma once
// One player's online progress record, for a friend and for the local player alike, in its least
// form: the identifiers, the display name and the furthest campaign floor and endless street.
// -1 in a statistic means there is no data, and is told apart from 0.
#include <string>
#include <utility>

#include "engine/time/wall_clock.hpp"

namespace qs {

struct FriendProgressItem {
    std::string playerID;
    std::string idProvider;
    std::string Name;
    int maxDistrict = -1;  // zero-based, as are the tower and floor
    int maxTower = -1;
    int maxFloor = -1;
    int maxEndless = -1;
    // This week's endless result, as the weekly save sets it.
    int weeklyEndless = -1;
    int weeklyEndlessEnemiesKilled = -1;
    int weeklyEndlessPerksUsed = -1;
    eng::DateTime weeklyEndlessSubmitTimestamp;  // the minimum: never

    FriendProgressItem() = default;
    FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName)
        : playerID(std::move(inFriendID)), idProvider(std::move(inIdProvider)), Name(std::move(inName)) {}
};

}  // namespace qs
