#include "social/register.hpp"

#include "engine/types/types.hpp"
#include "social/friend_brag_populator.hpp"
#include "social/friend_progress_tower_populator.hpp"
#include "social/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

void register_social_types() {
    eng::register_type<FriendTrackerProxy>("social.FriendTrackerProxy");
    eng::register_type<FriendBragPopulator>("social.FriendBragPopulator");
    eng::register_type<FriendProgressTowerPopulator>("social.FriendProgressTowerPopulator");
    eng::register_type<FacebookProxy>("social.FacebookProxy");
}

}  // namespace qs
