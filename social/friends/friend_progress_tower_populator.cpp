/*
 * Shows the friends who are on one floor of a tower as ribbons in a carousel, next to a floor
 * label that can fade in and out. SetTower and SetFloor only store the choice; RefreshGrid or
 * PopulateGrid then clears the carousel and fills it from the tracker hub. Everything that touches
 * the ribbons goes through CurrentFloorList, which on_create points at MidList, so before that
 * there is no carousel to work on.
 */
#include "social/friends/friend_progress_tower_populator.hpp"

#include <memory>

#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "social/friends/friend_progress_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

// ---- FriendProgressTowerItem -----------------------------------------------------------------

namespace {
eng::ui::AlphaTween* TowerItemLabelTween(const eng::ui::Label* label) {
    return label ? label->object().get<eng::ui::AlphaTween>() : nullptr;
}

// Runs the label's tween from its alpha now to `to` over `time`.
void TowerItemFade(eng::ui::Label& label, eng::ui::AlphaTween& tween, float to, float time) {
    // The fade starts from the label's present alpha, so BlendIn and BlendOut set that alpha
    // first.
    tween.from = label.alpha();
    tween.to = to;
    tween.duration = time;
    tween.play_forward();
    tween.reset_to_beginning();
}
}  // namespace

void FriendProgressTowerItem::BlendOut(float time) {
    eng::ui::Label* label = FloorString.get();
    // A tween is found only through a label, so a tween that is not null also proves that the
    // label is there. With time 0 the alpha stays as it is.
    if (eng::ui::AlphaTween* tween = TowerItemLabelTween(label); time > 0 && tween) {
        label->set_alpha(1);
        TowerItemFade(*label, *tween, 0, time);
    }
    // The ribbons go at once, even while the label is still fading.
    if (FriendProgressPopulator* carousel = Populator.get()) carousel->RemoveAll();
}

void FriendProgressTowerItem::BlendIn(float time) {
    eng::ui::Label* label = FloorString.get();
    if (!label) return;
    // Enabled even when there is no fade, since on_start switches the label off. The ribbons do
    // not come back with it: PopulateGrid brings those.
    label->set_enabled(true);
    if (eng::ui::AlphaTween* tween = TowerItemLabelTween(label); time > 0 && tween) {
        label->set_alpha(0);
        TowerItemFade(*label, *tween, 1, time);
    }
}

void FriendProgressTowerItem::describe(eng::TypeBuilder<FriendProgressTowerItem>& b) {
    b.field("Populator", &FriendProgressTowerItem::Populator)
        .field("FloorString", &FriendProgressTowerItem::FloorString)
        .field("selectedFloor", &FriendProgressTowerItem::selectedFloor)
        .property("SelectedFloor", &FriendProgressTowerItem::SelectedFloor);
}

// ---- FriendProgressTowerPopulator ---------------------------------------------------------------

void FriendProgressTowerPopulator::on_create() {
    friendList = eng::Ref<FriendTrackerProxy>(FriendTrackerProxy::Instance());
    // Points into this object itself, so it stays valid as long as the populator does.
    CurrentFloorList = &MidList;
    // Cleared here and not in on_start, so a SetTower call between the two keeps its values for
    // the first fill.
    ActiveDistrict = ActiveTower = ActiveFloor = 0;
}

void FriendProgressTowerPopulator::on_start() {
    if (eng::ui::Label* label = MidList.FloorString.get()) label->set_enabled(false);
    ListsInUse = 0;
    // Time 0 skips the fade and just empties the carousel.
    MidList.BlendOut(0);
    PopulateGrid();
}

void FriendProgressTowerPopulator::on_disable() {
    if (FriendProgressPopulator* carousel = CurrentCarousel()) carousel->RemoveAll();
}

// Nothing on screen changes until the grid is populated again.
void FriendProgressTowerPopulator::SetTower(int districtIndex, int towerIndex, int floorIndex, int floorCount) {
    ActiveDistrict = districtIndex;
    ActiveTower = towerIndex;
    ActiveFloor = floorIndex;
    MaxFloorCount = floorCount;
}

void FriendProgressTowerPopulator::SetFloor(int floorIndex) { ActiveFloor = floorIndex; }

void FriendProgressTowerPopulator::RefreshGrid() {
    // A call to PopulateGrid that is already pending reads the active indices when it runs, so it
    // will pick up the newest choice without a second fill now.
    if (is_invoking("PopulateGrid")) return;
    if (ListsInUse > 1) MidList.BlendOut(0);
    PopulateGrid();
}

void FriendProgressTowerPopulator::PopulateGrid() {
    FriendProgressPopulator* carousel = CurrentCarousel();
    if (!carousel) return;
    // Comes before the hub test, so without a hub the carousel ends up empty and does not keep the
    // friends of the previous floor.
    carousel->RemoveAll();
    const FriendTrackerProxy* hub = friendList.get();
    if (!hub) return;
    for (const std::shared_ptr<FriendProgressItem>& record :
         hub->FriendsInFloor(ActiveDistrict, ActiveTower, ActiveFloor)) {
        carousel->PopulateRibbon(record);
        carousel->PositionRibbon();
    }
}

// Counts the ribbons in the carousel, not the hub's friends: after SetFloor it still gives the old
// floor's number until the grid is filled again.
int FriendProgressTowerPopulator::NumFriendsInActiveFloor() const {
    const FriendProgressPopulator* carousel = CurrentCarousel();
    return carousel ? carousel->ItemCount() : 0;
}

bool FriendProgressTowerPopulator::DoAllFriendsHaveAvatarImages() const {
    const FriendTrackerProxy* hub = friendList.get();
    return hub && hub->DoAllFriendsHaveAvatarImages();
}

// Null before on_create and when the list has no carousel assigned; the callers test for it.
FriendProgressPopulator* FriendProgressTowerPopulator::CurrentCarousel() const {
    return CurrentFloorList ? CurrentFloorList->Populator.get() : nullptr;
}

void FriendProgressTowerPopulator::describe(eng::TypeBuilder<FriendProgressTowerPopulator>& b) {
    using P = FriendProgressTowerPopulator;
    b.field("friendList", &P::friendList)
        .field("MidList", &P::MidList)
        .field("MaxFloorCount", &P::MaxFloorCount)
        .field("ActiveFloor", &P::ActiveFloor)
        .field("ActiveTower", &P::ActiveTower)
        .field("ActiveDistrict", &P::ActiveDistrict)
        .field("ListsInUse", &P::ListsInUse)
        .property("HasAnyFriendsInActiveFloor", &P::HasAnyFriendsInActiveFloor)
        .property("NumFriendsInActiveFloor", &P::NumFriendsInActiveFloor)
        .property("DoAllFriendsHaveAvatarImages", &P::DoAllFriendsHaveAvatarImages)
        .method("SetFloor", [](P& p, const eng::Value& floor) { p.SetFloor(floor.as_int()); })
        .method("RefreshGrid", &P::RefreshGrid)
        .method("PopulateGrid", &P::PopulateGrid);
}

}  // namespace qs
