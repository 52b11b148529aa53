#pragma once
// One entry of a friends' list: the record it shows, and what the entry's own machine reads of
// it (the place a leaderboard gave it, whether the player can send this friend a gift today).
#include <memory>

#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FriendProgressButton : public eng::Behaviour {
public:
    std::shared_ptr<FriendProgressItem> item;
    int endlessRank = 0;         // written by the leaderboards
    bool isLocalPlayer = false;  // no list sets it

    int reference_EndlessRank() const { return endlessRank; }
    bool reference_LocalPlayer() const { return isLocalPlayer; }
    // Not gifted today and not the player's own record; false without a record or a hub.
    bool reference_CanGiftFriend() const;

    void SendGiftToThisFriend();

    static void describe(eng::TypeBuilder<FriendProgressButton>& b);
};

}  // namespace qs
