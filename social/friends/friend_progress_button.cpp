/*
 * Decides whether the friend shown by a list entry can be sent a gift, and forwards the send to
 * the friend hub. Both work from the entry's item; without a record or a hub the answer is false
 * and the send does nothing.
 */
#include "social/friends/friend_progress_button.hpp"

#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

bool FriendProgressButton::reference_CanGiftFriend() const {
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    if (!item || !hub) return false;
    return !hub->HasFriendBeenGiftedToday(item) && !hub->IsLocalPlayer(item);
}

void FriendProgressButton::SendGiftToThisFriend() {
    // Whether a gift is allowed is not tested here; reference_CanGiftFriend answers that
    // separately.
    if (!item) return;
    if (FriendTrackerProxy* hub = FriendTrackerProxy::Instance()) hub->RequestGiftSend(item);
}

void FriendProgressButton::describe(eng::TypeBuilder<FriendProgressButton>& b) {
    b.field("endlessRank", &FriendProgressButton::endlessRank)
        .field("isLocalPlayer", &FriendProgressButton::isLocalPlayer)
        .property("reference_EndlessRank", &FriendProgressButton::reference_EndlessRank)
        .property("reference_LocalPlayer", &FriendProgressButton::reference_LocalPlayer)
        .property("reference_CanGiftFriend", &FriendProgressButton::reference_CanGiftFriend)
        .method("SendGiftToThisFriend", &FriendProgressButton::SendGiftToThisFriend);
}

}  // namespace qs
