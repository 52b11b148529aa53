#pragma once
// Where the friends hub gets the players' pictures from: a loader component built on the hub's
// object by an editor-set factory asset.
#include <functional>
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace qs {

class FriendAvatarLoaderInterface : public eng::Behaviour {
public:
    using AvatarCallback = std::function<void(std::shared_ptr<FriendProgressItem>)>;

    virtual void LoadAvatarImage(std::shared_ptr<FriendProgressItem> item) = 0;
    virtual void SetUpdateCallback(AvatarCallback callback) = 0;
};

class FriendAvatarLoaderFactoryInterface : public eng::Asset {
public:
    // Adds the loader to `inOwner` (the hub's own object) and returns it.
    virtual FriendAvatarLoaderInterface* CreateLoader(eng::Object& inOwner) const = 0;
};

}  // namespace qs
