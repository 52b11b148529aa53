#pragma once
// Friends during an endless run: the street a friend reached this week is announced as the
// player completes it, and a line of markers shows friends whose best street lies around the
// player's current one.
#include <memory>
#include <string>

#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Material;
}  // namespace eng

namespace qs {

// Beside the run's visual state machine: at each completed street, a friend whose best street of
// the week is that one is handed to the machine as "PassedFriend".
class SendPassedFriendEventToStateMachine : public eng::Behaviour {
public:
    static constexpr const char* PassedFriendEvent = "PassedFriend";

    eng::AssetRef<eng::Texture2D> lastProfileTexture;
    std::string lastProfileName;

    void on_create() override;
    void on_destroy() override;

    void ConditionalSendStateMachineEvent();
    void SendEventToStateMachine(const FriendProgressItem& record);
    void LogFriends() const;

    eng::Texture2D* LastProfilePicture() const { return lastProfileTexture.get(); }
    const std::string& LastProfileName() const { return lastProfileName; }
    // The machine's way to show the picture: the last friend's picture goes on the image of
    // `target` (or of its child "IMG_FRIEND") through one run-time material of this component.
    void ShowLastProfilePicture(eng::Object* target);

    static void describe(eng::TypeBuilder<SendPassedFriendEventToStateMachine>& b);

private:
    bool subscribed_ = false;
    eng::Material* pictureMaterial_ = nullptr;  // run-time, never saved with the scene
};

// Markers for the streets around the player's: slot i stands for the street
// current + i - firstStreetRelativeToPlayer and shows when a friend's lifetime best is that street.
class FriendProgressTrialsTracker : public eng::Behaviour {
public:
    eng::AssetRef<eng::ui::Atlas> atlas;
    std::vector<eng::Ref<eng::ui::Sprite>> profileSprites;  // slot 0 nearest
    eng::Ref<eng::ui::Sprite> playerProfileSprite;
    int firstStreetRelativeToPlayer = 0;
    // A writable copy of the atlas image, made on waking. Friends' pictures are never written
    // into it: each marker keeps what the atlas shows for it.
    eng::AssetRef<eng::Texture2D> replacementTexture;
    eng::AssetRef<eng::ui::Atlas> replacementAtlas;  // never set
    bool shouldRefresh = false;

    void on_create() override;
    void on_update() override;

    void Refresh();
    // A new image of the same size and format with mip-maps, holding the source's pixels when
    // the source is a 2D image; none without a source.
    static eng::Texture2D* BuildTexture2D(const eng::Texture* image);
    // Only a new empty atlas.
    static eng::ui::Atlas* BuildAtlas(const eng::ui::Atlas* atlas, const eng::Texture* image);

    static void describe(eng::TypeBuilder<FriendProgressTrialsTracker>& b);
};

// Holds nothing and does nothing.
class FriendXProgressList : public SingletonBehaviour<FriendXProgressList> {
public:
    static void describe(eng::TypeBuilder<FriendXProgressList>&) {}
};

}  // namespace qs
