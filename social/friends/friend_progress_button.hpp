#pragma once
// One entry of a friends' list: the record it shows.
#include <memory>

#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace qs {

class FriendProgressButton : public eng::Behaviour {
public:
    std::shared_ptr<FriendProgressItem> item;
};

}  // namespace qs
