/*
 * Builds a player's progress record and turns it into the texts other systems use: the network id,
 * the leaderboard sort keys and the JSON bodies of two saves. The id from WritePlayerIDWithNetwork
 * goes into both bodies, and both weekly sort keys come from EndlessSortString, so a change to
 * either helper reaches both of its uses.
 */
#include "social/friends/friend_progress_item.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

FriendProgressItem::FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName)
    : playerID(std::move(inFriendID)), idProvider(std::move(inIdProvider)), Name(std::move(inName)) {}

// weeklyEndless starts at 0 here, so IsWeeklyInfoValid is true at once, whereas a record from the
// three-argument constructor stays at -1 and reports no data.
FriendProgressItem::FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName,
                                       eng::AssetRef<eng::Texture2D> inProfileImage, int District, int Tower, int Floor)
    : playerID(std::move(inFriendID)),
      idProvider(std::move(inIdProvider)),
      Name(std::move(inName)),
      maxDistrict(District),
      maxTower(Tower),
      maxFloor(Floor),
      maxEndless(0),
      weeklyEndless(0),
      weeklyEndlessEnemiesKilled(0),
      weeklyEndlessPerksUsed(0),
      weeklyEndlessSubmitTimestamp(FriendTrackerProxy::serverNow()),
      lastWeeklyEndless(0),
      lastWeeklyEndlessEnemiesKilled(0),
      lastWeeklyEndlessPerksUsed(0),
      ProfileImage(inProfileImage) {}

std::string FriendProgressItem::PlayerIDWithNetwork() const {
    std::string id;
    WritePlayerIDWithNetwork(id);
    return id;
}

// Overwrites out, dropping its former text; provider fb and player 42 give fb.42.
void FriendProgressItem::WritePlayerIDWithNetwork(std::string& out) const {
    out.assign(idProvider).append(".").append(playerID);
}

// Subtracting from 9999 makes the larger count sort first. Street 12, 340 kills and 2 perks give
// 9987, 9659 and 2, joined as 998796592; street 13 starts with 9986 and comes ahead whatever its
// kills.
std::string FriendProgressItem::EndlessSortString(int street, int enemiesKilled, int perksUsed) {
    // The cap of 8999 keeps the result at 1000 or more, thus four digits; without it street 9500
    // would give 499, which as text sorts behind 1000. No data and street 0 both give 9999.
    const int streetPart = street == -1 ? 9999 : 9999 - std::clamp(street, 0, 8999);
    const int killsPart = enemiesKilled == -1 ? 9999 : 9999 - std::clamp(enemiesKilled, 0, 8999);
    // Perks are not inverted, since fewer is better; they get a single digit, so 12 counts as 9.
    const int perksPart = perksUsed == -1 ? 0 : std::clamp(perksUsed, 0, 9);
    return std::to_string(streetPart) + std::to_string(killsPart) + std::to_string(perksPart);
}

std::string FriendProgressItem::GetWeeklyEndlessSortString() const {
    return EndlessSortString(weeklyEndless, weeklyEndlessEnemiesKilled, weeklyEndlessPerksUsed);
}

std::string FriendProgressItem::GetLastWeeksEndlessSortString() const {
    return EndlessSortString(lastWeeklyEndless, lastWeeklyEndlessEnemiesKilled, lastWeeklyEndlessPerksUsed);
}

std::string FriendProgressItem::SerializeToJSON() const {
    // ordered_json writes keys in the order they are first assigned, so moving these lines changes
    // the body.
    nlohmann::ordered_json body;
    body["PlayerId"] = PlayerIDWithNetwork();
    body["MaxDistrict"] = std::to_string(maxDistrict);
    body["MaxTower"] = std::to_string(maxTower);
    body["MaxFloor"] = std::to_string(maxFloor);
    body["MaxEndless"] = std::to_string(maxEndless);
    // Ids come from the social network; replacing ill-formed UTF-8 keeps the dump from throwing.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FriendProgressItem::SerializeWeeklyInfoToJSON() const {
    nlohmann::ordered_json body;
    body["PlayerId"] = PlayerIDWithNetwork();
    // The key is the same as in the lifetime body, but the value is this week's result.
    body["MaxEndless"] = std::to_string(weeklyEndless);
    body["EnemiesKilled"] = std::to_string(weeklyEndlessEnemiesKilled);
    body["PerksUsed"] = std::to_string(weeklyEndlessPerksUsed);
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FriendProgressItem::describe(eng::TypeBuilder<FriendProgressItem>& b) {
    b.field("playerID", &FriendProgressItem::playerID)
        .field("idProvider", &FriendProgressItem::idProvider)
        .field("Name", &FriendProgressItem::Name)
        .field("maxDistrict", &FriendProgressItem::maxDistrict)
        .field("maxTower", &FriendProgressItem::maxTower)
        .field("maxFloor", &FriendProgressItem::maxFloor)
        .field("maxEndless", &FriendProgressItem::maxEndless)
        .field("weeklyEndless", &FriendProgressItem::weeklyEndless)
        .field("weeklyEndlessEnemiesKilled", &FriendProgressItem::weeklyEndlessEnemiesKilled)
        .field("weeklyEndlessPerksUsed", &FriendProgressItem::weeklyEndlessPerksUsed)
        .field("lastWeeklyEndless", &FriendProgressItem::lastWeeklyEndless)
        .field("lastWeeklyEndlessEnemiesKilled", &FriendProgressItem::lastWeeklyEndlessEnemiesKilled)
        .field("lastWeeklyEndlessPerksUsed", &FriendProgressItem::lastWeeklyEndlessPerksUsed)
        .field("gift1Waiting", &FriendProgressItem::gift1Waiting)
        .field("gift2Waiting", &FriendProgressItem::gift2Waiting)
        .field("gift3Waiting", &FriendProgressItem::gift3Waiting)
        .field("ProfileImage", &FriendProgressItem::ProfileImage);
}

}  // namespace qs
