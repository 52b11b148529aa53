#pragma once
// Where the friends hub gets its friends from: a loader component built on the hub's object by
// an editor-set factory asset.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
class Texture2D;
template <class T>
class TypeBuilder;
}  // namespace eng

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

// ---- The social network's friend list ------------------------------------------------------
// One friend-list request per start; every friend who has the game installed is reported as a
// fresh record without progress or picture, then the load completes.
class FriendLoaderFacebook : public FriendLoaderInterface {
public:
    eng::AssetRef<eng::Texture2D> defaultProfileImage;
    CompleteCallback OnFriendsLoadComplete = [] {};
    FriendLoadedCallback FriendLoaded = [](std::shared_ptr<FriendProgressItem>) {};
    bool RequestFriendList = true;
    bool LoadingActive = false;
    bool useUninstalledFriends = false;  // nothing sets it: the loader is added at run time

    void Init(eng::Texture2D* picture) { defaultProfileImage = picture; }
    void StartBackgroundLoading(FriendLoadedCallback inFriendLoaded, CompleteCallback inProgressComplete) override;
    // A request already made still completes.
    void StopBackgroundLoading() override { LoadingActive = false; }
    // The graph reply's fields, or null when the reply was not an object.
    void OnGetProfileDataCompleted(const nlohmann::json* dict);

    // The friends a "friends" reply lists, in list order: elements with an "installed" entry (any
    // value), or every element when `useUninstalled`, whose "id" is a plain run of digits. Such
    // ids go on into service queries, save texts and crown keys, so other ids are dropped;
    // `skippedIds` counts them.
    static std::vector<std::shared_ptr<FriendProgressItem>> ReadFriendList(const nlohmann::json* dict,
                                                                           bool useUninstalled, int& skippedIds);
};

class FriendLoaderFacebookFactory : public FriendLoaderFactoryInterface {
public:
    // A texture, or a PNG resource (.bytes) made into one.
    eng::AssetRef<eng::Asset> NoProfileSetImage;

    FriendLoaderInterface* ConstructFriendLoader(FriendTrackerProxy& progressList, eng::Object& inOwner) const override;
    static void describe(eng::TypeBuilder<FriendLoaderFacebookFactory>& b);
};

// ---- Designer-made friends for desktop builds --------------------------------------------------
class FriendLoaderMockFactory;

struct FriendLoaderMockItem {
    float TimeToLoad = 0;  // seconds after the previous friend
    qs::FriendProgressItem FriendProgressItem;

    static void describe(eng::TypeBuilder<FriendLoaderMockItem>& b);
};

// Reports the factory's records one after another on one-shot "LoadComplete" timers, then
// completes and rewinds, so the next start reports every record again.
class FriendLoaderMock : public FriendLoaderInterface {
public:
    const FriendLoaderMockFactory* parameters = nullptr;
    CompleteCallback FriendLoadComplete = [] {};
    FriendLoadedCallback LoadedFriend = [](std::shared_ptr<FriendProgressItem>) {};
    int FriendIndex = 0;  // the next record

    void Init(const FriendLoaderMockFactory* factory);
    void StartBackgroundLoading(FriendLoadedCallback inFriendLoaded, CompleteCallback inProgressComplete) override;
    // Cancels the pending record and rewinds.
    void StopBackgroundLoading() override;
    void LoadFriend();
    void LoadComplete();

    static void describe(eng::TypeBuilder<FriendLoaderMock>& b);

private:
    size_t ItemCount() const;
    // The loader's own copy of a designer record, made once: reporting it clears its picture, and
    // designer data is never written.
    std::shared_ptr<FriendProgressItem> RecordAt(size_t index);

    std::vector<std::shared_ptr<FriendProgressItem>> records_;
};

class FriendLoaderMockFactory : public FriendLoaderFactoryInterface {
public:
    std::vector<FriendLoaderMockItem> FriendItemList;

    FriendLoaderInterface* ConstructFriendLoader(FriendTrackerProxy& progressList, eng::Object& inOwner) const override;
    static void describe(eng::TypeBuilder<FriendLoaderMockFactory>& b);
};

// Kept for scenes that still carry it; it does nothing.
class FriendLoaderProxyFactory : public eng::Behaviour {};

}  // namespace qs
