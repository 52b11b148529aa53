#pragma once
// The reward screen's brag panel: a friend who reached the floor just completed, with their name,
// picture and a share button aimed at them, so the player can taunt that friend.
#include <optional>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FriendBragPopulator : public eng::Behaviour {
public:
    eng::Ref<eng::Object> uiBragPanel;  // designer data, not read
    eng::Ref<eng::Object> nameLabel;
    eng::Ref<eng::Object> profileIcon;
    eng::Ref<eng::Object> uiSprite;
    eng::Ref<eng::Object> shareButton;

    // Nothing unless all four widgets are set; the friend is then held until the screen closes.
    void DisplayBragFriend(const FriendProgressItem& friendItem);
    const std::optional<FriendProgressItem>& BraggedFriend() const { return braggedFriend_; }

    static void describe(eng::TypeBuilder<FriendBragPopulator>& b);

private:
    std::optional<FriendProgressItem> braggedFriend_;
};

}  // namespace qs
