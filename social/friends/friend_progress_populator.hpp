#pragma once
// The friends' carousels: a horizontally scrolling list of friend entries on the list object
// inside a draggable panel. Each entry carries the record it shows (FriendProgressButton) and the
// friend's picture on its "IMG_FRIEND" image. Every frame the carousel ticks a sound when it has
// been dragged past a cell.
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
class Texture2D;
namespace ui {
class DragPanel;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

// What the tower carousel and the map's carousel of every friend share: the fields, the tick,
// the centre queries and the entries' pictures.
class FriendProgressCarousel : public eng::Behaviour {
public:
    static constexpr const char* PictureChild = "IMG_FRIEND";

    eng::TemplateRef uiPrefab;                     // one entry
    eng::Ref<eng::ui::Sprite> uiSprite;            // its material's shader draws the pictures
    eng::Ref<eng::ui::DragPanel> parentDraggable;  // the parent's, found when waking
    eng::AssetRef<eng::AudioClip> nextTickClip;
    float minClipRepeatTime = 0;  // real seconds between two ticks at the least
    float nearbyFraction = 0.1f;  // how close to a cell counts as on it
    int numVisibleButtons = 3;
    int lastPanelPosition = 0;  // cell of the last tick or layout
    // Unscaled seconds; far back at first, so the first cell passed always ticks.
    float lastAudioPlayTime = std::numeric_limits<float>::lowest();

    int ItemCount() const { return static_cast<int>(object().children().size()); }
    // Whether an entry shows a record of that player id.
    bool ContainsFriend(const FriendProgressItem& record) const;
    // Every entry goes at once, so entries added right after are the only children.
    void RemoveAll();
    // The panel back at its start and the grid laid out again.
    void ResetPosition();
    // The panel is neither dragged, drifting nor springing; true without a panel.
    bool IsSettled() const;
    void CallbackDragHasFinished();
    // Over the entries that carry a weapons selector button: the centred one's tag and true, else
    // empty and false; and springing the one of that tag (letter case aside) to the centre.
    bool GetCenteredElementTag(std::string& centerTag) const;
    void MoveElementToCenter(std::string_view elementTag);

    void on_create() override;
    void on_update() override;

    template <class P>
    static void DescribeCarousel(eng::TypeBuilder<P>& b);

protected:
    // A new entry from the template, at the template's scale, showing the record.
    eng::Object* AddEntry(const std::shared_ptr<FriendProgressItem>& record);
    // A run-time material of uiSprite's shader showing the picture, on the entry's picture image;
    // nothing without the image or the sprite's material.
    void SetupPicture(eng::Object& entry, eng::Texture2D* picture) const;
    // lastPanelPosition from where the panel stands, whole cells down.
    void StorePanelPosition();
};

// The tower view's carousel of the friends on the selected floor: at most numVisibleButtons
// entries, one per player.
class FriendProgressPopulator : public FriendProgressCarousel {
public:
    void DisplayFriend(const std::shared_ptr<FriendProgressItem>& record);
    // Nothing while the carousel is inactive, already shows the player or is full.
    void PopulateRibbon(const std::shared_ptr<FriendProgressItem>& record);
    // Lays the entries out; a looping ribbon also snaps to a cell when a drag ends.
    void PositionRibbon();

    void on_destroy() override;

    static void describe(eng::TypeBuilder<FriendProgressPopulator>& b);
};

template <class P>
void FriendProgressCarousel::DescribeCarousel(eng::TypeBuilder<P>& b) {
    // The base is never registered on its own, so its fields are named for each carousel.
    using C = FriendProgressCarousel;
    b.field("uiPrefab", static_cast<eng::TemplateRef P::*>(&C::uiPrefab))
        .field("uiSprite", static_cast<eng::Ref<eng::ui::Sprite> P::*>(&C::uiSprite))
        .field("parentDraggable", static_cast<eng::Ref<eng::ui::DragPanel> P::*>(&C::parentDraggable))
        .field("nextTickClip", static_cast<eng::AssetRef<eng::AudioClip> P::*>(&C::nextTickClip))
        .field("minClipRepeatTime", static_cast<float P::*>(&C::minClipRepeatTime))
        .field("nearbyFraction", static_cast<float P::*>(&C::nearbyFraction))
        .field("numVisibleButtons", static_cast<int P::*>(&C::numVisibleButtons))
        .field("lastPanelPosition", static_cast<int P::*>(&C::lastPanelPosition))
        .field("lastAudioPlayTime", static_cast<float P::*>(&C::lastAudioPlayTime))
        .property("ItemCount", [](const P& p) { return p.ItemCount(); })
        .property("IsSettled", [](const P& p) { return p.IsSettled(); })
        .method("RemoveAll", [](P& p) { p.RemoveAll(); })
        .method("ResetPosition", [](P& p) { p.ResetPosition(); })
        .method("CallbackDragHasFinished", [](P& p) { p.CallbackDragHasFinished(); })
        .method("MoveElementToCenter", [](P& p, const eng::Value& tag) { p.MoveElementToCenter(tag.as_string()); });
}

}  // namespace qs
