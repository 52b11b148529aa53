/*
 * Ties the friends hub's background loading to this behaviour being enabled and disabled, with
 * starts and stops going through one lookup that yields null, and so does nothing, when there is
 * no hub to act on.
 */
#include "social/network/facebook_start_background_loading.hpp"

#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

namespace {

// A screen coming or going must not build the hub (or its host) on the way.
FriendTrackerProxy* BackgroundLoadingHub() {
    FriendTrackerProxy* hub = ExistingInstance<FriendTrackerProxy>();
    return hub && FriendTrackerProxy::UseFriendProgressList() ? hub : nullptr;
}

}  // namespace

void FacebookStartBackgroundLoading::on_enable() {
    // Login is tested only here; a direct call to StartBackgroundLoading, which describe registers
    // by name, goes ahead without it.
    if (FacebookProxy::IsLoggedIn()) StartBackgroundLoading();
}

void FacebookStartBackgroundLoading::on_disable() {
    if (FriendTrackerProxy* hub = BackgroundLoadingHub()) hub->StopBackgroundLoading();
}

void FacebookStartBackgroundLoading::StartBackgroundLoading() {
    if (FriendTrackerProxy* hub = BackgroundLoadingHub()) hub->StartBackgroundLoading();
}

void FacebookStartBackgroundLoading::describe(eng::TypeBuilder<FacebookStartBackgroundLoading>& b) {
    b.method("StartBackgroundLoading", &FacebookStartBackgroundLoading::StartBackgroundLoading);
}

}  // namespace qs
