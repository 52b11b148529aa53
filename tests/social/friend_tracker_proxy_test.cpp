// The friends hub over recording loaders and savers: waking, the local user, the loading
// cadence, the list and its queries, weekly periods, saves and logout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_avatar_loaders.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "social/register.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/social/friend_tracker_proxy_recorders.hpp"

namespace {

using namespace ftp_test;
using qs::FriendProgressItem;
using qs::FriendTrackerProxy;

// Each call makes a new object, so two calls with one id give two records that are equal in
// content but not in identity. The duplicate-friend and local-player tests depend on that
// difference.
std::shared_ptr<FriendProgressItem> FtpFriend(const std::string& id) {
    return std::make_shared<FriendProgressItem>(id, "fb", "Friend " + id);
}

// The "connected_friends" values of the user updates the providers received.
std::vector<std::string> FtpConnectedFriends(const qs_analytics_test::AnalyticsSession& analytics) {
    std::vector<std::string> values;
    for (const qs::RecordedAnalyticsCall& call : analytics.record) {
        // Calls are kept in the order they were recorded, so the result also shows how often and
        // in which order the count was sent. Values stay strings, as "2" or "-1".
        if (call.operation != qs::AnalyticsProviderOperation::SubmitUserUpdateEvent) continue;
        for (const auto& [name, value] : call.event.attributes)
            if (name == "connected_friends") values.push_back(value);
    }
    return values;
}

// FtpFriend gives a record no picture, so setting this one is what turns a friend from pending to
// pictured. Its 16 by 16 size also differs from the 1 by 1 image a logged-out local user starts
// with.
eng::Texture2D* FtpPicture() { return eng::make_asset<eng::Texture2D>(16, 16); }

// ---- Waking ---------------------------------------------------------------------------------------

TEST(FriendTrackerProxyWaking, AMissingFactoryGivesItsStandIn) {
    HubRig rig(HubRig::Factories::None);
    FriendTrackerProxy& hub = *rig.hub;
    EXPECT_FALSE(hub.FriendLoaderInstance) << "no friend loader: no friends ever load";
    EXPECT_NE(dynamic_cast<qs::ProgressLoaderStub*>(hub.ProgressLoaderInstance.get()), nullptr);
    // These three savers fall back to the same stub type, so one loop over their addresses covers
    // them. The claim saver is checked apart because its fallback is recognised by an empty
    // address instead.
    for (const eng::Ref<qs::ProgressSaverInterface>* saver :
         {&hub.ProgressSaverInstance, &hub.WeeklyProgressSaverInstance, &hub.GiftSendRequestSaverInstance})
        EXPECT_NE(dynamic_cast<qs::ProgressSaverStub*>(saver->get()), nullptr);
    ASSERT_TRUE(hub.GiftClaimRequestSaverInstance);
    EXPECT_EQ(hub.GiftClaimRequestSaverInstance->playerStoreURL, "") << "a claim saver without address";
    EXPECT_FALSE(hub.ProgressAuthenticatorInstance) << "no stand-in authenticator";
    // The cast proves which loader was chosen and gives access to its default picture; a failed
    // cast yields null, so the assertion has to stop the test before the dereference.
    const auto* avatars = dynamic_cast<qs::FriendAvatarLoaderFacebook*>(hub.AvatarLoaderInstance.get());
    ASSERT_NE(avatars, nullptr) << "the social network's pictures";
    EXPECT_FALSE(avatars->defaultAvatarImage) << "without a default picture";
    ASSERT_TRUE(hub.HasLocalUserProgress());

    // Starting without a friend loader must be harmless. The list stays unloaded rather than
    // loaded and empty, which is the state an empty but completed list would have.
    hub.StartBackgroundLoading();
    rig.sim.steps(3);
    EXPECT_TRUE(hub.friendList.empty());
    EXPECT_FALSE(hub.HasFriendListLoaded());
}

TEST(FriendTrackerProxyWaking, TheFactoriesBuildTheServicesAndTheOfflineFriendsServeOnlyTheDesktopCodes) {
    struct Row {
        eng::PlatformCode code;
        const char* friendLoader;
    };
    // The rows cover both sides of the choice: WindowsPlayer and DesktopDebug take the offline
    // loader, while WindowsEditor stays online although it is a desktop code too.
    for (const Row& row :
         {Row{eng::PlatformCode::LinuxPlayer, "online"}, Row{eng::PlatformCode::Android, "online"},
          Row{eng::PlatformCode::WindowsEditor, "online"}, Row{eng::PlatformCode::WindowsPlayer, "offline"},
          Row{eng::PlatformCode::DesktopDebug, "offline"}}) {
        SCOPED_TRACE(static_cast<int>(row.code));
        HubRig rig(HubRig::Factories::All, row.code);
        FriendTrackerProxy& hub = *rig.hub;
        // The helper returns null when the hub holds no recording loader, so this has to stop the
        // row before madeBy is read.
        ASSERT_NE(rig.friends(), nullptr);
        EXPECT_EQ(rig.friends()->madeBy, row.friendLoader);
        EXPECT_NE(rig.progress(), nullptr);
        EXPECT_NE(rig.avatars(), nullptr);
        EXPECT_NE(rig.avatars()->updated, nullptr) << "the hub hears of pictures";
        EXPECT_EQ(rig.saver(hub.ProgressSaverInstance)->kind, "lifetime");
        EXPECT_EQ(rig.saver(hub.WeeklyProgressSaverInstance)->kind, "weekly");
        EXPECT_EQ(rig.saver(hub.GiftSendRequestSaverInstance)->kind, "gift");
        ASSERT_TRUE(hub.GiftClaimRequestSaverInstance);
        EXPECT_EQ(hub.GiftClaimRequestSaverInstance->playerStoreURL, "https://claims.invalid/claim");
        EXPECT_TRUE(hub.ProgressAuthenticatorInstance);
    }
    // Only the offline factory set: the online one decides whether friends load at all.
    HubRig onlyOffline(HubRig::Factories::OfflineOnly, eng::PlatformCode::WindowsPlayer);
    EXPECT_FALSE(onlyOffline.hub->FriendLoaderInstance);
}

// ---- The local user --------------------------------------------------------------------------------

TEST(FriendTrackerProxyLocalUser, ALoggedOutPlayerIsTheDefaultIdAndALoggedInOneTheirSocialId) {
    // The rig starts logged out, so the first half of the test sees the default identity before
    // LogIn changes anything.
    HubRig rig;
    const std::shared_ptr<FriendProgressItem> out = rig.hub->GetLocalUser();
    EXPECT_EQ(out->playerID, "0000000000");
    EXPECT_EQ(out->idProvider, "fb");
    EXPECT_EQ(out->Name, "");
    ASSERT_TRUE(out->ProfileImage);
    EXPECT_EQ(out->ProfileImage->width(), 1);
    EXPECT_EQ(out->ProfileImage->height(), 1);
    EXPECT_TRUE(rig.hub->IsLocalPlayer(out));
    // IsLocalPlayer compares record objects, not ids: this friend has the same id and the same
    // "fb" provider as the local record, yet is refused.
    EXPECT_FALSE(rig.hub->IsLocalPlayer(FtpFriend("0000000000"))) << "the same id is not the same record";

    rig.LogIn();
    // The record held in out was made before the login, so the identity is built anew here to pick
    // up the social id. PlayerIDWithNetwork joins the provider and the id with a dot.
    const std::shared_ptr<qs::SocialUserIdentifier> in = rig.hub->CreateLocalUser();
    EXPECT_EQ(in->myProgress->playerID, HubRig::kUser);
    EXPECT_EQ(in->myProgress->PlayerIDWithNetwork(), std::string("fb.") + HubRig::kUser);
}

TEST(FriendTrackerProxyLocalUser, TheNameComesFromTheProfileReplyAndAReplyWithoutOneChangesNothing) {
    struct Row {
        const char* reply;
        const char* name;
        // How many times OnFriendLoaded is expected to carry the local record.
        int localLoads;
    };
    // The third row separates a missing name from an unusable one: a numeric name leaves the text
    // empty but still counts as a named reply, so the record is reported once. With no name key at
    // all nothing is reported.
    for (const Row& row : {Row{R"({"name": "Ann Lee", "id": "10000000001"})", "Ann Lee", 1},
                           Row{R"({"id": "10000000001"})", "", 0}, Row{R"({"name": 7})", "", 1}}) {
        SCOPED_TRACE(row.reply);
        HubRig rig;
        rig.LogIn();
        // The reply is scripted before loading starts, so it is already in place when the hub asks
        // for the profile.
        rig.sim.fakes().social.script_graph("/me", {eng::SocialResult{eng::SocialStatus::Ok, "", row.reply, {}}});
        int loaded = 0;
        // Only reports of the local record are counted; the boolean adds 1 for it and 0 for any
        // other record.
        rig.hub->OnFriendLoaded.add(
            [&](std::shared_ptr<FriendProgressItem> r) { loaded += rig.hub->IsLocalPlayer(r); });
        rig.hub->StartBackgroundLoading();
        // The reply is delivered over frames, so a few must run before the name can be read.
        rig.sim.steps(6);
        const std::shared_ptr<FriendProgressItem> local = rig.hub->GetLocalUser();
        EXPECT_EQ(local->Name, row.name);
        EXPECT_EQ(local->playerID, HubRig::kUser);
        EXPECT_EQ(loaded, row.localLoads) << "the named record is reported to the listeners";
        // An empty name alone would also fit a hub that never asked. Looking for the request in
        // the fake's call log rules that out for the rows where the name stays empty.
        bool asked = false;
        for (const eng::FakeSocialSdk::Call& call : rig.sim.fakes().social.calls())
            asked |= call.kind == "graph" && call.detail.find("/me?fields=name") != std::string::npos;
        EXPECT_TRUE(asked);
    }
}

// ---- The loading cadence ---------------------------------------------------------------------------

TEST(FriendTrackerProxyCadence, TheFirstStartLoadsAtOnceAndASecondWithinTenMinutesDoesNot) {
    // Time is counted from the first start: two limits matter, 181 s for the refresh timer and 600
    // s before the friend list may load again.
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 1);
    EXPECT_TRUE(hub.is_invoking("RefreshFriendProgress"));
    EXPECT_TRUE(hub.shouldDetermineCrownWinner);
    // One friend is found and the list completed so that later refreshes have something to load;
    // with an empty list a refresh and no refresh would look the same.
    rig.friends()->found(FtpFriend("1"));
    rig.friends()->complete();
    // Completing the list has already caused loads. Dropping them leaves only what the timer does
    // to be counted.
    rig.progress()->loads.clear();

    rig.Seconds(10);
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 1) << "within 10 minutes";
    // Started once, by the first call: a timer started again would first run at 191 s.
    rig.Seconds(169);
    // 10 + 169 = 179 s since the first start, just short of the timer.
    EXPECT_TRUE(rig.progress()->loads.empty()) << "before 181 s";
    // 179 + 3 = 182 s, past the timer's 181 s but before the 191 s a restarted timer would need.
    // The single load is for the single friend; the local player is not asked for in a refresh.
    rig.Seconds(3);
    EXPECT_EQ(rig.progress()->loads.size(), 1u) << "the refresh at 181 s";

    // Stopping cancels the refresh timer only. The friend loader is not told to stop, so a list
    // that is on its way can still arrive.
    hub.StopBackgroundLoading();
    EXPECT_FALSE(hub.is_invoking("RefreshFriendProgress"));
    EXPECT_EQ(rig.friends()->stops, 0) << "the friend loader goes on";
    rig.progress()->loads.clear();
    // 182 + 430 = 612 s since the first start, which passes the 600 s limit and leaves ample time
    // for a cancelled timer to show itself if it were still running.
    rig.Seconds(430);
    EXPECT_TRUE(rig.progress()->loads.empty()) << "no refresh once stopped";
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 2) << "past 10 minutes";
}

TEST(FriendTrackerProxyCadence, ANewWeeklyPeriodForcesTheListAndTheNextRefresh) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    // The clock is placed before the first start so that the hub's first look at the period sees
    // 30 s left. A new week can only be noticed against such an earlier look.
    rig.SetServerSecondsBeforeReset(30);
    hub.StartBackgroundLoading();
    rig.friends()->found(FtpFriend("1"));
    rig.friends()->complete();
    ASSERT_EQ(rig.friends()->starts, 1);
    rig.progress()->loads.clear();

    // Called directly instead of through the timer, so the three-minute limit is tested on its
    // own. With 30 s still left in the week nothing overrides it.
    hub.RefreshFriendProgress();
    EXPECT_TRUE(rig.progress()->loads.empty()) << "a refresh within 3 minutes of the last load does nothing";
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 1);

    // 40 s passes the 30 s that were left, so the server clock is 10 s into the new week. It is
    // far below ten minutes, so only the boundary can explain the second list load.
    rig.Seconds(40);  // the server clock crosses the boundary
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 2) << "the new week forces the list";
    // The refresh gets its own boundary, set 20 s ahead. The refresh call that follows must come
    // before the wait, or there would be no earlier look to compare with.
    rig.SetServerSecondsBeforeReset(20);
    hub.RefreshFriendProgress();  // the check that sees 20 s left
    rig.Seconds(40);
    // Cleared after the wait so that whatever the earlier refresh loaded is not counted. Only 80 s
    // have passed since the list completed, well inside the three minutes that would otherwise
    // hold the next refresh back.
    rig.progress()->loads.clear();
    hub.RefreshFriendProgress();
    ASSERT_EQ(rig.progress()->loads.size(), 1u) << "the new week forces the refresh";
    EXPECT_EQ(rig.progress()->loads[0].item->playerID, "1");
}

TEST(FriendTrackerProxyCadence, ARefreshLoadsEveryFriendIntoTheRefreshCallbackAndTheLocalValues) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    hub.StartBackgroundLoading();
    for (const char* id : {"1", "2"}) rig.friends()->found(FtpFriend(id));
    rig.friends()->complete();
    // The loads caused by the completed list are dropped, and the listener is added only
    // afterwards, so both records below hold the refresh alone.
    rig.progress()->loads.clear();
    std::vector<std::string> loaded;
    hub.OnFriendLoaded.add([&](std::shared_ptr<FriendProgressItem> r) { loaded.push_back(r->playerID); });
    // One second past the timer's 181 s, so exactly one refresh has run.
    rig.Seconds(182);
    // One load for each friend and none for the local player, whose record is filled from the
    // game's own values and reported without a reply from the database.
    ASSERT_EQ(rig.progress()->loads.size(), 2u);
    EXPECT_EQ(loaded, std::vector<std::string>{"0000000000"}) << "the local record is refreshed from the game";
    // Answering the load of friend "2" by hand shows which callback the refresh passed. That
    // friend has no picture, so the callback used after a completed list would have asked for one;
    // the refresh callback only reports the record.
    rig.avatars()->asked.clear();
    rig.progress()->loads[1].callback(rig.progress()->loads[1].item, true);
    EXPECT_EQ(loaded.back(), "2");
    EXPECT_TRUE(rig.avatars()->asked.empty()) << "a refreshed record asks for no picture";
}

// ---- The friend list --------------------------------------------------------------------------------

TEST(FriendTrackerProxyList, AFriendReportedTwiceIsListedOnceAndTheCompletedListLoadsEveryone) {
    HubRig rig;
    // The session has to exist before the list completes, because the connected-friends update is
    // sent at that moment.
    qs_analytics_test::AnalyticsSession analytics(rig.sim);
    FriendTrackerProxy& hub = *rig.hub;
    std::vector<std::shared_ptr<FriendProgressItem>> reported;
    hub.OnFriendLoaded.add([&](std::shared_ptr<FriendProgressItem> r) { reported.push_back(r); });
    hub.StartBackgroundLoading();
    // first and again share id "7" but are separate objects, which lets the test tell which of
    // them the list kept.
    const auto first = FtpFriend("7"), again = FtpFriend("7"), other = FtpFriend("8");
    rig.friends()->found(first);
    rig.friends()->found(again);
    rig.friends()->found(other);
    ASSERT_EQ(hub.friendList.size(), 2u);
    EXPECT_EQ(hub.friendList[0], first) << "the first record object stays";
    // A duplicate is kept out of the list but not from the listeners: three reports against two
    // entries. A listener must therefore cope with hearing of the same id twice, through different
    // objects.
    EXPECT_EQ(reported, (std::vector<std::shared_ptr<FriendProgressItem>>{first, again, other}));
    EXPECT_TRUE(rig.progress()->loads.empty()) << "no loads before the list completes";
    EXPECT_FALSE(hub.HasFriendListLoaded());

    rig.friends()->complete();
    EXPECT_TRUE(hub.HasFriendListLoaded());
    EXPECT_TRUE(hub.IsRequestingLocalPlayerProgress());
    // The local player comes first, then the friends in list order: 1 + 2 = 3 loads. Other tests
    // answer these loads by index and rely on this order.
    ASSERT_EQ(rig.progress()->loads.size(), 3u);
    EXPECT_EQ(rig.progress()->loads[0].item, hub.GetLocalUser());
    EXPECT_EQ(rig.progress()->loads[1].item, first);
    EXPECT_EQ(rig.progress()->loads[2].item, other);
    EXPECT_EQ(FtpConnectedFriends(analytics), std::vector<std::string>{"2"});

    // A second list within 3 minutes of those loads asks for nothing more.
    rig.friends()->complete();
    // The friends are not loaded again, and neither is the local player: the count stays at three.
    EXPECT_EQ(rig.progress()->loads.size(), 3u);
}

TEST(FriendTrackerProxyList, AnEmptyListReportsMinusOneConnectedFriends) {
    HubRig rig;
    qs_analytics_test::AnalyticsSession analytics(rig.sim);
    // No friend lacks a picture here either, yet the answer is false: an unfinished list never
    // counts as fully pictured. Completing the same empty list turns the answer to true.
    EXPECT_FALSE(rig.hub->DoAllFriendsHaveAvatarImages()) << "before the list completes";
    rig.hub->StartBackgroundLoading();
    rig.friends()->complete();
    EXPECT_TRUE(rig.hub->DoAllFriendsHaveAvatarImages()) << "no friends: every friend has a picture";
    // A completed list of zero friends is sent as "-1", not "0", so readers of this attribute must
    // treat -1 as none.
    EXPECT_EQ(FtpConnectedFriends(analytics), std::vector<std::string>{"-1"});
}

TEST(FriendTrackerProxyList, TheLocalReplySetsTheServerClockAndAFriendsReplyAsksForItsPicture) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    hub.StartBackgroundLoading();
    const auto pictured = FtpFriend("1"), bare = FtpFriend("2");
    // The picture is set before the friend is reported, so this record never needs one; bare is
    // the contrast.
    pictured->ProfileImage = FtpPicture();
    rig.friends()->found(pictured);
    rig.friends()->found(bare);
    rig.friends()->complete();
    // Index 0 is the local player's load, 1 and 2 the friends' loads. The replies below are given
    // through these indexes.
    ASSERT_EQ(rig.progress()->loads.size(), 3u);
    EXPECT_EQ(FriendTrackerProxy::serverNow(), rig.sim.wall().utc_now()) << "the device clock until a reply";

    // Both friends get the same reply, but only the one without a picture is passed on to the
    // avatar loader.
    for (size_t i : {1u, 2u}) rig.progress()->loads[i].callback(rig.progress()->loads[i].item, true);
    EXPECT_EQ(rig.avatars()->asked, std::vector<std::shared_ptr<FriendProgressItem>>{bare});
    EXPECT_EQ(FriendTrackerProxy::serverNow(), rig.sim.wall().utc_now()) << "friends' replies leave the clock";

    // A local reply without a server time leaves the clock too.
    const std::shared_ptr<FriendProgressItem> local = hub.GetLocalUser();
    // A reply ends the request whatever its flag says: false here and true further down both clear
    // the requesting state. If false left it set, the hub would seem to wait for the local player
    // for ever.
    rig.progress()->loads[0].callback(local, false);
    EXPECT_FALSE(hub.IsRequestingLocalPlayerProgress());
    EXPECT_EQ(FriendTrackerProxy::serverDeltaFromNow(), 0.0);

    // The offset is the reply's server time minus the device time. No frame runs between this line
    // and the reply, so it comes out as exactly 90 s.
    local->serverTimestamp = rig.sim.wall().utc_now().add_seconds(90);
    hub.LoadLocalPlayerProgress();
    EXPECT_TRUE(hub.IsRequestingLocalPlayerProgress());
    // The newest load is the one LoadLocalPlayerProgress has just added; the load at index 0 was
    // already answered.
    rig.progress()->loads.back().callback(local, true);
    EXPECT_FALSE(hub.IsRequestingLocalPlayerProgress());
    EXPECT_DOUBLE_EQ(FriendTrackerProxy::serverDeltaFromNow(), 90.0);
    // Frames move the device clock on. The server clock must move with it, 90 s ahead, instead of
    // standing still at the time the reply carried.
    rig.sim.steps(64);
    EXPECT_EQ(FriendTrackerProxy::serverNow(), rig.sim.wall().utc_now().add_seconds(90)) << "the offset stays";
}

TEST(FriendTrackerProxyList, PicturesRaiseTheirEventsAndTheCrownCheckWaitsForTheLast) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    std::vector<std::string> events;
    hub.OnAvatarUpdated.add([&](std::shared_ptr<FriendProgressItem> r) { events.push_back("avatar " + r->playerID); });
    hub.OnAllAvatarsUpdated.add([&] { events.push_back("all"); });
    hub.StartBackgroundLoading();
    const auto a = FtpFriend("1"), b = FtpFriend("2");
    rig.friends()->found(a);
    rig.friends()->found(b);
    rig.friends()->complete();
    // Frames run with both pictures missing to show that the crown check keeps its flag and tries
    // again later, rather than giving up after one look.
    rig.sim.steps(3);
    EXPECT_TRUE(hub.shouldDetermineCrownWinner) << "pictures pending";
    // The picture has to be on the record before the loader reports it, since the records are what
    // tells whether every friend has one. After friend "1" alone no "all" event may come.
    a->ProfileImage = FtpPicture();
    rig.avatars()->updated(a);
    b->ProfileImage = FtpPicture();
    rig.avatars()->updated(b);
    // The closing event comes once, after the last friend's own event, so a listener to it finds
    // every record complete.
    EXPECT_EQ(events, (std::vector<std::string>{"avatar 1", "avatar 2", "all"}));
    // The flag is read after one more frame, in which the check finds no picture missing and is
    // done.
    rig.sim.step();
    EXPECT_FALSE(hub.shouldDetermineCrownWinner) << "every picture is in";
}

TEST(FriendTrackerProxyList, TheCrownCheckAllocatesNothingWhilePicturesArePending) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    hub.StartBackgroundLoading();
    // Twenty friends with ids "100" to "119", none with a picture, give the check a list to walk
    // in each frame.
    for (int i = 0; i < 20; ++i) rig.friends()->found(FtpFriend(std::to_string(100 + i)));
    rig.friends()->complete();
    // Some frames run before counting starts, so that one-time allocations after the list
    // completes do not fall into the measured stretch.
    rig.sim.steps(10);
    ASSERT_EQ(hub.friendList.size(), 20u);
    size_t allocations = 0;
    {
        // The counter lives in a scope of its own and is read before the assertions, whose own
        // allocations would otherwise be able to disturb the count.
        eng::AllocationCounter counter;
        rig.sim.steps(600);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Zero allocations would prove little if the check had ended early; the flag still being set
    // shows it was pending through all 600 frames.
    EXPECT_TRUE(hub.shouldDetermineCrownWinner);
}

// ---- Queries ---------------------------------------------------------------------------------------------

TEST(FriendTrackerProxyQueries, OneFixedListAnswersEveryQuery) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    // The values run from district, tower and floor to the best street, this week's and last
    // week's. In this table -1 stands for no progress.
    auto make = [](const char* id, int d, int t, int f, int endless, int weekly, int lastWeek) {
        auto r = FtpFriend(id);
        r->maxDistrict = d;
        r->maxTower = t;
        r->maxFloor = f;
        r->maxEndless = endless;
        r->weeklyEndless = weekly;
        r->lastWeeklyEndless = lastWeek;
        return r;
    };
    // The list is filled directly, without a loader. Friends b and c share a floor, c and d share
    // their streets, and a has no progress at all, so ties, list order and the -1 case can be told
    // apart.
    hub.friendList = {make("a", -1, -1, -1, -1, -1, -1), make("b", 0, 1, 2, 0, 0, 0), make("c", 0, 1, 2, 5, 3, 4),
                      make("d", 1, 0, 0, 5, 3, -1), make("e", 0, 0, 1, 9, 7, 2)};
    // Ids are single letters, so one string shows both who was found and in which order.
    auto ids = [](const FriendTrackerProxy::RecordList& list) {
        std::string out;
        for (const auto& r : list) out += r->playerID;
        return out;
    };
    // Friend a holds exactly these values and would match a plain comparison; a negative district
    // has to be turned away first.
    EXPECT_EQ(ids(hub.FriendsInFloor(-1, -1, -1)), "") << "no district: none, even without progress";
    EXPECT_EQ(ids(hub.FriendsInFloor(0, 1, 2)), "bc");
    EXPECT_EQ(ids(hub.FriendsInTower(0, 1)), "bc");
    EXPECT_EQ(ids(hub.FriendsInDistrict(0)), "bce");
    EXPECT_EQ(ids(hub.FriendsInDistrict(-1)), "");
    // Friend b's street 0 and a's -1 are both left out, so 0 counts as not having played.
    EXPECT_EQ(ids(hub.FriendsWithEndless()), "cde") << "streets above 0 only";
    EXPECT_EQ(ids(hub.FriendsWithWeeklyEndless()), "cde");
    // Friend d is in the two lists above but has -1 for last week, which shows that this query
    // reads its own field.
    EXPECT_EQ(ids(hub.FriendsWithLastWeeksEndless()), "ce");
    EXPECT_EQ(hub.FriendListCount(), 5);
    EXPECT_EQ(ids(hub.AllFriends()), "abcde");
    // Friends b and a hold 0 and -1, yet neither value is accepted as a street.
    for (int street : {0, -1}) EXPECT_FALSE(hub.AnyFriendsOnStreet(street)) << street;
    // The street is looked up in this week's value: 3 appears only there, for c and d.
    EXPECT_TRUE(hub.AnyFriendsOnStreet(3));
    EXPECT_EQ(hub.GetFriendOnStreet(3)->playerID, "c") << "the first in list order";
    // Friend c has 4 as last week's street, which does not count. A search without a match gives a
    // placeholder record, not null, so callers have to recognise it by its values.
    const std::shared_ptr<FriendProgressItem> none = hub.GetFriendOnStreet(4);
    EXPECT_EQ(none->Name, "invalidName");
    EXPECT_EQ(none->playerID, "invalidID");
    EXPECT_EQ(none->idProvider, "invalidProvider");
    EXPECT_NE(none, hub.GetFriendOnStreet(4)) << "a fresh record each time";
    EXPECT_EQ(ids(hub.friendList), "abcde") << "the queries never reorder the list";

    struct Rank {
        int local, expected;
    };
    // The rank is one plus the number of friends whose street is above 0 and at least the local
    // one. Street 5 meets 9, 5 and 5, giving 4, so a tie goes to the friend. Street 0 also gives
    // 4, because b's 0 is not counted.
    for (const Rank& row : {Rank{10, 1}, Rank{9, 2}, Rank{5, 4}, Rank{0, 4}, Rank{-1, 4}}) {
        hub.GetLocalUser()->maxEndless = row.local;
        EXPECT_EQ(hub.LocalPlayerRank(), row.expected) << "street " << row.local;
    }
    hub.friendList.clear();
    EXPECT_EQ(hub.LocalPlayerRank(), 1) << "no friends";
}

TEST(FriendTrackerProxyQueries, TheWeeklyResetCountsDownToTheNextBoundary) {
    HubRig rig;
    struct Row {
        double beforeReset, expected;
    };
    // A week is 168 × 3600 = 604800 s. Exactly on the boundary the answer is the whole week, not
    // 0, so it never reads as "due now"; the last row lies one second after a boundary, with
    // 604799 s left.
    for (const Row& row : {Row{0, 168 * 3600.0}, Row{1, 1}, Row{3600, 3600}, Row{168 * 3600.0 - 1, 168 * 3600.0 - 1}}) {
        rig.SetServerSecondsBeforeReset(row.beforeReset);
        EXPECT_DOUBLE_EQ(FriendTrackerProxy::GetTimeUntilNextReset(), row.expected) << row.beforeReset;
    }
    EXPECT_EQ(FriendTrackerProxy::DailyGiftEntitlementStartDate(), eng::DateTime::from_ymdhms(2014, 2, 3));
    EXPECT_EQ(FriendTrackerProxy::DailyGiftEntitlementResetPeriod, 24);
}

// ---- Saves and logout --------------------------------------------------------------------------------

TEST(FriendTrackerProxySaves, TheCampaignMaximaMoveForwardOnlyAndAreAlwaysPosted) {
    struct Row {
        int d, t, f;
        const char* posted;
    };
    // The save offers 0/2/4, compared as a whole with district first, then tower, then floor. A
    // stored 0/3/0 wins by its tower although its floor is lower, while 0/1/7 gives way and its
    // floor drops from 7 to 4. A stored 1/0/0 wins by its district.
    for (const Row& row : {Row{0, 3, 0, R"("MaxDistrict":"0","MaxTower":"3","MaxFloor":"0")"},
                           Row{0, 1, 7, R"("MaxDistrict":"0","MaxTower":"2","MaxFloor":"4")"},
                           Row{0, 2, 3, R"("MaxDistrict":"0","MaxTower":"2","MaxFloor":"4")"},
                           Row{-1, -1, -1, R"("MaxDistrict":"0","MaxTower":"2","MaxFloor":"4")"},
                           Row{1, 0, 0, R"("MaxDistrict":"1","MaxTower":"0","MaxFloor":"0")"}}) {
        SCOPED_TRACE(row.posted);
        HubRig rig;
        const std::shared_ptr<FriendProgressItem> local = rig.hub->GetLocalUser();
        local->maxDistrict = row.d;
        local->maxTower = row.t;
        local->maxFloor = row.f;
        rig.hub->SaveProgress(0, 0, 2, 4, true);
        RecordingSaver* saver = rig.saver(rig.hub->ProgressSaverInstance);
        // One body is expected even in the rows where the stored maxima win and nothing moves
        // forward.
        ASSERT_EQ(saver->bodies.size(), 1u);
        // Only this part of the body is searched for, since the rest does not matter here. It
        // still fixes the order of the three fields and that numbers are sent as strings.
        EXPECT_NE(saver->bodies[0].find(row.posted), std::string::npos) << saver->bodies[0];
        EXPECT_EQ(saver->authenticated, std::vector<bool>{true});
    }
}

TEST(FriendTrackerProxySaves, TheWeeklySaveStampsTheServerClockAndAFreshRecordSendsNoData) {
    HubRig rig;
    // The offset is static and handed out by reference, so this shifts the server clock for the
    // whole class and not just for this hub. An hour makes a stamp taken from the device clock
    // easy to tell apart.
    FriendTrackerProxy::serverDeltaFromNow() = 3600;
    rig.hub->SaveWeeklyEndlessProgress(12, 340, 2);
    const std::shared_ptr<FriendProgressItem> local = rig.hub->GetLocalUser();
    EXPECT_EQ(local->weeklyEndlessSubmitTimestamp, rig.sim.wall().utc_now().add_seconds(3600));
    RecordingSaver* weekly = rig.saver(rig.hub->WeeklyProgressSaverInstance);
    ASSERT_EQ(weekly->bodies.size(), 1u);
    // The whole body is compared, so field names, their order and the quoted numbers are all
    // fixed. The weekly street travels as MaxEndless, the same name the lifetime record uses.
    EXPECT_EQ(weekly->bodies[0],
              R"({"PlayerId":"fb.0000000000","MaxEndless":"12","EnemiesKilled":"340","PerksUsed":"2"})");
    // A weekly save must not reach the lifetime saver, where its MaxEndless would be taken for the
    // best street ever.
    EXPECT_TRUE(rig.saver(rig.hub->ProgressSaverInstance)->bodies.empty());

    // An untouched record still writes every field, with -1 in each.
    EXPECT_EQ(FriendProgressItem("5", "fb", "").SerializeToJSON(),
              R"({"PlayerId":"fb.5","MaxDistrict":"-1","MaxTower":"-1","MaxFloor":"-1","MaxEndless":"-1"})");
}

TEST(FriendTrackerProxyLogout, LogoutForgetsTheCredentialsTheFriendsAndTheLocalUser) {
    HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    rig.LogIn();
    hub.StartBackgroundLoading();
    rig.friends()->found(FtpFriend("1"));
    rig.friends()->complete();
    // The old record is kept so that the test can show it is no longer the local one after the
    // logout.
    const std::shared_ptr<FriendProgressItem> before = hub.GetLocalUser();
    RecordingAuthenticator* auth = rig.authenticator();
    ASSERT_NE(auth, nullptr);
    // Logging in and loading leave the credentials alone, so the single clear counted later
    // belongs to the logout.
    ASSERT_EQ(auth->clears, 0);

    // The social network is logged out first and given frames to finish. The hub builds its new
    // local user from the login state, so with the login still in place the record would get the
    // social id again.
    qs::FacebookProxy::StartExplicitLogout({});
    rig.sim.steps(4);
    hub.Logout();
    EXPECT_EQ(auth->clears, 1);
    EXPECT_TRUE(hub.friendList.empty());
    EXPECT_FALSE(hub.HasFriendListLoaded());
    // Holding on to a local record across a logout is not enough: code that kept the old one has
    // to fetch it again.
    EXPECT_FALSE(hub.IsLocalPlayer(before)) << "a new local user";
    EXPECT_EQ(hub.GetLocalUser()->playerID, "0000000000");
    EXPECT_TRUE(hub.is_invoking("RefreshFriendProgress")) << "the timer is left running";
    // No time worth mentioning has passed, far less than ten minutes, so the logout must also have
    // reset the time of the last list load.
    hub.StartBackgroundLoading();
    EXPECT_EQ(rig.friends()->starts, 2) << "the next start loads at once";

    // The second half empties the list without a logout. The friend is put in directly and the
    // list completed, so both the entries and the loaded flag have something to lose.
    hub.friendList.push_back(FtpFriend("2"));
    rig.friends()->complete();
    hub.ClearFriendsList();
    EXPECT_TRUE(hub.friendList.empty());
    EXPECT_FALSE(hub.HasFriendListLoaded());
}

TEST(FriendTrackerProxyDebug, OnlyTheLastHundredDebugLinesAreKept) {
    HubRig rig;
    for (int i = 0; i < 130; ++i) rig.hub->AddDebugString("line " + std::to_string(i));
    ASSERT_EQ(rig.hub->debugStrings.size(), 100u);
    EXPECT_EQ(rig.hub->debugStrings.front(), "line 30");
    EXPECT_EQ(rig.hub->debugStrings.back(), "line 129");
}

}  // namespace
