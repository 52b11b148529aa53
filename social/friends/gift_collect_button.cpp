/*
 * Polls the press delay each frame and hands the slot to the hub; the outcome arrives through the
 * hub's events.
 */
#include "social/friends/gift_collect_button.hpp"

#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

void GiftCollectButton::on_update() {
    if (!delay.IsTriggered()) return;
    if (FriendTrackerProxy* hub = FriendTrackerProxy::Instance()) hub->RequestGiftCollect(giftIndex);
    // Reset without a hub too, so the press is dropped, not retried.
    delay.Reset();
}

void GiftCollectButton::describe(eng::TypeBuilder<GiftCollectButton>& b) {
    b.field("delay", &GiftCollectButton::delay)
        .field("giftIndex", &GiftCollectButton::giftIndex)
        .method("OnClick", &GiftCollectButton::OnClick);
}

}  // namespace qs
