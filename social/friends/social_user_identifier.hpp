#pragma once
// The local player as the online services know them: their own progress record and the social
// network's access token, which the player database's token exchange sends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "social/friends/friend_progress_item.hpp"

namespace qs {

class SocialUserIdentifier : public std::enable_shared_from_this<SocialUserIdentifier> {
public:
    using LocalUserCallback = std::function<void(std::shared_ptr<FriendProgressItem>)>;

    static constexpr std::string_view SocialNetworkPrefix = "fb";

    SocialUserIdentifier() = default;
    explicit SocialUserIdentifier(std::shared_ptr<FriendProgressItem> progress) : myProgress(std::move(progress)) {}

    std::shared_ptr<FriendProgressItem> myProgress;
    // Told once the local record carries the player's name (the hub's OnLocalUserIDLoaded).
    LocalUserCallback onLocalUserIDLoaded;

    // The social network's current access token (empty while nobody is logged in).
    std::string AuthToken() const;

    // Asks the social network for the player's name ("/me?fields=name") while the record has
    // none; with a name already known the record is reported at once. Must be held by a
    // shared_ptr: the answer arrives later and is dropped once the identifier is gone.
    void RequestCurrentPlayerName();
    // The profile reply: nothing without a reply, without a login or without a "name" entry.
    void GetProfileDataComplete(const nlohmann::json* result);
};

}  // namespace qs
