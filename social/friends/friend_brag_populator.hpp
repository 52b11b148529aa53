#pragma once
// Fills the reward screen's brag panel with a friend the player has just overtaken. Least form:
// the friends handed over are recorded, oldest first, until the panel itself is built.
#include <vector>

#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace qs {

class FriendBragPopulator : public eng::Behaviour {
public:
    void DisplayBragFriend(const FriendProgressItem& friendItem) { displayed_.push_back(friendItem); }
    const std::vector<FriendProgressItem>& DisplayedFriends() const { return displayed_; }

private:
    std::vector<FriendProgressItem> displayed_;
};

}  // namespace qs
