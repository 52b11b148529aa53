#include "social/friends/friend_tracker_proxy.hpp"

#include <algorithm>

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

std::vector<FriendProgressItem> FriendTrackerProxy::FriendsInFloor(int district, int tower, int floor) const {
    std::vector<FriendProgressItem> found;
    if (district == -1) return found;
    for (const FriendProgressItem& item : friendList)
        if (item.maxDistrict == district && item.maxTower == tower && item.maxFloor == floor) found.push_back(item);
    return found;
}

void FriendTrackerProxy::SaveProgress(int city, int district, int tower, int floor, bool firstComplete) {
    localUserProgress.maxDistrict = district;
    localUserProgress.maxTower = tower;
    localUserProgress.maxFloor = floor;
    saveProgressCalls.push_back({city, district, tower, floor, firstComplete});
}

int FriendTrackerProxy::LocalPlayerRank() const {
    std::vector<const FriendProgressItem*> ranked;
    for (const FriendProgressItem& item : friendList)
        if (item.maxEndless > 0) ranked.push_back(&item);
    ranked.push_back(&localUserProgress);
    std::stable_sort(ranked.begin(), ranked.end(), [](const FriendProgressItem* a, const FriendProgressItem* b) {
        return a->maxEndless > b->maxEndless;
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i]->playerID == localUserProgress.playerID) return static_cast<int>(i) + 1;
    return static_cast<int>(ranked.size());
}

void FriendTrackerProxy::SaveEndlessProgress(int endlessProgress) {
    localUserProgress.maxEndless = endlessProgress;
    endlessSaves.push_back({false, endlessProgress, 0, 0});
}

void FriendTrackerProxy::SaveWeeklyEndlessProgress(int maxEndless, int enemiesKilled, int perksUsed) {
    localUserProgress.weeklyEndless = maxEndless;
    localUserProgress.weeklyEndlessEnemiesKilled = enemiesKilled;
    localUserProgress.weeklyEndlessPerksUsed = perksUsed;
    localUserProgress.weeklyEndlessSubmitTimestamp = serverNow();
    endlessSaves.push_back({true, maxEndless, enemiesKilled, perksUsed});
}

}  // namespace qs
