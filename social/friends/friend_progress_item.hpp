#pragma once
// One player's online progress record, for a friend and for the local player alike. The
// player-database replies fill it in place, so loaders, lists and widgets share one record through
// a std::shared_ptr. -1 in a statistic means there is no data, and is told apart from 0; the
// minimum date means never.
#include <memory>
#include <string>

#include "engine/content/asset.hpp"
#include "engine/time/wall_clock.hpp"

namespace eng {
class Texture2D;
template <class T>
class TypeBuilder;
}  // namespace eng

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
    // The avatar: none until the avatar loader supplied one; run-time pictures live as long as
    // the engine.
    eng::AssetRef<eng::Texture2D> ProfileImage;

    FriendProgressItem() = default;
    FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName);
    // A record with campaign progress: the endless statistics start at 0 rather than "no data",
    // this week's stamped with the server's clock.
    FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName,
                       eng::AssetRef<eng::Texture2D> inProfileImage, int District, int Tower, int Floor);

    // "<idProvider>.<playerID>", the id the service and the trackers know the player by.
    std::string PlayerIDWithNetwork() const;
    // The same into out, reusing its storage: for questions asked every frame.
    void WritePlayerIDWithNetwork(std::string& out) const;
    bool HasProgress() const { return maxDistrict != -1; }
    bool IsWeeklyInfoValid() const { return weeklyEndless != -1; }
    bool IsLastWeeksInfoValid() const { return lastWeeklyEndless != -1; }
    bool HasWeeklyProgress() const { return weeklyEndless != -1; }

    // Leaderboard order of this week's and last week's endless results, compared as text with
    // the smaller first: the best street, then the most kills, then the fewest perks.
    std::string GetWeeklyEndlessSortString() const;
    std::string GetLastWeeksEndlessSortString() const;
    // The three parts of such a key: 9999 - street, 9999 - kills, perks. Streets and kills are
    // held to 0-8999 and perks to 0-9 first, so every part keeps its width and a larger count
    // never sorts behind a smaller one; -1 (no data) gives 9999, 9999 and 0.
    static std::string EndlessSortString(int street, int enemiesKilled, int perksUsed);

    // The bodies of the lifetime and weekly saves: compact JSON objects whose values are all
    // decimal texts, in the service's key order.
    std::string SerializeToJSON() const;
    std::string SerializeWeeklyInfoToJSON() const;
    std::string SerializeGiftClaimRequestToJSON() const { return {}; }

    // Designers author records for the offline friend loader; the dates are not authored.
    static void describe(eng::TypeBuilder<FriendProgressItem>& b);
};

}  // namespace qs
