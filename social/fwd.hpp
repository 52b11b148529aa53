#pragma once
// The social classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// social/facebook_history.hpp
class PlayerFacebookStateContainer;
class FacebookHistoryServiceLocator;

// social/network/facebook_proxy.hpp
class FacebookProxy;
class OpenGraphStreet;

// social/friends/friend_tracker_proxy.hpp
class FriendTrackerProxy;

// social/friends/friend_progress_tower_populator.hpp
class FriendProgressTowerPopulator;

// social/open_graph_stories.hpp, social/invite_friend_proxy.hpp
class OpenGraphLevel;
class OpenGraphTower;
class OpenGraphDistrict;
class InviteFriendProxy;

}  // namespace qs
