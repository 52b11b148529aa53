#pragma once
// The local player as the online services know them: their own progress record and the social
// network's access token, which the player database's token exchange sends.
#include <memory>
#include <string>
#include <string_view>

#include "social/friends/friend_progress_item.hpp"

namespace qs {

class SocialUserIdentifier {
public:
    static constexpr std::string_view SocialNetworkPrefix = "fb";

    SocialUserIdentifier() = default;
    explicit SocialUserIdentifier(std::shared_ptr<FriendProgressItem> progress) : myProgress(std::move(progress)) {}

    std::shared_ptr<FriendProgressItem> myProgress;

    // The social network's current access token (empty while nobody is logged in).
    std::string AuthToken() const;
};

}  // namespace qs
