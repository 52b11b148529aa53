#pragma once
// One player's online progress record, for a friend and for the local player alike. The
// player-database replies fill it in place, so loaders, lists and widgets share one record through
// a std::shared_ptr. -1 in a statistic means there is no data, and is told apart from 0; the
// minimum date means never.
#include <memory>
#include <string>

#include "engine/time/wall_clock.hpp"

namespace eng {
struct Image;
}

namespace qs {

struct FriendProgressItem {
    std::string playerID;    // the user id on the social network
    std::string idProvider;  // "fb" for every real record
    std::string Name;
    int maxDistrict = -1;  // zero-based, as are the tower and floor
    int maxTower = -1;
    int maxFloor = -1;
    int maxEndless = -1;
    // This week's endless result, as the weekly save sets it.
    int weeklyEndless = -1;
    int weeklyEndlessEnemiesKilled = -1;
    int weeklyEndlessPerksUsed = -1;
    eng::DateTime weeklyEndlessSubmitTimestamp;
    int lastWeeklyEndless = -1;
    int lastWeeklyEndlessEnemiesKilled = -1;
    int lastWeeklyEndlessPerksUsed = -1;
    eng::DateTime lastWeeklyEndlessSubmitTimestamp;
    // Only meaningful on the local record.
    bool gift1Waiting = false;
    bool gift2Waiting = false;
    bool gift3Waiting = false;
    eng::DateTime serverTimestamp;  // the service's clock in its last reply about this player
    std::shared_ptr<const eng::Image> ProfileImage;

    FriendProgressItem() = default;
    FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName);
    // A record with campaign progress: the endless statistics start at 0 rather than "no data",
    // this week's stamped with the server's clock.
    FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName,
                       std::shared_ptr<const eng::Image> inProfileImage, int District, int Tower, int Floor);

    // "<idProvider>.<playerID>", the id the service and the trackers know the player by.
    std::string PlayerIDWithNetwork() const;
    bool HasProgress() const { return maxDistrict != -1; }
    bool IsWeeklyInfoValid() const { return weeklyEndless != -1; }
    bool IsLastWeeksInfoValid() const { return lastWeeklyEndless != -1; }
    bool HasWeeklyProgress() const { return weeklyEndless != -1; }

    // The bodies of the lifetime and weekly saves: compact JSON objects whose values are all
    // decimal texts, in the service's key order.
    std::string SerializeToJSON() const;
    std::string SerializeWeeklyInfoToJSON() const;
    std::string SerializeGiftClaimRequestToJSON() const { return {}; }
};

}  // namespace qs
