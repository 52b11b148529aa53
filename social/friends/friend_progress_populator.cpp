/*
 * Runs the friend carousels: entries are built from a template, tied to a record and given a
 * picture, and a tick sounds as the panel passes from cell to cell. on_create finds the draggable
 * panel that the layout, settling and drag code share. FriendProgressPopulator limits who gets an
 * entry, then lays out through a grid or a looping ribbon. Layout sets lastPanelPosition, and
 * on_update measures movement against it and moves it on.
 */
#include "social/friends/friend_progress_populator.hpp"

#include <cmath>

#include "catalogue/int_conversions.hpp"
#include "catalogue/texts.hpp"
#include "core/scene_helpers.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/content/content.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "social/friends/filtered_friend_list.hpp"
#include "social/friends/friend_progress_button.hpp"

namespace qs {

namespace {
using CarouselDragFinished = eng::Delegate<void()>;
}  // namespace

// ---- FriendProgressCarousel ------------------------------------------------------------------

void FriendProgressCarousel::on_create() {
    // Whatever parentDraggable held before is replaced; it ends up empty when the parent is
    // missing or has no panel.
    eng::Object* parent = object().parent();
    parentDraggable = eng::Ref<eng::ui::DragPanel>(parent ? parent->get<eng::ui::DragPanel>() : nullptr);
}

// Compares playerID without idProvider; children with no button or no record are passed over.
bool FriendProgressCarousel::ContainsFriend(const FriendProgressItem& record) const {
    for (const eng::Object* child : object().children()) {
        const FriendProgressButton* button = child->get<FriendProgressButton>();
        if (button && button->item && button->item->playerID == record.playerID) return true;
    }
    return false;
}

// The loop relies on destroy_now taking the child out of the list at once; with a deferred destroy
// it would never finish.
void FriendProgressCarousel::RemoveAll() {
    while (!object().children().empty()) world().destroy_now(object().children().back());
}

void FriendProgressCarousel::ResetPosition() {
    if (eng::ui::DragPanel* panel = parentDraggable.get()) panel->reset_position();
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) grid->reposition();
}

bool FriendProgressCarousel::IsSettled() const {
    const eng::ui::DragPanel* panel = parentDraggable.get();
    if (!panel) return true;
    if (panel->dragging()) return false;
    const eng::Vec3 m = panel->momentum();
    if (m.x != 0 || m.y != 0 || m.z != 0) return false;
    const eng::ui::Spring* spring = panel->object().get<eng::ui::Spring>();
    // A missing spring and a disabled one both count as at rest.
    return !spring || !spring->enabled();
}

void FriendProgressCarousel::CallbackDragHasFinished() {
    FrontendUtils::SpringPanelToCell(&object(), parentDraggable.get());
}

bool FriendProgressCarousel::GetCenteredElementTag(std::string& centerTag) const {
    if (const FrontendWeaponsSelectorButton* centred =
            FrontendUtils::GetCenteredElementTag<FrontendWeaponsSelectorButton>(&object())) {
        centerTag.assign(centred->GetWeaponName());
        return true;
    }
    // Cleared so that a reused string does not keep an earlier tag.
    centerTag.clear();
    return false;
}

void FriendProgressCarousel::MoveElementToCenter(std::string_view elementTag) {
    FrontendUtils::SpringCellToCenter<FrontendWeaponsSelectorButton>(
        &object(), parentDraggable.get(), [elementTag](const FrontendWeaponsSelectorButton* cell) {
            return catalogue::EqualsIgnoreCaseAscii(cell->GetUniqueTag(), elementTag);
        });
}

eng::Object* FriendProgressCarousel::AddEntry(const std::shared_ptr<FriendProgressItem>& record) {
    if (!uiPrefab) return nullptr;
    eng::Object* entry = eng::instantiate(world(), *uiPrefab, &object());
    if (!entry) return nullptr;
    entry->set_local_scale(uiPrefab->root().scale);
    // The record is shared, not copied, so in-place updates show through item; the picture is set
    // separately, by SetupPicture.
    if (FriendProgressButton* button = entry->get_or_add<FriendProgressButton>()) button->item = record;
    return entry;
}

void FriendProgressCarousel::SetupPicture(eng::Object& entry, eng::Texture2D* picture) const {
    eng::Object* icon = entry.find_child(PictureChild);
    eng::ui::Image* image = icon ? icon->get<eng::ui::Image>() : nullptr;
    const eng::ui::Sprite* sprite = uiSprite.get();
    const eng::Material* spriteMaterial = sprite ? sprite->material() : nullptr;
    if (image && spriteMaterial) ShowFriendPicture(*image, spriteMaterial->shader(), picture);
}

void FriendProgressCarousel::StorePanelPosition() {
    lastPanelPosition = catalogue::FloorToInt(FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get()));
}

void FriendProgressCarousel::on_update() {
    const float x = FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get());
    // With nearbyFraction 0.1 the panel must be more than 0.9 of a cell away: from cell 2, 2.85
    // does nothing, while 2.95 goes on and stores 3. The gap keeps small wobbles around a cell
    // from ticking repeatedly.
    if (std::fabs(x - float(lastPanelPosition)) <= 1 - nearbyFraction) return;
    const float now = eng::Engine::current().clock().unscaled_time();
    // Unscaled time keeps the spacing in real seconds when game time is slowed or paused.
    if (now >= lastAudioPlayTime + minClipRepeatTime) {
        PlayUISound(nextTickClip.get());
        lastAudioPlayTime = now;
    }
    // Stored with or without the sound, so a fast drag keeps counting cells.
    lastPanelPosition = catalogue::RoundHalfEvenToInt(x);
}

// ---- FriendProgressPopulator -------------------------------------------------------------------

void FriendProgressPopulator::DisplayFriend(const std::shared_ptr<FriendProgressItem>& record) {
    PopulateRibbon(record);
    PositionRibbon();
}

void FriendProgressPopulator::PopulateRibbon(const std::shared_ptr<FriendProgressItem>& record) {
    if (!record || !object().active_in_hierarchy()) return;
    // ItemCount counts children of any kind; with a limit of 3, a record arriving when three are
    // present is dropped, not queued.
    if (ContainsFriend(*record) || ItemCount() >= numVisibleButtons) return;
    if (eng::Object* entry = AddEntry(record)) SetupPicture(*entry, record->ProfileImage.get());
}

void FriendProgressPopulator::PositionRibbon() {
    // The grid wins when both are present, and then no snapping callback is added.
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) {
        grid->reposition();
    } else if (UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>()) {
        ribbon->Reposition();
        if (eng::ui::DragPanel* panel = parentDraggable.get()) {
            // The panel has one drag-finished callback from this carousel, however often it lays out.
            const CarouselDragFinished snap =
                CarouselDragFinished::bind(this, &FriendProgressCarousel::CallbackDragHasFinished);
            panel->drag_finished.remove(snap);
            panel->drag_finished.add(snap);
        }
    }
    // Comes after the layout so the next on_update compares against the new position.
    StorePanelPosition();
}

void FriendProgressPopulator::on_destroy() {
    // The callback is bound to this object, so it must leave the panel before the carousel goes.
    // The removal binds the same object and method as PositionRibbon did, so that the two match.
    if (eng::ui::DragPanel* panel = parentDraggable.get())
        panel->drag_finished.remove(CarouselDragFinished::bind(this, &FriendProgressCarousel::CallbackDragHasFinished));
}

void FriendProgressPopulator::describe(eng::TypeBuilder<FriendProgressPopulator>& b) {
    DescribeCarousel(b);
    b.method("PositionRibbon", &FriendProgressPopulator::PositionRibbon);
}

}  // namespace qs
