#pragma once
// The player-database client as the profile reaches it: the server's time and the weekly
// leaderboard's calendar.
#include <vector>

#include "core/singleton.hpp"
#include "engine/time/wall_clock.hpp"
#include "social/friends/friend_progress_item.hpp"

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

    // ---- Campaign progress of the player and the friends ----------------------------------------
    struct SaveProgressCall {
        int city = 0;
        int district = 0;
        int tower = 0;
        int floor = 0;
        bool firstComplete = false;
    };
    // In arrival order; filled by the friend loaders (tests fill it directly), never holding the
    // local record.
    std::vector<FriendProgressItem> friendList;
    const std::vector<FriendProgressItem>& FriendList() const { return friendList; }
    FriendProgressItem localUserProgress;
    std::vector<SaveProgressCall> saveProgressCalls;  // oldest first, until the service is reached

    // Zero-based numbers: the friends whose furthest floor is exactly that one; none for a
    // district of -1, even among friends without progress.
    std::vector<FriendProgressItem> FriendsInFloor(int district, int tower, int floor) const;
    // Zero-based numbers: the local record's furthest floor becomes that one (city and
    // firstComplete are not kept in it), and the call is recorded.
    void SaveProgress(int city, int district, int tower, int floor, bool firstComplete);

    // ---- The local record, the endless rank and the endless saves ---------------------------
    struct EndlessSave {
        bool weekly = false;
        int wave = 0;
        int enemiesKilled = 0;  // weekly saves only
        int perksUsed = 0;      // weekly saves only
    };
    std::vector<EndlessSave> endlessSaves;  // oldest first, until the service is reached
    FriendProgressItem& GetLocalUser() { return localUserProgress; }
    // The local player's place, from 1, among the friends with an endless street and the local
    // record, best street first; the local player comes after friends on the same street.
    int LocalPlayerRank() const;
    // The local record takes the street (no comparison with the earlier one); recorded.
    void SaveEndlessProgress(int endlessProgress);
    // The local record takes the week's street, kills and perks, stamped with the server's
    // clock; recorded.
    void SaveWeeklyEndlessProgress(int maxEndless, int enemiesKilled, int perksUsed);

    // Friends' progress on the world map: the list is always in use; its background loading
    // only raises a flag until there is a server to load from.
    static bool UseFriendProgressList() { return true; }
    void StartBackgroundLoading() { backgroundLoading_ = true; }
    void StopBackgroundLoading() { backgroundLoading_ = false; }
    bool IsBackgroundLoading() const { return backgroundLoading_; }

    // Forgets the friends (the player database has no credentials to forget yet).
    void Logout() { friendList.clear(); }

private:
    bool backgroundLoading_ = false;
};

}  // namespace qs
