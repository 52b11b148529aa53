#pragma once
// The map's carousel of every friend, each entry captioned with the district, tower and floor
// the friend reached. Entries come only when the scene asks for the whole list.
#include <memory>

#include "engine/core/ref.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/friends/friend_progress_populator.hpp"

namespace eng {
class Object;
class Texture2D;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FriendTrackerProxy;

class FriendProgressGlobalPopulator : public FriendProgressCarousel {
public:
    static constexpr const char* DistrictLabel = "Label_DISTRICT";
    static constexpr const char* TowerLabel = "Label_TOWER";
    static constexpr const char* FloorLabel = "Label_FLOOR";

    eng::Ref<FriendTrackerProxy> friendList;  // the hub, taken when waking

    // Warns that it is not meant to be called, and adds the friend all the same.
    void DisplayFriend(std::shared_ptr<FriendProgressItem> record);
    // One entry for the record, with no check for one already shown and no limit.
    void PopulateList(const std::shared_ptr<FriendProgressItem>& record);
    // One entry per friend of the hub, then the layout.
    void PopulateList();
    void PositionList();
    void UpdateButtonVisuals(eng::Object* child) {}
    // The picture, then the captions: a district or tower the campaign does not have keeps its
    // label's text; the floor is shown from 1.
    void SetupButtonVisuals(eng::Object& entry, eng::Texture2D* picture, int District, int Tower, int Floor);

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FriendProgressGlobalPopulator>& b);
};

}  // namespace qs
