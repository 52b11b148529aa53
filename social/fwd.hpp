#pragma once
// The social classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// social/network/facebook_login_history.hpp
struct FacebookLoginHistory;
class PlayerFacebookStateContainer;
class FacebookHistoryServiceLocator;

// social/network/facebook_proxy.hpp
class FacebookProxy;

// social/friends/friend_tracker_proxy.hpp
class FriendTrackerProxy;

// social/friends/friend_brag_populator.hpp, social/friends/friend_run_widgets.hpp
class FriendBragPopulator;
class SendPassedFriendEventToStateMachine;
class FriendProgressTrialsTracker;

// social/friends/friend_progress_tower_populator.hpp
class FriendProgressTowerPopulator;

// social/network/open_graph.hpp, social/network/invite_friend.hpp
class OpenGraphStreet;
class OpenGraphLevel;
class OpenGraphTower;
class OpenGraphDistrict;
class InviteFriendProxy;

}  // namespace qs
