/*
 * Keeps the records of the local player and their friends in one hub and moves them between the
 * online services and the game. Waking builds the service components from their factories or,
 * where one exists, a fallback. StartBackgroundLoading fetches the friend list; once that is
 * complete, progress is requested, and the answers start avatar loads and raise OnFriendLoaded.
 * When the list and its pictures are in, on_update settles last week's crown. Saves and gifts
 * change local state first and then go to a saver. Answers may come late, so callbacks look the
 * hub up again through a Ref.
 */
#include "social/friends/friend_tracker_proxy.hpp"

#include <algorithm>
#include <utility>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/user_events.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_notifications.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"

namespace qs {

namespace {

// Seconds to add to the device's UTC time to get server time. It stays 0 until an answer for the
// local player carries a server timestamp.
struct ServerClock {
    double offsetSeconds = 0;
};

// The avatar loader of a hub without an avatar factory: the social network's, with no default
// picture.
FriendAvatarLoaderInterface* AddDefaultAvatarLoader(eng::Object& owner) {
    return owner.add<FriendAvatarLoaderFacebook>();
}

// Exactly one of the two callables runs, so a fallback component is not added to the owner beside
// the one a factory makes.
template <class Factory, class Product, class Make, class Fallback>
eng::Ref<Product> BuildService(const eng::AssetRef<Factory>& factory, Make make, Fallback fallback) {
    return eng::Ref<Product>(factory ? make(*factory) : fallback());
}

// The given floor lies beyond the record's furthest one: a later district, or the same district and a
// later tower, or the same tower and a later floor.
bool IsBeyond(const FriendProgressItem& record, int district, int tower, int floor) {
    // The first level that differs decides. Against a record of district 2, tower 5, floor 3, the
    // position 2/6/0 is beyond and 2/4/9 is not; an equal position is not beyond either.
    if (district != record.maxDistrict) return district > record.maxDistrict;
    if (tower != record.maxTower) return tower > record.maxTower;
    return floor > record.maxFloor;
}

// Keeps the list's order and skips null entries, so predicates and callers may dereference what
// they get. The result shares the records with the hub: changing one changes it for everybody.
template <class Pred>
FriendTrackerProxy::RecordList Select(const FriendTrackerProxy::RecordList& list, Pred pred) {
    FriendTrackerProxy::RecordList found;
    for (const std::shared_ptr<FriendProgressItem>& item : list)
        if (item && pred(*item)) found.push_back(item);
    return found;
}

}  // namespace

// ---- Clocks and periods -----------------------------------------------------------------------

eng::DateTime FriendTrackerProxy::WeeklyLeaderboardStartDate() {
    // The zero point of the period count. Moving it shifts every weekly reset, and with it the
    // moment CheckWeeklyRollover reports a new week.
    return eng::DateTime::from_ymdhms(2014, 2, 3, 0, 0, 0);
}

// Integer division drops the unfinished period: with periodHours at 168, a time 400 hours after
// the start gives 2. periodHours must not be 0.
int64_t FriendTrackerProxy::PeriodIndex(const eng::DateTime& t, const eng::DateTime& start, int periodHours) {
    constexpr int64_t ticksPerHour = int64_t(3600) * eng::DateTime::kTicksPerSecond;
    return (t.ticks - start.ticks) / ticksPerHour / periodHours;
}

// Returned by reference so that OnFriendProgressLoaded can store a new offset through it. The
// value belongs to the current engine, not to one hub.
double& FriendTrackerProxy::serverDeltaFromNow() { return eng::engine_local<ServerClock>().offsetSeconds; }

eng::DateTime FriendTrackerProxy::serverNow() {
    // The offset lives in engine-local storage, so without a current engine plain device time is
    // used.
    const double offset = eng::Engine::current_or_null() ? serverDeltaFromNow() : 0.0;
    return UtcNow().add_seconds(offset);
}

double FriendTrackerProxy::GetTimeUntilNextReset() {
    // The cast comes first so that the whole product is worked out in 64 bits.
    constexpr int64_t period = int64_t(WeeklyLeaderboardResetPeriod) * 3600 * eng::DateTime::kTicksPerSecond;
    const eng::DateTime now = serverNow();
    const eng::DateTime epoch = WeeklyLeaderboardStartDate();
    // Whole periods since the epoch, truncated toward zero, then one more.
    const int64_t periods = PeriodIndex(now, epoch, WeeklyLeaderboardResetPeriod);
    // The extra period makes the result lie after now. With periods of 168 hours and 400 hours
    // elapsed, the next reset is at 504, which leaves 104 hours; exactly on a reset, a full period
    // is left.
    const eng::DateTime next = epoch.add_ticks(periods * period + period);
    return next.seconds_since(now);
}

bool FriendTrackerProxy::CheckWeeklyRollover() {
    const double untilReset = GetTimeUntilNextReset();
    // The remaining time normally shrinks from call to call, so a larger value means a reset went
    // by: 5 seconds left at the last look and 600000 now is a new week.
    const bool rolled = untilReset > LastSeenTimeUntilNextReset;
    // Stored on every call, so a rollover is reported once. StartBackgroundLoading and
    // RefreshFriendProgress share this value, and whichever asks first gets the answer.
    LastSeenTimeUntilNextReset = untilReset;
    return rolled;
}

// ---- Waking and the local user ----------------------------------------------------------------

void FriendTrackerProxy::on_create() {
    SingletonBehaviour<FriendTrackerProxy>::on_create();
    eng::Log::info("FriendTrackerProxy: building the online services", &object());
    const eng::DateTime now = UtcNow();
    // Dated back by exactly one delay, so the first background load and the first progress load
    // are not held up by the throttles.
    LastRequestedBackgroundLoad = now.add_seconds(-BackgroundLoadRequestDelay);
    LastRequestedProgressLoad = now.add_seconds(-ProgressLoadRequestDelay);
    eng::Object& owner = object();

    if (FriendLoader) {
        // The offline factory replaces the online one only when an online one is set. If the
        // chosen factory is empty there is no friend loader, and LoadLocalPlayerAndAllFriends then
        // requests no list.
        const eng::AssetRef<FriendLoaderFactoryInterface>& chosen =
            ShouldUseOfflineFriends() ? FriendLoaderOffline : FriendLoader;
        if (chosen) FriendLoaderInstance = eng::Ref<FriendLoaderInterface>(chosen->ConstructFriendLoader(*this, owner));
    }
    ProgressLoaderInstance = BuildService<ProgressLoaderFactoryInterface, ProgressLoaderInterface>(
        ProgressLoader, [&](const ProgressLoaderFactoryInterface& f) { return f.CreateProgressLoader(owner); },
        [&]() -> ProgressLoaderInterface* { return owner.add<ProgressLoaderStub>(); });
    // Order matters here: the loader must exist before the update callback is attached to it just
    // below.
    AvatarLoaderInstance = BuildService<FriendAvatarLoaderFactoryInterface, FriendAvatarLoaderInterface>(
        AvatarLoader, [&](const FriendAvatarLoaderFactoryInterface& f) { return f.CreateLoader(owner); },
        [&] { return AddDefaultAvatarLoader(owner); });
    if (FriendAvatarLoaderInterface* avatars = AvatarLoaderInstance.get()) {
        // The callback holds a Ref and resolves it when it fires, so a picture arriving after the
        // hub has gone is dropped. The other callbacks in the hub follow the same pattern.
        avatars->SetUpdateCallback([hub = SelfRef()](std::shared_ptr<FriendProgressItem> record) {
            if (FriendTrackerProxy* self = hub.get()) self->AvatarUpdated(std::move(record));
        });
    }
    const auto saver = [&](const eng::AssetRef<ProgressSaverFactoryInterface>& factory) {
        return BuildService<ProgressSaverFactoryInterface, ProgressSaverInterface>(
            factory, [&](const ProgressSaverFactoryInterface& f) { return f.CreateProgressSaver(owner); },
            [&]() -> ProgressSaverInterface* { return owner.add<ProgressSaverStub>(); });
    };
    ProgressSaverInstance = saver(ProgressSaver);
    WeeklyProgressSaverInstance = saver(WeeklyProgressSaver);
    GiftSendRequestSaverInstance = saver(GiftSendRequestProgressSaver);
    // Only this kind of saver reports a gift that was not sent. The hook lets GiftSendNotMade take
    // back the mark that RequestGiftSend made in advance.
    if (auto* sender = dynamic_cast<GiftSendRequestSaverAmazon*>(GiftSendRequestSaverInstance.get())) {
        sender->onSendNotMade = [hub = SelfRef()](const std::string& friendID) {
            if (FriendTrackerProxy* self = hub.get()) self->GiftSendNotMade(friendID);
        };
    }
    GiftClaimRequestSaverInstance = BuildService<GiftClaimRequestSaverAmazonFactory, GiftClaimRequestSaverAmazon>(
        GiftClaimRequestProgressSaver,
        [&](const GiftClaimRequestSaverAmazonFactory& f) { return f.CreateGiftClaimSaver(owner); },
        [&] { return owner.add<GiftClaimRequestSaverAmazon>(); });
    // Both trackers load their saved state as they are added.
    CrownsTrackerInstance = BuildService<FriendProgressCrownsTrackerFactory, FriendProgressCrownsTracker>(
        CrownsTracker, [&](const FriendProgressCrownsTrackerFactory& f) { return f.ConstructCrownsTracker(owner); },
        [&] { return owner.add<FriendProgressCrownsTracker>(); });
    GiftTrackerInstance = BuildService<DailyGiftTrackerFactory, DailyGiftTracker>(
        GiftTracker, [&](const DailyGiftTrackerFactory& f) { return f.ConstructGiftTracker(owner); },
        [&] { return owner.add<DailyGiftTracker>(); });
    // There is no fallback here: without a factory the instance stays empty, and loaders and
    // savers are handed a null authenticator.
    if (ProgressAuthenticator)
        ProgressAuthenticatorInstance =
            eng::Ref<ProgressAuthenticatorInterface>(ProgressAuthenticator->CreateProgressAuthenticator(owner));
    // A local user that already exists is kept, because IsLocalPlayer compares record pointers and
    // a new record would no longer match the old one.
    if (!localUserProgress) localUserProgress = CreateLocalUser();
}

std::shared_ptr<SocialUserIdentifier> FriendTrackerProxy::CreateLocalUser() {
    auto record = std::make_shared<FriendProgressItem>(std::string(LocalDefaultPlayerID), "defaultProvider", "");
    // A 1x1 picture keeps ProfileImage set, so OnFriendProgressLoaded does not ask the avatar
    // loader for one.
    record->ProfileImage = eng::make_asset<eng::Texture2D>(1, 1);
    auto identifier = std::make_shared<SocialUserIdentifier>(record);
    record->idProvider = std::string(SocialUserIdentifier::SocialNetworkPrefix);
    // Logged out, the record keeps the default id given above.
    if (FacebookProxy::IsLoggedIn()) record->playerID = FacebookProxy::UserId();
    identifier->onLocalUserIDLoaded = [hub = SelfRef()](std::shared_ptr<FriendProgressItem> loaded) {
        if (FriendTrackerProxy* self = hub.get()) self->OnLocalUserIDLoaded(std::move(loaded));
    };
    return identifier;
}

std::shared_ptr<FriendProgressItem> FriendTrackerProxy::GetLocalUser() {
    // Made on demand, so callers such as SaveProgress use the result without a null check.
    if (!HasLocalUserProgress()) localUserProgress = CreateLocalUser();
    return localUserProgress->myProgress;
}

bool FriendTrackerProxy::IsLocalPlayer(const std::shared_ptr<FriendProgressItem>& record) const {
    // Compares the object, not the player id. A friend record with the same id is not the local
    // player, and after Logout a late answer for the former record no longer counts as local.
    return record && HasLocalUserProgress() && record == localUserProgress->myProgress;
}

bool FriendTrackerProxy::ShouldUseOfflineFriends() {
    const eng::PlatformCode code = eng::platform().device.platform();
    return code == eng::PlatformCode::WindowsPlayer || code == eng::PlatformCode::DesktopDebug;
}

// ---- Loading ------------------------------------------------------------------------------------

void FriendTrackerProxy::StartBackgroundLoading() {
    // Asked before the time check so that the last seen value is updated on every call, not only
    // when the delay has not yet passed.
    const bool rolled = CheckWeeklyRollover();
    const eng::DateTime now = UtcNow();
    // A new week forces a load even inside the delay, because weekly results have to be fetched
    // again.
    if (rolled || now.seconds_since(LastRequestedBackgroundLoad) >= BackgroundLoadRequestDelay) {
        LoadLocalPlayerAndAllFriends();
        LastRequestedBackgroundLoad = now;
    }
    if (!is_invoking(RefreshTimerName)) {
        // One more than the progress delay, so a tick falls after the throttle in
        // RefreshFriendProgress has run out: a delay of 60 gives a period of 61.
        const float period = float(ProgressLoadRequestDelay + 1);
        invoke_repeating(RefreshTimerName, period, period);
    }
    // Only a request: on_update acts on it once the friend list is loaded and the pictures are
    // there.
    shouldDetermineCrownWinner = true;
}

void FriendTrackerProxy::StopBackgroundLoading() {
    if (is_invoking(RefreshTimerName)) cancel_invoke(RefreshTimerName);
}

void FriendTrackerProxy::LoadLocalPlayerAndAllFriends() {
    // Only the player's name is asked for here. The local player's progress follows in
    // OnFriendListLoaded, after the loader reports the end of the list.
    if (FacebookProxy::IsLoggedIn() && localUserProgress) localUserProgress->RequestCurrentPlayerName();
    if (FriendLoaderInterface* loader = FriendLoaderInstance.get()) {
        const eng::Ref<FriendTrackerProxy> hub = SelfRef();
        loader->StartBackgroundLoading(
            [hub](std::shared_ptr<FriendProgressItem> record) {
                if (FriendTrackerProxy* self = hub.get()) self->LoadedFriend(std::move(record));
            },
            [hub] {
                if (FriendTrackerProxy* self = hub.get()) self->OnFriendListLoaded();
            });
    }
}

void FriendTrackerProxy::LoadedFriend(std::shared_ptr<FriendProgressItem> record) {
    if (!record) return;
    // Matches on playerID alone. For an id already listed, the earlier object stays in the list,
    // while listeners still receive the record just loaded.
    const bool known = std::any_of(friendList.begin(), friendList.end(),
                                   [&](const auto& item) { return item && item->playerID == record->playerID; });
    if (!known) friendList.push_back(record);
    OnFriendLoaded.raise(record);
}

void FriendTrackerProxy::OnFriendListLoaded() {
    // Set before the throttle can return, because DoAllFriendsHaveAvatarImages, and through it the
    // crown, waits for the list even when progress is not requested again.
    hasFriendListLoaded_ = true;
    const eng::DateTime now = UtcNow();
    // An elapsed time equal to the delay passes, which is what the dating back in on_create and
    // Logout relies on.
    if (now.seconds_since(LastRequestedProgressLoad) < ProgressLoadRequestDelay) return;
    LoadLocalPlayerProgress();
    LoadFriendProgress(friendList);
    LastRequestedProgressLoad = now;
    // An empty list is reported as -1, not 0.
    const int connected = friendList.empty() ? -1 : FriendListCount();
    AnalyticsSubmitter::Submit(
        ConnectedFriendsUserUpdateAnalyticsEvent(AnalyticsAttributes::ConnectedFriends(connected)));
}

void FriendTrackerProxy::RequestProgress(ProgressLoaderInterface& loader, std::shared_ptr<FriendProgressItem> record,
                                         ProgressHandler handler) {
    // The handler is a member function pointer, so the same request can end in
    // OnFriendProgressLoaded for a full load or in FriendDetailsRefreshed for a light one.
    loader.LoadProgress(ProgressAuthenticatorInstance.get(), localUserProgress, std::move(record),
                        [hub = SelfRef(), handler](std::shared_ptr<FriendProgressItem> loaded, bool hasProgress) {
                            if (FriendTrackerProxy* self = hub.get()) (self->*handler)(std::move(loaded), hasProgress);
                        });
}

void FriendTrackerProxy::RequestEachProgress(const RecordList& friends, ProgressHandler handler) {
    ProgressLoaderInterface* loader = ProgressLoaderInstance.get();
    if (!loader) return;
    // A copy: a loader answering at once may grow the hub's list under the walk.
    const RecordList requested = friends;
    for (const std::shared_ptr<FriendProgressItem>& record : requested) RequestProgress(*loader, record, handler);
}

void FriendTrackerProxy::LoadLocalPlayerProgress() {
    // Raised before the request because a loader may answer at once, and that answer clears the
    // flag; set afterwards, it would stay on.
    isRequestingLocalPlayerProgress_ = true;
    if (ProgressLoaderInterface* loader = ProgressLoaderInstance.get())
        RequestProgress(*loader, GetLocalUser(), &FriendTrackerProxy::OnFriendProgressLoaded);
}

void FriendTrackerProxy::LoadFriendProgress(const std::vector<std::shared_ptr<FriendProgressItem>>& friends) {
    RequestEachProgress(friends, &FriendTrackerProxy::OnFriendProgressLoaded);
}

void FriendTrackerProxy::OnFriendProgressLoaded(std::shared_ptr<FriendProgressItem> record, bool /*hasProgress*/) {
    if (!record) return;
    // A picture is fetched only for a record that has none, so repeated progress loads do not
    // download it again.
    if (!record->ProfileImage)
        if (FriendAvatarLoaderInterface* avatars = AvatarLoaderInstance.get()) avatars->LoadAvatarImage(record);
    OnFriendLoaded.raise(record);
    // What follows concerns the local player alone: gift slots and the server clock are taken from
    // that record.
    if (!IsLocalPlayer(record)) return;
    RefreshGiftEligibility();
    // A default timestamp means none was given, and the known offset is kept. A server time 30
    // seconds ahead of the device stores 30, which serverNow then adds.
    if (record->serverTimestamp != eng::DateTime{})
        serverDeltaFromNow() = record->serverTimestamp.seconds_since(UtcNow());
    isRequestingLocalPlayerProgress_ = false;
}

void FriendTrackerProxy::FriendDetailsRefreshed(std::shared_ptr<FriendProgressItem> record, bool /*hasProgress*/) {
    // Lighter than OnFriendProgressLoaded: listeners are told, but no avatar, gift slot or clock
    // offset is touched.
    if (record) OnFriendLoaded.raise(record);
}

void FriendTrackerProxy::RefreshFriendProgress() {
    const bool rolled = CheckWeeklyRollover();
    const eng::DateTime now = UtcNow();
    // The rollover was read first on purpose, so its last seen value is updated even when this
    // returns early; a new week overrides the delay.
    if (now.seconds_since(LastRequestedProgressLoad) < ProgressLoadRequestDelay && !rolled) return;
    RequestEachProgress(friendList, &FriendTrackerProxy::FriendDetailsRefreshed);
    // The local player is not asked for online here. The record is brought up to date from the
    // game state on the device.
    RefreshLocalProgress(GetLocalUser());
    LastRequestedProgressLoad = now;
    shouldDetermineCrownWinner = true;
}

namespace {
// Overwrites the record with what the device knows. A source that is absent, or no completed level
// yet, leaves the matching fields as they were.
void CopyLocalGameState(FriendProgressItem& record) {
    if (const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        record.maxEndless = profile->EndlessHighestLevel();
    if (const LevelManager* levels = ExistingInstance<LevelManager>()) {
        if (const std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel()) {
            record.maxDistrict = latest->DistrictIndex;
            record.maxTower = latest->TowerIndex;
            record.maxFloor = latest->FloorIndex;
        }
    }
}
}  // namespace

void FriendTrackerProxy::OnLocalUserIDLoaded(std::shared_ptr<FriendProgressItem> record) {
    if (!record) return;
    CopyLocalGameState(*record);
    // Takes the same path as a loaded record, so listeners are told and, for the current local
    // record, the gift slots follow its flags.
    OnFriendProgressLoaded(std::move(record), false);
}

void FriendTrackerProxy::RefreshLocalProgress(std::shared_ptr<FriendProgressItem> record) {
    if (!record) return;
    CopyLocalGameState(*record);
    OnFriendLoaded.raise(record);
}

void FriendTrackerProxy::AvatarUpdated(std::shared_ptr<FriendProgressItem> record) {
    OnAvatarUpdated.raise(record);
    // Checked after each picture, so the event comes with the one that completes the set, and
    // again with any later update while the set is complete.
    if (DoAllFriendsHaveAvatarImages()) OnAllAvatarsUpdated.raise();
}

void FriendTrackerProxy::on_update() {
    // The weekly crown is decided once every friend has a picture to show with it.
    if (shouldDetermineCrownWinner && DoAllFriendsHaveAvatarImages()) {
        DetermineLastWeeksCrown();
        // Cleared even if no candidate was found; StartBackgroundLoading or RefreshFriendProgress
        // asks again.
        shouldDetermineCrownWinner = false;
    }
}

// ---- Crowns ----------------------------------------------------------------------------------

bool FriendTrackerProxy::CrownWinningFriendIsMe() const {
    return crownWinningFriend && IsLocalPlayer(crownWinningFriend);
}

std::string FriendTrackerProxy::CrownWinningFriendName() const {
    return crownWinningFriend ? crownWinningFriend->Name : std::string();
}

eng::AssetRef<eng::Texture2D> FriendTrackerProxy::CrownWinningFriendPortrait() const {
    return crownWinningFriend ? crownWinningFriend->ProfileImage : eng::AssetRef<eng::Texture2D>();
}

int FriendTrackerProxy::CrownWinningFriendRecord() const {
    return crownWinningFriend ? crownWinningFriend->lastWeeklyEndless : 0;
}

int FriendTrackerProxy::CrownWinningFriendNumCrowns() const {
    const FriendProgressCrownsTracker* tracker = CrownsTrackerInstance.get();
    if (!crownWinningFriend || !tracker) return 0;
    // Crowns are counted under the id that includes the network, the same key AwardCrown is given.
    return tracker->GetCrownCountForPlayer(crownWinningFriend->PlayerIDWithNetwork());
}

bool FriendTrackerProxy::ShouldShowCrownPanel() const {
    const FriendProgressCrownsTracker* tracker = CrownsTrackerInstance.get();
    return tracker && tracker->ShouldShowCrown();
}

void FriendTrackerProxy::SetShouldShowCrownPanel(bool show) {
    if (FriendProgressCrownsTracker* tracker = CrownsTrackerInstance.get()) tracker->SetShouldShowCrown(show);
}

void FriendTrackerProxy::DetermineLastWeeksCrown() {
    struct Candidate {
        std::string key;
        std::shared_ptr<FriendProgressItem> record;
    };
    std::vector<Candidate> candidates;
    // Friends go in before the local player, which settles ties in the sort below.
    for (const std::shared_ptr<FriendProgressItem>& f : FriendsWithLastWeeksEndless())
        candidates.push_back({f->GetLastWeeksEndlessSortString(), f});
    // The local player competes with a street of 0 too, which a friend needs more than.
    if (HasLocalUserProgress() && localUserProgress->myProgress->IsLastWeeksInfoValid())
        candidates.push_back(
            {localUserProgress->myProgress->GetLastWeeksEndlessSortString(), localUserProgress->myProgress});
    // With nobody to choose from, an earlier winner is left in place.
    if (candidates.empty()) return;
    // Keys are compared as text and the smallest one wins. The sort is stable, so on equal keys
    // the friend listed first wins, and a friend wins over the local player.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    const std::shared_ptr<FriendProgressItem> winner = candidates.front().record;
    FriendProgressCrownsTracker* tracker = CrownsTrackerInstance.get();
    // The tracker remembers whether this week's crown was given, so running this again does not
    // add a second one. The winner is still stored below, for the panel to show.
    if (tracker && !tracker->LastCrownAwardedThisWeek()) {
        tracker->AwardCrown(winner->PlayerIDWithNetwork());
        ScheduleWeeklyResetNotification();
    }
    crownWinningFriend = winner;
}

void FriendTrackerProxy::ScheduleWeeklyResetNotification() {
    if (FrontendLocalNotificationManager* notifications = FrontendLocalNotificationManager::Instance())
        notifications->CreateNotification("weeklyLeaderboardReset", float(GetTimeUntilNextReset()));
}

// Puts the hub back to its state after waking: throttles open, a fresh local record and no
// friends. The credentials go first, so nothing later in here can use them.
void FriendTrackerProxy::Logout() {
    if (ProgressAuthenticatorInterface* authenticator = ProgressAuthenticatorInstance.get())
        authenticator->ClearCredentials();
    const eng::DateTime now = UtcNow();
    LastRequestedBackgroundLoad = now.add_seconds(-BackgroundLoadRequestDelay);
    LastRequestedProgressLoad = now.add_seconds(-ProgressLoadRequestDelay);
    localUserProgress = CreateLocalUser();
    ClearFriendsList();
}

void FriendTrackerProxy::ClearFriendsList() {
    friendList.clear();
    // Must go with the clearing: an empty list that counts as loaded passes
    // DoAllFriendsHaveAvatarImages, and the crown would be decided without any friends.
    hasFriendListLoaded_ = false;
}

// ---- Queries ------------------------------------------------------------------------------------

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsInDistrict(int District) const {
    // -1 stands for no district; without the check, records that hold -1 themselves would match.
    if (District == -1) return {};
    return Select(friendList, [&](const FriendProgressItem& f) { return f.maxDistrict == District; });
}

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsInTower(int District, int Tower) const {
    if (District == -1) return {};
    return Select(friendList,
                  [&](const FriendProgressItem& f) { return f.maxDistrict == District && f.maxTower == Tower; });
}

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsInFloor(int District, int Tower, int Floor) const {
    if (District == -1) return {};
    return Select(friendList, [&](const FriendProgressItem& f) {
        return f.maxDistrict == District && f.maxTower == Tower && f.maxFloor == Floor;
    });
}

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsWithEndless() const {
    return Select(friendList, [](const FriendProgressItem& f) { return f.maxEndless > 0; });
}

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsWithWeeklyEndless() const {
    return Select(friendList, [](const FriendProgressItem& f) { return f.weeklyEndless > 0; });
}

FriendTrackerProxy::RecordList FriendTrackerProxy::FriendsWithLastWeeksEndless() const {
    return Select(friendList, [](const FriendProgressItem& f) { return f.lastWeeklyEndless > 0; });
}

bool FriendTrackerProxy::AnyFriendsOnStreet(int streetNumber) const {
    // Street 0 is refused because friends without a weekly result hold 0 and would all seem to
    // stand there.
    if (streetNumber <= 0) return false;
    return std::any_of(friendList.begin(), friendList.end(),
                       [&](const auto& f) { return f && f->weeklyEndless == streetNumber; });
}

std::shared_ptr<FriendProgressItem> FriendTrackerProxy::GetFriendOnStreet(int streetNumber) const {
    if (streetNumber > 0)
        for (const std::shared_ptr<FriendProgressItem>& f : friendList)
            if (f && f->weeklyEndless == streetNumber) return f;
    // The result is never null, so callers may dereference it, but they have to ask
    // AnyFriendsOnStreet first to tell a friend from this placeholder.
    return std::make_shared<FriendProgressItem>("invalidID", "invalidProvider", "invalidName");
}

int FriendTrackerProxy::DetermineLocalPlayerRank() const {
    RecordList ranked = FriendsWithEndless();
    const std::shared_ptr<FriendProgressItem> local = HasLocalUserProgress() ? localUserProgress->myProgress : nullptr;
    // Without a local record the player is placed behind every friend with a result: three such
    // friends give rank 4.
    if (!local) return static_cast<int>(ranked.size()) + 1;
    ranked.push_back(local);
    // The local record was added last and the sort is stable, so a tie goes to the friend: friends
    // at 30 and 20 with the player at 20 give rank 3.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a->maxEndless > b->maxEndless; });
    for (size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i]->playerID == local->playerID) return static_cast<int>(i) + 1;
    return static_cast<int>(ranked.size());
}

bool FriendTrackerProxy::DoAllFriendsHaveAvatarImages() const {
    // Without this, the empty list before loading would count as complete. A list that has loaded
    // empty does count.
    if (!hasFriendListLoaded_) return false;
    for (const std::shared_ptr<FriendProgressItem>& f : friendList)
        if (!f || !f->ProfileImage) return false;
    return true;
}

// ---- Saving ---------------------------------------------------------------------------------------

void FriendTrackerProxy::SaveProgress(int city, int district, int tower, int floor, bool firstComplete) {
    const std::shared_ptr<FriendProgressItem> local = GetLocalUser();
    // The record only moves forward, so replaying an earlier floor does not lower it. The call is
    // still logged and the saver still runs.
    if (IsBeyond(*local, district, tower, floor)) {
        local->maxDistrict = district;
        local->maxTower = tower;
        local->maxFloor = floor;
    }
    saveProgressCalls.push_back({city, district, tower, floor, firstComplete});
    if (ProgressSaverInterface* saver = ProgressSaverInstance.get())
        saver->SaveProgress(ProgressAuthenticatorInstance.get(), localUserProgress);
}

void FriendTrackerProxy::SaveEndlessProgress(int endlessProgress) {
    const std::shared_ptr<FriendProgressItem> local = GetLocalUser();
    // The larger of the two values is stored: a run of 12 with a profile best of 15 keeps 15,
    // while the log below holds the 12 that was passed in.
    int best = endlessProgress;
    if (const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        best = std::max(best, profile->EndlessHighestLevel());
    local->maxEndless = best;
    endlessSaves.push_back({false, endlessProgress, 0, 0});
    if (ProgressSaverInterface* saver = ProgressSaverInstance.get())
        saver->SaveProgress(ProgressAuthenticatorInstance.get(), localUserProgress);
}

void FriendTrackerProxy::SaveWeeklyEndlessProgress(int maxEndless, int enemiesKilled, int perksUsed) {
    const std::shared_ptr<FriendProgressItem> local = GetLocalUser();
    // Replaces the weekly result without comparing it with the former one, so the caller decides
    // what is worth submitting.
    local->weeklyEndless = maxEndless;
    local->weeklyEndlessEnemiesKilled = enemiesKilled;
    local->weeklyEndlessPerksUsed = perksUsed;
    // Server time, so that the stamp follows the same clock as the weekly reset.
    local->weeklyEndlessSubmitTimestamp = serverNow();
    endlessSaves.push_back({true, maxEndless, enemiesKilled, perksUsed});
    if (ProgressSaverInterface* saver = WeeklyProgressSaverInstance.get())
        saver->SaveProgress(ProgressAuthenticatorInstance.get(), localUserProgress);
}

void FriendTrackerProxy::AddDebugString(std::string text) {
    debugStrings.push_back(std::move(text));
    while (debugStrings.size() > DebugStringLimit) debugStrings.pop_front();
}

// ---- Gifts -----------------------------------------------------------------------------------

bool FriendTrackerProxy::HasFriendBeenGiftedToday(const std::shared_ptr<FriendProgressItem>& record) const {
    const DailyGiftTracker* tracker = GiftTrackerInstance.get();
    if (!record || !tracker) return false;
    // Each leaderboard entry's machine asks this every frame.
    record->WritePlayerIDWithNetwork(giftedQueryId_);
    return tracker->HasFriendBeenGiftedToday(giftedQueryId_);
}

bool FriendTrackerProxy::RequestGiftSend(const std::shared_ptr<FriendProgressItem>& record) {
    DailyGiftTracker* tracker = GiftTrackerInstance.get();
    if (!record || !tracker) return false;
    const std::string friendID = record->PlayerIDWithNetwork();
    // One gift a day for each friend: a second request is turned down before anything is marked or
    // sent.
    if (tracker->HasFriendBeenGiftedToday(friendID)) return false;
    // The stand-in saver cannot carry a friend id, so nothing would be sent.
    auto* sender = dynamic_cast<GiftSendRequestSaverAmazon*>(GiftSendRequestSaverInstance.get());
    if (!sender) return false;
    // Marked before sending, so that if the sender reports failure at once, GiftSendNotMade finds
    // a mark to remove.
    tracker->SendGiftToFriend(friendID);
    // SaveProgress takes no friend id, so the id must be set on the sender first.
    sender->SetCurrentFriendID(friendID);
    sender->SaveProgress(ProgressAuthenticatorInstance.get(), localUserProgress);
    // True means the request was handed over, not that the gift arrived.
    return true;
}

void FriendTrackerProxy::GiftSendNotMade(const std::string& friendID) {
    // Removes the mark, so the same friend can be offered a gift again.
    if (DailyGiftTracker* tracker = GiftTrackerInstance.get()) tracker->UnsendGiftToFriend(friendID);
}

bool FriendTrackerProxy::RequestGiftCollect(int whichGift) {
    // A slot already being claimed, or with nothing waiting, would be granted twice or not at all.
    if (!GiftAvailable(whichGift)) return false;
    // GiftAvailable has already checked that the tracker exists. The slot enters the claiming
    // state before the request goes out, so an immediate answer finds it there.
    GiftTrackerInstance->StartClaimGift(whichGift);
    if (GiftClaimRequestSaverAmazon* claims = GiftClaimRequestSaverInstance.get()) {
        const eng::Ref<FriendTrackerProxy> hub = SelfRef();
        claims->SaveProgress(
            ProgressAuthenticatorInstance.get(), localUserProgress, whichGift,
            [hub](int slot) {
                if (FriendTrackerProxy* self = hub.get()) self->GiftCollectSucceeded(slot);
            },
            [hub](int slot) {
                if (FriendTrackerProxy* self = hub.get()) self->GiftCollectFailed(slot);
            });
    }
    return true;
}

void FriendTrackerProxy::GiftCollectSucceeded(int whichGift) {
    eng::Log::info("Collected gift: " + std::to_string(whichGift), &object());
    // The tracker is updated before the event, so listeners that query the slot see its new state;
    // GiftCollectFailed keeps the same order.
    if (DailyGiftTracker* tracker = GiftTrackerInstance.get()) tracker->FinishClaimGift(whichGift);
    OnGiftClaimSuccess.raise(whichGift);
}

void FriendTrackerProxy::GiftCollectFailed(int whichGift) {
    // The slot becomes collectable again, so the player can retry.
    if (DailyGiftTracker* tracker = GiftTrackerInstance.get()) tracker->MarkGiftEligible(whichGift);
    OnGiftClaimFail.raise(whichGift);
}

void FriendTrackerProxy::RefreshGiftEligibility() {
    DailyGiftTracker* tracker = GiftTrackerInstance.get();
    if (!tracker || !HasLocalUserProgress()) return;
    const FriendProgressItem& local = *localUserProgress->myProgress;
    // Slots count from 0 while the record's fields count from 1: gift1Waiting belongs to slot 0
    // and gift3Waiting to slot 2.
    const bool waiting[3] = {local.gift1Waiting, local.gift2Waiting, local.gift3Waiting};
    for (int i = 0; i < 3; ++i) {
        if (waiting[i])
            tracker->MarkGiftEligible(i);
        else
            tracker->CancelClaimGift(i);
    }
}

void FriendTrackerProxy::SanityCheckGiftList() {
    if (DailyGiftTracker* tracker = GiftTrackerInstance.get()) tracker->SanityCheckGiftedList();
}

bool FriendTrackerProxy::GiftAvailable(int whichGift) const {
    const DailyGiftTracker* tracker = GiftTrackerInstance.get();
    // A missing tracker reads as not available, which RequestGiftCollect relies on before it
    // dereferences the tracker.
    return tracker && tracker->CanGiftBeCollected(whichGift);
}

bool FriendTrackerProxy::GiftClaiming(int whichGift) const {
    const DailyGiftTracker* tracker = GiftTrackerInstance.get();
    return tracker && tracker->IsGiftInClaimingStatus(whichGift);
}

void FriendTrackerProxy::describe(eng::TypeBuilder<FriendTrackerProxy>& b) {
    b.field("ProgressLoader", &FriendTrackerProxy::ProgressLoader)
        .field("FriendLoader", &FriendTrackerProxy::FriendLoader)
        .field("AvatarLoader", &FriendTrackerProxy::AvatarLoader)
        .field("ProgressSaver", &FriendTrackerProxy::ProgressSaver)
        .field("WeeklyProgressSaver", &FriendTrackerProxy::WeeklyProgressSaver)
        .field("GiftSendRequestProgressSaver", &FriendTrackerProxy::GiftSendRequestProgressSaver)
        .field("GiftClaimRequestProgressSaver", &FriendTrackerProxy::GiftClaimRequestProgressSaver)
        .field("ProgressAuthenticator", &FriendTrackerProxy::ProgressAuthenticator)
        .field("CrownsTracker", &FriendTrackerProxy::CrownsTracker)
        .field("GiftTracker", &FriendTrackerProxy::GiftTracker)
        .field("FriendLoaderOffline", &FriendTrackerProxy::FriendLoaderOffline)
        .field("ProgressLoaderOffline", &FriendTrackerProxy::ProgressLoaderOffline)
        .method("RefreshFriendProgress", &FriendTrackerProxy::RefreshFriendProgress);
}

}  // namespace qs
