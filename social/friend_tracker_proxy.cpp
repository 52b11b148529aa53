#include "social/friend_tracker_proxy.hpp"

#include "engine/world/engine.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {
struct ServerClock {
    double offsetSeconds = 0;
};
}  // namespace

eng::DateTime FriendTrackerProxy::WeeklyLeaderboardStartDate() {
    return eng::DateTime::from_ymdhms(2014, 2, 3, 0, 0, 0);
}

double& FriendTrackerProxy::ServerOffsetSeconds() { return eng::engine_local<ServerClock>().offsetSeconds; }

eng::DateTime FriendTrackerProxy::serverNow() {
    const double offset = eng::Engine::current_or_null() ? ServerOffsetSeconds() : 0.0;
    return UtcNow().add_seconds(offset);
}

}  // namespace qs
