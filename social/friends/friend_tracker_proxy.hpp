#pragma once
// The online-progress hub: the player's social-network friends, each with their progress record,
// and the local player's own record. It builds its services on its own object when it wakes, from
// editor-set factory assets, and stands in a stub or a default component where one is missing.
// While a friends screen is shown it reloads the friend list (at most every 10 minutes, at once in
// a new weekly period) and refreshes friends' progress every 181 s; it posts the local player's
// campaign, endless and weekly endless results, keeps the server's clock offset and ranks the local
// player among the friends.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "social/friends/friend_avatar_loaders.hpp"
#include "social/friends/friend_loaders.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/friends/social_user_identifier.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ProgressAuthenticatorFactoryInterface;
class ProgressAuthenticatorInterface;
class ProgressLoaderFactoryInterface;
class ProgressLoaderInterface;
class ProgressSaverFactoryInterface;
class ProgressSaverInterface;
class GiftClaimRequestSaverAmazon;
class GiftClaimRequestSaverAmazonFactory;
class FriendProgressCrownsTracker;
class FriendProgressCrownsTrackerFactory;
class DailyGiftTracker;
class DailyGiftTrackerFactory;

class FriendTrackerProxy : public SingletonBehaviour<FriendTrackerProxy> {
public:
    // Many listeners each: a component adds its handler and removes the same one when it goes.
    using RecordEvent = eng::Event<std::shared_ptr<FriendProgressItem>>;
    using GiftEvent = eng::Event<int>;

    static constexpr double BackgroundLoadRequestDelay = 10 * 60;  // seconds
    static constexpr double ProgressLoadRequestDelay = 3 * 60;     // seconds
    static constexpr std::string_view RefreshTimerName = "RefreshFriendProgress";
    static constexpr std::string_view LocalDefaultPlayerID = "0000000000";
    static constexpr size_t DebugStringLimit = 100;

    // Leaderboard weeks and gift days both count from 3 February 2014 00:00 UTC (a Monday).
    static eng::DateTime WeeklyLeaderboardStartDate();
    static constexpr int WeeklyLeaderboardResetPeriod = 168;  // hours
    static eng::DateTime DailyGiftEntitlementStartDate() { return WeeklyLeaderboardStartDate(); }
    static constexpr int DailyGiftEntitlementResetPeriod = 24;  // hours
    // The period of `periodHours` a moment falls in, counted from `start`: whole hours first,
    // then whole periods, both cut toward zero (so times shortly before `start` are period 0 too).
    static int64_t PeriodIndex(const eng::DateTime& t, const eng::DateTime& start, int periodHours);

    // The UTC clock corrected by the server's offset, which the local player's record replies set
    // (zero until the first one carrying a server time). One offset per engine.
    static eng::DateTime serverNow();
    static double& serverDeltaFromNow();  // seconds: service clock minus device UTC clock

    // ---- Editor-set factories ------------------------------------------------------------------
    eng::AssetRef<ProgressLoaderFactoryInterface> ProgressLoader;
    eng::AssetRef<FriendLoaderFactoryInterface> FriendLoader;
    eng::AssetRef<FriendAvatarLoaderFactoryInterface> AvatarLoader;
    eng::AssetRef<ProgressSaverFactoryInterface> ProgressSaver;
    eng::AssetRef<ProgressSaverFactoryInterface> WeeklyProgressSaver;
    eng::AssetRef<ProgressSaverFactoryInterface> GiftSendRequestProgressSaver;
    eng::AssetRef<GiftClaimRequestSaverAmazonFactory> GiftClaimRequestProgressSaver;
    eng::AssetRef<ProgressAuthenticatorFactoryInterface> ProgressAuthenticator;
    eng::AssetRef<FriendProgressCrownsTrackerFactory> CrownsTracker;
    eng::AssetRef<DailyGiftTrackerFactory> GiftTracker;
    // Used in place of FriendLoader on the desktop builds (ShouldUseOfflineFriends).
    eng::AssetRef<FriendLoaderFactoryInterface> FriendLoaderOffline;
    eng::AssetRef<ProgressLoaderFactoryInterface> ProgressLoaderOffline;  // held, never used

    // ---- Events ----------------------------------------------------------------------------------
    RecordEvent OnFriendLoaded;   // a record was loaded, refreshed or changed
    RecordEvent OnAvatarUpdated;  // a record's picture arrived
    eng::Event<> OnAllAvatarsUpdated;
    GiftEvent OnGiftClaimSuccess;  // the gift index, 0 to 2
    GiftEvent OnGiftClaimFail;

    // ---- The services built on waking (components on this object) ----------------------------
    eng::Ref<ProgressSaverInterface> ProgressSaverInstance;
    eng::Ref<ProgressSaverInterface> WeeklyProgressSaverInstance;
    eng::Ref<ProgressSaverInterface> GiftSendRequestSaverInstance;
    eng::Ref<GiftClaimRequestSaverAmazon> GiftClaimRequestSaverInstance;
    eng::Ref<ProgressLoaderInterface> ProgressLoaderInstance;
    eng::Ref<FriendLoaderInterface> FriendLoaderInstance;  // none: no friends ever load
    eng::Ref<FriendAvatarLoaderInterface> AvatarLoaderInstance;
    eng::Ref<ProgressAuthenticatorInterface> ProgressAuthenticatorInstance;  // none without a factory
    eng::Ref<FriendProgressCrownsTracker> CrownsTrackerInstance;
    eng::Ref<DailyGiftTracker> GiftTrackerInstance;

    // ---- State -----------------------------------------------------------------------------------
    // Friends in arrival order, never holding the local record, never reordered.
    std::vector<std::shared_ptr<FriendProgressItem>> friendList;
    std::shared_ptr<SocialUserIdentifier> localUserProgress;
    eng::DateTime LastRequestedBackgroundLoad;
    eng::DateTime LastRequestedProgressLoad;
    double LastSeenTimeUntilNextReset = 0;  // seconds
    std::shared_ptr<FriendProgressItem> crownWinningFriend;
    bool shouldDetermineCrownWinner = false;
    std::deque<std::string> debugStrings;  // the last DebugStringLimit lines

    bool HasFriendListLoaded() const { return hasFriendListLoaded_; }
    bool IsRequestingLocalPlayerProgress() const { return isRequestingLocalPlayerProgress_; }

    // The front end's recorded calls, oldest first: what the reward and endless results screens
    // asked to save.
    struct SaveProgressCall {
        int city = 0;
        int district = 0;
        int tower = 0;
        int floor = 0;
        bool firstComplete = false;
    };
    struct EndlessSave {
        bool weekly = false;
        int wave = 0;
        int enemiesKilled = 0;  // weekly saves only
        int perksUsed = 0;      // weekly saves only
    };
    std::vector<SaveProgressCall> saveProgressCalls;
    std::vector<EndlessSave> endlessSaves;

    // ---- Set-up and the local user ---------------------------------------------------------------
    void on_create() override;
    void on_update() override;
    void Init() override {}

    // The local record, made first when there is no local user.
    std::shared_ptr<FriendProgressItem> GetLocalUser();
    std::shared_ptr<SocialUserIdentifier> CreateLocalUser();
    bool IsLocalPlayer(const std::shared_ptr<FriendProgressItem>& record) const;
    bool HasLocalUserProgress() const { return localUserProgress && localUserProgress->myProgress; }
    static bool ShouldUseOfflineFriends();
    static bool UseFriendProgressList() { return true; }

    // ---- Loading ---------------------------------------------------------------------------------
    void StartBackgroundLoading();
    void StopBackgroundLoading();
    // The refresh timer runs: between StartBackgroundLoading and StopBackgroundLoading.
    bool IsBackgroundLoading() const { return is_invoking(RefreshTimerName); }
    void LoadLocalPlayerAndAllFriends();
    void RefreshFriendProgress();
    void LoadLocalPlayerProgress();
    void LoadFriendProgress(const std::vector<std::shared_ptr<FriendProgressItem>>& friends);
    void Logout();
    void ClearFriendsList();

    // ---- Loader callbacks --------------------------------------------------------------------------
    void LoadedFriend(std::shared_ptr<FriendProgressItem> record);
    void OnFriendListLoaded();
    void OnFriendProgressLoaded(std::shared_ptr<FriendProgressItem> record, bool hasProgress);
    void FriendDetailsRefreshed(std::shared_ptr<FriendProgressItem> record, bool hasProgress);
    void OnLocalUserIDLoaded(std::shared_ptr<FriendProgressItem> record);
    void AvatarUpdated(std::shared_ptr<FriendProgressItem> record);
    void RefreshLocalProgress(std::shared_ptr<FriendProgressItem> record);

    // ---- Queries (new lists; friendList keeps its order) -----------------------------------------
    using RecordList = std::vector<std::shared_ptr<FriendProgressItem>>;
    const RecordList& FriendList() const { return friendList; }
    int FriendListCount() const { return static_cast<int>(friendList.size()); }
    RecordList AllFriends() const { return friendList; }
    RecordList FriendsInDistrict(int District) const;
    RecordList FriendsInTower(int District, int Tower) const;
    // None for a district of -1, even among friends without progress.
    RecordList FriendsInFloor(int District, int Tower, int Floor) const;
    RecordList FriendsWithEndless() const;
    RecordList FriendsWithWeeklyEndless() const;
    RecordList FriendsWithLastWeeksEndless() const;
    bool AnyFriendsOnStreet(int streetNumber) const;
    // The first friend on that street this week, else a fresh "invalidName" record.
    std::shared_ptr<FriendProgressItem> GetFriendOnStreet(int streetNumber) const;
    // The local player's place, from 1, among the friends with an endless street and the local
    // record, best street first; the local player comes after friends on the same street.
    int LocalPlayerRank() const { return DetermineLocalPlayerRank(); }
    int DetermineLocalPlayerRank() const;
    bool AreAllFriendsLoaded() const { return DoAllFriendsHaveAvatarImages(); }
    // False until the friend list has loaded; then whether every friend has a picture.
    bool DoAllFriendsHaveAvatarImages() const;
    // Seconds to the next weekly boundary on the server's clock.
    static double GetTimeUntilNextReset();

    // ---- Saving ----------------------------------------------------------------------------------
    // The local maxima move forward only (a later district, tower or floor); the save is posted
    // either way.
    void SaveProgress(int city, int district, int tower, int floor, bool firstComplete);
    // The local best street becomes the larger of the street reached and the profile's best.
    void SaveEndlessProgress(int endlessProgress);
    void SaveWeeklyEndlessProgress(int maxEndless, int enemiesKilled, int perksUsed);

    // ---- Crowns: last week's best endless player among the friends and the local player -----
    bool HasCrownWinningFriend() const { return crownWinningFriend != nullptr; }
    bool CrownWinningFriendIsMe() const;
    std::string CrownWinningFriendName() const;
    eng::AssetRef<eng::Texture2D> CrownWinningFriendPortrait() const;
    int CrownWinningFriendRecord() const;
    int CrownWinningFriendNumCrowns() const;
    bool ShouldShowCrownPanel() const;
    void SetShouldShowCrownPanel(bool show);  // saves the crowns tracker
    void DetermineLastWeeksCrown();
    void ScheduleWeeklyResetNotification();

    // ---- Gifts: one a day to each friend, and the up to three the service holds -----------------
    bool HasFriendBeenGiftedToday(const std::shared_ptr<FriendProgressItem>& record) const;
    bool RequestGiftSend(const std::shared_ptr<FriendProgressItem>& record);
    bool RequestGiftCollect(int whichGift);
    void GiftCollectSucceeded(int whichGift);
    void GiftCollectFailed(int whichGift);
    void RefreshGiftEligibility();
    void SanityCheckGiftList();
    // Slot whichGift (0 to 2) can be claimed, or has its claim outstanding; false for any other.
    bool GiftAvailable(int whichGift) const;
    bool GiftClaiming(int whichGift) const;
    bool Gift1Available() const { return GiftAvailable(0); }
    bool Gift2Available() const { return GiftAvailable(1); }
    bool Gift3Available() const { return GiftAvailable(2); }
    bool Gift1Claiming() const { return GiftClaiming(0); }
    bool Gift2Claiming() const { return GiftClaiming(1); }
    bool Gift3Claiming() const { return GiftClaiming(2); }
    // The gift-send saver's notice: the send never went out, so the friend may be gifted again.
    void GiftSendNotMade(const std::string& friendID);

    void AddDebugString(std::string text);

    static void describe(eng::TypeBuilder<FriendTrackerProxy>& b);

private:
    // True when a new weekly period began since the last check; stores the new countdown.
    bool CheckWeeklyRollover();
    // One progress load over `loader`, its answer going to `handler` while the hub lives; the
    // second asks for every record of `friends`, and does nothing without a progress loader.
    using ProgressHandler = void (FriendTrackerProxy::*)(std::shared_ptr<FriendProgressItem>, bool);
    void RequestProgress(ProgressLoaderInterface& loader, std::shared_ptr<FriendProgressItem> record,
                         ProgressHandler handler);
    void RequestEachProgress(const RecordList& friends, ProgressHandler handler);
    eng::Ref<FriendTrackerProxy> SelfRef() const { return eng::Ref<FriendTrackerProxy>(this); }

    bool hasFriendListLoaded_ = false;
    bool isRequestingLocalPlayerProgress_ = false;
    // The network id HasFriendBeenGiftedToday looks up, kept so that asking allocates nothing.
    mutable std::string giftedQueryId_;
};

}  // namespace qs
