#pragma once
// The player-database client as the profile reaches it: the server's time and the weekly
// leaderboard's calendar.
#include "core/singleton.hpp"
#include "engine/time/wall_clock.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FriendTrackerProxy : public SingletonBehaviour<FriendTrackerProxy> {
public:
    // Leaderboard weeks start on 3 February 2014 00:00 UTC (a Monday) and last 168 hours.
    static eng::DateTime WeeklyLeaderboardStartDate();
    static constexpr int WeeklyLeaderboardResetPeriod = 168;

    // The UTC clock corrected by the last known offset of the server's clock (none yet known).
    static eng::DateTime serverNow();
    static double& ServerOffsetSeconds();

    // Friends' progress on the world map: the list is always in use; its background loading
    // only raises a flag until there is a server to load from.
    static bool UseFriendProgressList() { return true; }
    void StartBackgroundLoading() { backgroundLoading_ = true; }
    void StopBackgroundLoading() { backgroundLoading_ = false; }
    bool IsBackgroundLoading() const { return backgroundLoading_; }

private:
    bool backgroundLoading_ = false;
};

}  // namespace qs
