#pragma once
// Where the friends hub gets its friends from: a loader component built on the hub's object by
// an editor-set factory asset.
#include <functional>
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace qs {

class FriendTrackerProxy;

class FriendLoaderInterface : public eng::Behaviour {
public:
    using FriendLoadedCallback = std::function<void(std::shared_ptr<FriendProgressItem>)>;
    using CompleteCallback = std::function<void()>;

    virtual void StartBackgroundLoading(FriendLoadedCallback inFriendLoaded, CompleteCallback inProgressComplete) = 0;
    virtual void StopBackgroundLoading() = 0;
};

class FriendLoaderFactoryInterface : public eng::Asset {
public:
    // Adds the loader to `inOwner` (the hub's own object) and returns it.
    virtual FriendLoaderInterface* ConstructFriendLoader(FriendTrackerProxy& progressList,
                                                         eng::Object& inOwner) const = 0;
};

}  // namespace qs
