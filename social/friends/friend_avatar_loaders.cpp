/*
 * Gives friend records their pictures, either from the social network or as one fixed picture. A
 * factory adds the loader to the owner's object and at once hands it the default picture, so that
 * picture is in place before any load starts. The network loader sends a request, and the reply
 * passes through PictureArrived, which settles the record's ProfileImage and then tells the
 * callback. The mock loader writes the record directly, with no request and no callback.
 */
#include "social/friends/friend_avatar_loaders.hpp"

#include <span>
#include <string>
#include <utility>

#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/files/png.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

// A texture is returned as the asset itself, while a PNG resource gives a new texture on each
// call. A null asset gives null without an error line, so an unset designer field is not reported.
eng::Texture2D* FriendPictureFromAsset(eng::Asset* asset) {
    if (!asset) return nullptr;
    if (auto* texture = dynamic_cast<eng::Texture2D*>(asset)) return texture;
    const auto* bytes = dynamic_cast<const eng::TextAsset*>(asset);
    if (!bytes) {
        eng::Log::error("Friend picture \"" + asset->path() + "\" is neither a texture nor a PNG resource");
        return nullptr;
    }
    std::string error;
    const std::optional<eng::Image> image =
        eng::decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes->text.data()), bytes->text.size()), &error);
    if (!image) {
        eng::Log::error("Friend picture \"" + asset->path() + "\" is not a readable PNG: " + error);
        return nullptr;
    }
    // The decoded bytes are loaded as they are, so the texture format has to match their layout:
    // four bytes per pixel with alpha, three without.
    const bool alpha = image->format == eng::Image::Format::RGBA32;
    auto* texture = eng::make_asset<eng::Texture2D>(image->width, image->height,
                                                    alpha ? eng::TextureFormat::RGBA32 : eng::TextureFormat::RGB24);
    texture->name = asset->path();
    texture->load_raw_data(image->bytes);
    return texture;
}

// ---- FriendAvatarLoaderFacebook ----

void FriendAvatarLoaderFacebook::LoadAvatarImage(std::shared_ptr<FriendProgressItem> item) {
    if (!item) return;
    // The reply can come after this loader is gone. The weak reference then yields null and the
    // reply is dropped, while the captured shared pointer keeps the record alive until then.
    const eng::Ref<FriendAvatarLoaderFacebook> self(this);
    FacebookProxy::StartGetProfilePicture(item->playerID, ProfilePictureType, [self, item](eng::Texture2D* picture) {
        if (FriendAvatarLoaderFacebook* loader = self.get()) loader->PictureArrived(item, picture);
    });
}

void FriendAvatarLoaderFacebook::PictureArrived(const std::shared_ptr<FriendProgressItem>& item,
                                                const eng::Texture2D* picture) {
    if (!item) return;
    // The default goes in first, so a failed request, a tiny placeholder or a failed copy leaves
    // it standing.
    item->ProfileImage = defaultAvatarImage;
    // One side above 8 is enough: 9 x 8 is taken as a real picture, 8 x 8 is not.
    if (picture && (picture->width() > 8 || picture->height() > 8)) {
        // The request owns what it sent and goes once it has answered.
        auto* copy = eng::make_asset<eng::Texture2D>(picture->width(), picture->height(), picture->format(),
                                                     picture->mip_count() > 1);
        if (copy->load_raw_data(picture->raw_data())) item->ProfileImage = copy;
    }
    // This runs for default pictures too, so the listener hears of each answered request. The
    // callback is copied first because it may replace OnAvatarUpdated while it runs.
    if (const AvatarCallback updated = OnAvatarUpdated) updated(item);
}

FriendAvatarLoaderInterface* FriendAvatarLoaderFacebookFactory::CreateLoader(eng::Object& inOwner) const {
    auto* loader = inOwner.add<FriendAvatarLoaderFacebook>();
    if (loader) loader->SetDefaultTexture(FriendPictureFromAsset(defaultTexture.get()));
    return loader;
}

void FriendAvatarLoaderFacebookFactory::describe(eng::TypeBuilder<FriendAvatarLoaderFacebookFactory>& b) {
    b.field("defaultTexture", &FriendAvatarLoaderFacebookFactory::defaultTexture);
}

// ---- FriendAvatarLoaderMock ----

void FriendAvatarLoaderMock::LoadAvatarImage(std::shared_ptr<FriendProgressItem> item) {
    if (item) item->ProfileImage = defaultTexture;
}

FriendAvatarLoaderInterface* FriendAvatarLoaderMockFactory::CreateLoader(eng::Object& inOwner) const {
    auto* loader = inOwner.add<FriendAvatarLoaderMock>();
    if (loader) loader->SetDefaultTexture(FriendPictureFromAsset(defaultTexture.get()));
    return loader;
}

void FriendAvatarLoaderMockFactory::describe(eng::TypeBuilder<FriendAvatarLoaderMockFactory>& b) {
    b.field("defaultTexture", &FriendAvatarLoaderMockFactory::defaultTexture);
}

}  // namespace qs
