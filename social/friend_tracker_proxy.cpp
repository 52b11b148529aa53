/*
 * Derives the server's time from the UTC clock plus an offset held per engine, finds friends
 * standing on a given floor, and records the local player's position.
 */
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
    // The offset is stored in the engine, so without a current one the plain UTC time is returned.
    const double offset = eng::Engine::current_or_null() ? ServerOffsetSeconds() : 0.0;
    return UtcNow().add_seconds(offset);
}

std::vector<FriendProgressItem> FriendTrackerProxy::FriendsInFloor(int district, int tower, int floor) const {
    std::vector<FriendProgressItem> found;
    // -1 marks a record without data; searching for it would match friends who have no progress.
    if (district == -1) return found;
    for (const FriendProgressItem& item : friendList)
        if (item.maxDistrict == district && item.maxTower == tower && item.maxFloor == floor) found.push_back(item);
    return found;
}

void FriendTrackerProxy::SaveProgress(int city, int district, int tower, int floor, bool firstComplete) {
    // The position is overwritten even by a lower floor; the city goes only into the call record.
    localUserProgress.maxDistrict = district;
    localUserProgress.maxTower = tower;
    localUserProgress.maxFloor = floor;
    saveProgressCalls.push_back({city, district, tower, floor, firstComplete});
}

}  // namespace qs
