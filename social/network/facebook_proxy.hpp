#pragma once
// The social network as play reaches it. Least form: whether the player is logged in, set by
// the sign-in code, and the stories published, recorded (one record per engine).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/gear_type.hpp"
#include "social/open_graph_shop_item.hpp"

namespace qs {

class FacebookProxy {
public:
    static bool IsLoggedIn() { return LoggedIn(); }
    static bool& LoggedIn();

    // ---- Requests to the social network's SDK (eng::platform().social) --------------------------
    // Each answers through its callback when the SDK does, never inside the call unless the SDK
    // takes no request (no SDK, a check it can answer at once, a logout); without an SDK every
    // request fails with "no social network". A request made of two steps calls its completion
    // callback after each step that ran, and a failed step ends it. IsLoggedIn follows the SDK
    // after every login and logout.
    static constexpr std::string_view PublishPermission = "publish_actions";
    using CompleteCallback = std::function<void(bool success, const std::string& error)>;
    // The reply's fields as an object, or null when the reply is not a JSON object.
    using ProfileDataCallback = std::function<void(const nlohmann::json& fields)>;

    // Succeeds at once when the SDK is logged in, else logs in with the basic scope.
    static void StartExplicitLogin(CompleteCallback callback);
    static void StartExplicitLogout(CompleteCallback callback);
    // Whether every permission is granted, by the SDK's "/me/permissions"; never asks the user.
    // An empty list throws std::invalid_argument.
    static void StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompleteCallback callback);
    // Logs in when needed, asks the user for the permissions, then checks them as above. An
    // empty list throws std::invalid_argument.
    static void StartRequestPermissions(const std::vector<std::string>& permissions, CompleteCallback callback);
    // "/me[/subSection]?fields=a,b". The callback is not called when the SDK answers with an
    // error (as it does while nobody is logged in).
    static void StartGetProfileData(const std::optional<std::string>& subSection,
                                    const std::vector<std::string>& fields, ProfileDataCallback callback);
    // Logs in when needed, then the friend request dialog (no recipients: the user picks).
    static void StartShareWithFriends(const std::string& title, const std::string& message,
                                      CompleteCallback callback = {});
    static void StartShareWithFriends(const std::string& title, const std::string& message,
                                      const std::vector<std::string>& recipients, CompleteCallback callback = {});
    // The permission test on a "/me/permissions" reply: its "data" list's first object holds
    // every permission with the integer 1.
    static bool HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions);

    // The story type of a bought gear item: vests and tattoos tell one, accessories none (Unknown).
    static OpenGraphShopItemType ToOpenGraphShopItemType(GearType gearType);
};

// The story of reaching an endless street (wave).
class OpenGraphStreet {
public:
    explicit OpenGraphStreet(int street) : street_(street) {}
    int Street() const { return street_; }
    // Publishes reaching the street.
    void GetTo() const;
    // The streets published, oldest first.
    static std::vector<int>& Published();

private:
    int street_;
};

}  // namespace qs
