#pragma once
// The friends beside the wireframe tower: the faces of the friends whose furthest floor is the
// selected one, in a carousel next to the floor. The map gives the tower when it opens one and
// the floor as the selection moves; the carousel is filled again when the screen refreshes it.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class FriendProgressPopulator;
class FriendTrackerProxy;

// One floor's carousel and its floor label, set in the scene.
struct FriendProgressTowerItem {
    eng::Ref<FriendProgressPopulator> Populator;
    eng::Ref<eng::ui::Label> FloorString;
    int selectedFloor = 0;

    int SelectedFloor() const { return selectedFloor; }
    // The label fades out over time when it has an alpha tween; the carousel empties either way.
    void BlendOut(float time);
    // The label shows again, fading in over time when it has an alpha tween.
    void BlendIn(float time);

    static void describe(eng::TypeBuilder<FriendProgressTowerItem>& b);
};

class FriendProgressTowerPopulator : public eng::Behaviour {
public:
    eng::Ref<FriendTrackerProxy> friendList;  // the hub, taken when waking
    FriendProgressTowerItem MidList;
    FriendProgressTowerItem* CurrentFloorList = nullptr;  // MidList once awake
    // Indices as the tower view passes them, all from 0.
    int MaxFloorCount = 0;
    int ActiveFloor = 0;
    int ActiveTower = 0;
    int ActiveDistrict = 0;
    int ListsInUse = 0;

    void SetTower(int districtIndex, int towerIndex, int floorIndex, int floorCount);
    // Takes effect at the next refresh.
    void SetFloor(int floorIndex);
    // Nothing while a delayed PopulateGrid is pending.
    void RefreshGrid();
    // The carousel again from the hub's friends on the active floor, in the hub's order.
    void PopulateGrid();
    bool HasAnyFriendsInActiveFloor() const { return NumFriendsInActiveFloor() > 0; }
    int NumFriendsInActiveFloor() const;
    bool DoAllFriendsHaveAvatarImages() const;

    void on_create() override;
    void on_start() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FriendProgressTowerPopulator>& b);

private:
    FriendProgressPopulator* CurrentCarousel() const;
};

}  // namespace qs
