/*
 * Answers the questions state machines ask about the social login and the friends hub, reading the
 * live sources on each call and caching nothing.
 */
#include "social/network/facebook_status_checker.hpp"

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

void FacebookStatusChecker::on_create() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(AwakeEvent);
}

// This only reads a flag, whereas the login query below goes through the integration and builds it
// if need be.
bool FacebookStatusChecker::IsFacebookReady() { return FacebookProxy::IsIntegrationReady(); }

bool FacebookStatusChecker::IsFacebookLoggedIn() { return FacebookProxy::IsLoggedIn(); }

// Machines may read these every frame: the hub's accessor is one handle test once it is found.
bool FacebookStatusChecker::HaveFriendsFinishedLoading() {
    // The hub may be null, in which case loading counts as unfinished and not as trivially done.
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    return hub && hub->AreAllFriendsLoaded();
}

int FacebookStatusChecker::FacebookNumberOfFriends() {
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    return hub ? hub->FriendListCount() : 0;
}

void FacebookStatusChecker::describe(eng::TypeBuilder<FacebookStatusChecker>& b) {
    using S = FacebookStatusChecker;
    // Machines look these up by string, so renaming one breaks its readers. The getters ignore the
    // instance because the answers are static.
    b.field("fsm", &S::fsm)
        .property("facebook_is_ready", [](const S&) { return S::IsFacebookReady(); })
        .property("facebook_is_logged_in", [](const S&) { return S::IsFacebookLoggedIn(); })
        .property("have_friends_finished_loading", [](const S&) { return S::HaveFriendsFinishedLoading(); })
        .property("facebook_number_of_friends", [](const S&) { return S::FacebookNumberOfFriends(); });
}

}  // namespace qs
