#include "social/friends/friend_progress_item.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

FriendProgressItem::FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName)
    : playerID(std::move(inFriendID)), idProvider(std::move(inIdProvider)), Name(std::move(inName)) {}

FriendProgressItem::FriendProgressItem(std::string inFriendID, std::string inIdProvider, std::string inName,
                                       std::shared_ptr<const eng::Image> inProfileImage, int District, int Tower,
                                       int Floor)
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
      ProfileImage(std::move(inProfileImage)) {}

std::string FriendProgressItem::PlayerIDWithNetwork() const { return idProvider + "." + playerID; }

std::string FriendProgressItem::SerializeToJSON() const {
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
    body["MaxEndless"] = std::to_string(weeklyEndless);
    body["EnemiesKilled"] = std::to_string(weeklyEndlessEnemiesKilled);
    body["PerksUsed"] = std::to_string(weeklyEndlessPerksUsed);
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace qs
