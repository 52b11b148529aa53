#pragma once
// Where the friends hub gets the players' pictures from: a loader component built on the hub's
// object by an editor-set factory asset.
#include <functional>
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
class Texture2D;
template <class T>
class TypeBuilder;
}  // namespace eng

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

// The picture a designer's picture field names: a texture as it is, or a PNG resource (.bytes)
// decoded into a run-time texture. None, with an error line, for anything else.
eng::Texture2D* FriendPictureFromAsset(eng::Asset* asset);

// Each friend's square picture from the social network. Placeholders of at most 8 x 8 pixels,
// and failed requests, give the record the default picture instead.
class FriendAvatarLoaderFacebook : public FriendAvatarLoaderInterface {
public:
    static constexpr const char* ProfilePictureType = "square";
    eng::AssetRef<eng::Texture2D> defaultAvatarImage;
    AvatarCallback OnAvatarUpdated = [](std::shared_ptr<FriendProgressItem>) {};

    void SetDefaultTexture(eng::Texture2D* picture) { defaultAvatarImage = picture; }
    void LoadAvatarImage(std::shared_ptr<FriendProgressItem> item) override;
    void SetUpdateCallback(AvatarCallback callback) override { OnAvatarUpdated = std::move(callback); }
    // What the network sent (none when the request failed); the picture is copied.
    void PictureArrived(const std::shared_ptr<FriendProgressItem>& item, const eng::Texture2D* picture);
};

class FriendAvatarLoaderFacebookFactory : public FriendAvatarLoaderFactoryInterface {
public:
    eng::AssetRef<eng::Asset> defaultTexture;  // a texture, or a PNG resource

    FriendAvatarLoaderInterface* CreateLoader(eng::Object& inOwner) const override;
    static void describe(eng::TypeBuilder<FriendAvatarLoaderFacebookFactory>& b);
};

// Every record gets the same picture at once, and nobody is told.
class FriendAvatarLoaderMock : public FriendAvatarLoaderInterface {
public:
    eng::AssetRef<eng::Texture2D> defaultTexture;

    void SetDefaultTexture(eng::Texture2D* picture) { defaultTexture = picture; }
    void LoadAvatarImage(std::shared_ptr<FriendProgressItem> item) override;
    void SetUpdateCallback(AvatarCallback) override {}
};

class FriendAvatarLoaderMockFactory : public FriendAvatarLoaderFactoryInterface {
public:
    eng::AssetRef<eng::Asset> defaultTexture;  // a texture, or a PNG resource

    FriendAvatarLoaderInterface* CreateLoader(eng::Object& inOwner) const override;
    static void describe(eng::TypeBuilder<FriendAvatarLoaderMockFactory>& b);
};

}  // namespace qs
