// The friends hub's crowns: its tracker, last week's winner among the friends and the local
// player, the one crown per weekly period with its reset notification, and the read-outs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/social/crowns_hub_rig.hpp"

namespace crowns_hub_test {

using crowns_test::CrownsRig;
using crowns_test::LastWeek;
using qs::FriendProgressItem;
using qs::FriendTrackerProxy;
using Crowns = qs::FriendProgressCrownsTracker::CrownMap;

TEST(CrownsHubWaking, TheTrackerComesFromItsFactoryOrIsAddedAndHoldsTheSavedCrowns) {
    for (const CrownsRig::Tracker how : {CrownsRig::Tracker::Factory, CrownsRig::Tracker::Direct}) {
        SCOPED_TRACE(how == CrownsRig::Tracker::Factory ? "factory" : "direct");
        CrownsRig rig;
        // Stored before Wake, because the tracker reads its keys while it wakes; a text set later
        // goes unseen until Load is called.
        rig.sim->prefs().set_string("PlayerCrownData", R"({"fb.9":3})");
        rig.sim->prefs().set_string("ShouldShowCrown", "True");
        FriendTrackerProxy& hub = rig.Wake(how);
        ASSERT_TRUE(hub.CrownsTrackerInstance);
        EXPECT_EQ(&hub.CrownsTrackerInstance->object(), &hub.object()) << "on the hub's own object";
        EXPECT_EQ(hub.CrownsTrackerInstance->GetCrownCountForPlayer("fb.9"), 3);
        EXPECT_TRUE(hub.ShouldShowCrownPanel());
    }
}

// The friends arrive in list order with last week's results; the local record has its own.
struct DeterminationRow {
    const char* what;
    std::vector<std::shared_ptr<FriendProgressItem>> friends;
    // -1 stands for no result last week. For the local player street 0 is a result, while a friend
    // needs a street above 0.
    int localStreet, localKills, localPerks;
    const char* winner;  // a friend's id, "me", or "" for none
};

TEST(CrownsHubDetermination, LastWeeksBestIsCrownedOnceAndTheReset) {
    // The first two rows fix who may compete. Friends at -1 and 0 give no winner, yet the local
    // player at 0 wins against a friend at 0. As a full tie otherwise goes to the friend, that
    // friend was not a candidate at all. The other rows walk down the comparison: higher street,
    // then more kills, then fewer perks, then list order with the local player last.
    const DeterminationRow rows[] = {
        {"nobody has last week's data", {LastWeek("a", -1), LastWeek("b", 0)}, -1, -1, -1, ""},
        {"the local player alone at street 0", {LastWeek("a", 0)}, 0, 0, 0, "me"},
        {"the best street wins whatever the kills", {LastWeek("a", 9, 500), LastWeek("b", 12, 10, 5)}, 3, 1, 0, "b"},
        {"on one street more kills win", {LastWeek("a", 12, 10), LastWeek("b", 12, 30, 9)}, -1, -1, -1, "b"},
        {"equal street and kills: fewer perks", {LastWeek("a", 10, 50, 3), LastWeek("b", 10, 50, 1)}, -1, -1, -1, "b"},
        {"a full tie: earlier in the list", {LastWeek("a", 10, 50, 2), LastWeek("b", 10, 50, 2)}, -1, -1, -1, "a"},
        {"a full tie with the local player: the friend", {LastWeek("a", 10, 50, 2)}, 10, 50, 2, "a"},
        {"the local player ahead of the friends", {LastWeek("a", 10, 50, 2)}, 11, 0, 9, "me"},
    };
    for (const DeterminationRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A rig for each row starts with empty preferences, no crown given and nothing scheduled,
        // so one row's award cannot block the next one's.
        CrownsRig rig;
        FriendTrackerProxy& hub = rig.Wake();
        // The hub hands out its own record, so these writes are what the determination compares.
        // They come before the step below, in which it runs.
        const std::shared_ptr<FriendProgressItem> me = hub.GetLocalUser();
        me->lastWeeklyEndless = row.localStreet;
        me->lastWeeklyEndlessEnemiesKilled = row.localKills;
        me->lastWeeklyEndlessPerksUsed = row.localPerks;
        rig.ArriveWithPictures(row.friends);
        rig.sim->step();

        // The request is used up even when nobody qualifies.
        EXPECT_FALSE(hub.shouldDetermineCrownWinner);
        const std::string winner = row.winner;
        if (winner.empty()) {
            EXPECT_FALSE(hub.HasCrownWinningFriend());
            EXPECT_TRUE(rig.tracker().playerCrowns.empty());
            EXPECT_FALSE(rig.tracker().ShouldShowCrown());
            EXPECT_TRUE(rig.scheduled().empty());
            EXPECT_EQ(rig.stored("PlayerCrownData"), "<absent>") << "nothing saved";
            continue;
        }
        // An ASSERT, because the lines below read through crownWinningFriend, which is null
        // without a winner.
        ASSERT_TRUE(hub.HasCrownWinningFriend());
        EXPECT_EQ(hub.CrownWinningFriendIsMe(), winner == "me");
        // Crowns are counted under the network and the id joined by a dot: friend "b" of network
        // "fb" is "fb.b".
        const std::string id = winner == "me" ? me->PlayerIDWithNetwork() : "fb." + winner;
        EXPECT_EQ(hub.crownWinningFriend->PlayerIDWithNetwork(), id);
        // The whole map is compared, so a second crown for the winner or a crown for a runner-up
        // would fail too.
        EXPECT_EQ(rig.tracker().playerCrowns, (Crowns{{id, 1}}));
        ASSERT_EQ(rig.scheduled().size(), 1u);
        EXPECT_EQ(rig.scheduled()[0].extra, "weeklyLeaderboardReset");
    }
}

TEST(CrownsHubDetermination, AnAwardSavesTheThreeKeysAndSchedulesTheResetAtItsSecond) {
    CrownsRig rig;
    rig.sim->prefs().set_string("PlayerCrownData", R"({"fb.a":4,"fb.z":1})");
    FriendTrackerProxy& hub = rig.Wake();
    rig.ArriveWithPictures({LastWeek("a", 20)});
    // Read after the friends have arrived, so that saves made while waking or loading are not
    // taken for the award's.
    const int saves = rig.sim->prefs().save_count();
    // The service's clock, an hour ahead of the device's, decides the period and the delay.
    rig.SetServerTime(crowns_test::Boundary().add_seconds(-crowns_test::kBeforeBoundary + 3600));
    // Called directly instead of by the frame check, with no step since the clock was set: a step
    // would move the time on and spoil the exact second expected below.
    hub.DetermineLastWeeksCrown();

    // Friend "a" goes from 4 to 5, and the crown of "fb.z", who is not in this friend list, is
    // kept.
    EXPECT_EQ(rig.stored("PlayerCrownData"), R"({"fb.a":5,"fb.z":1})");
    // The rig starts at 19:54:54 on 31 July, 273906 seconds before the boundary; the hour added by
    // the service's clock makes it 20:54:54.
    EXPECT_EQ(rig.stored("LastCrownAwardedDate"), "07/31/2025 20:54:54");
    EXPECT_EQ(rig.stored("ShouldShowCrown"), "True");
    EXPECT_GT(rig.sim->prefs().save_count(), saves);
    ASSERT_EQ(rig.scheduled().size(), 1u);
    // 273906 - 3600 = 270306 seconds are left on the service's clock. The device's own clock would
    // give an hour more and notify too late.
    EXPECT_EQ(rig.scheduled()[0].seconds, int64_t(crowns_test::kBeforeBoundary) - 3600);
    EXPECT_EQ(rig.scheduled()[0].text, "The weekly leaderboard was reset");
    ASSERT_FALSE(rig.notifications().Calls().empty());
    EXPECT_EQ(rig.notifications().Calls().back().fireTime, float(crowns_test::kBeforeBoundary - 3600));
}

TEST(CrownsHubDetermination, OneCrownAPeriodWhileTheWinnerFollowsTheData) {
    CrownsRig rig;
    FriendTrackerProxy& hub = rig.Wake();
    // The test keeps both records, which the hub shares, so it can change last week's results
    // after they have arrived.
    const auto a = LastWeek("a", 10), b = LastWeek("b", 5);
    rig.ArriveWithPictures({a, b});
    rig.sim->step();
    ASSERT_EQ(hub.crownWinningFriend, a);

    b->lastWeeklyEndless = 15;
    hub.DetermineLastWeeksCrown();
    EXPECT_EQ(hub.crownWinningFriend, b) << "the winner follows last week's data";
    EXPECT_EQ(rig.tracker().playerCrowns, (Crowns{{"fb.a", 1}})) << "but the period's crown is given";
    // The determination that gave no crown scheduled no second notification either.
    EXPECT_EQ(rig.scheduled().size(), 1u);

    // -1 and 0 both fall short of a friend's minimum, so nobody is left to choose from.
    a->lastWeeklyEndless = -1;
    b->lastWeeklyEndless = 0;
    hub.DetermineLastWeeksCrown();
    EXPECT_EQ(hub.crownWinningFriend, b) << "without candidates the winner stays";

    // The next period crowns again.
    b->lastWeeklyEndless = 15;
    rig.SetServerTime(crowns_test::Boundary().add_seconds(60));
    hub.DetermineLastWeeksCrown();
    // One minute past the boundary the stored award belongs to the period before, so "b" gets a
    // first crown and "a" keeps the earlier one.
    EXPECT_EQ(rig.tracker().playerCrowns, (Crowns{{"fb.a", 1}, {"fb.b", 1}}));
    EXPECT_EQ(rig.scheduled().size(), 2u);
    // A full period is 168 hours, or 604800 seconds; a minute of it has gone, which leaves 604740.
    EXPECT_EQ(rig.scheduled()[1].seconds, 168 * 3600 - 60);
}

TEST(CrownsHubDetermination, TheStoredAwardDateDecidesAcrossRuns) {
    struct Row {
        const char* stored;  // nullptr: absent
        bool awards;
    };
    // The rig's clock, 31 July 2025, lies in period 599 counted from the leaderboard epoch. 28
    // July at midnight is the first second of 599 and blocks a crown; one second earlier is period
    // 598 and does not. An absent or unreadable date reads as never awarded.
    const Row rows[] = {
        {nullptr, true},
        {"garbage", true},
        {"07/28/2025 00:00:00", false},  // the Monday that began this period
        {"07/27/2025 23:59:59", true},   // the period before
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "<absent>");
        CrownsRig rig;
        if (row.stored) rig.sim->prefs().set_string("LastCrownAwardedDate", row.stored);
        FriendTrackerProxy& hub = rig.Wake();
        rig.ArriveWithPictures({LastWeek("a", 3)});
        rig.sim->step();
        // The winner is named in each row, also where the crown is withheld; the stored date
        // decides about the award alone.
        EXPECT_EQ(hub.crownWinningFriend ? hub.crownWinningFriend->playerID : "", "a");
        EXPECT_EQ(rig.tracker().GetCrownCountForPlayer("fb.a"), row.awards ? 1 : 0);
        EXPECT_EQ(rig.scheduled().size(), row.awards ? 1u : 0u);
    }
}

TEST(CrownsHubDetermination, TheFrameCheckWaitsForEveryPictureAndRunsOncePerRequest) {
    CrownsRig rig;
    FriendTrackerProxy& hub = rig.Wake();
    auto* loader = dynamic_cast<ftp_test::RecordingFriendLoader*>(hub.FriendLoaderInstance.get());
    ASSERT_NE(loader, nullptr);
    hub.StartBackgroundLoading();
    const auto a = LastWeek("a", 7), b = LastWeek("b", 9);
    // The loader is driven by hand here, because ArriveWithPictures would give both friends their
    // picture at once.
    loader->found(a);
    loader->found(b);
    loader->complete();
    a->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
    rig.sim->steps(10);
    EXPECT_FALSE(hub.HasCrownWinningFriend()) << "b's picture is pending";
    EXPECT_TRUE(rig.tracker().playerCrowns.empty());

    b->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
    rig.sim->step();
    EXPECT_EQ(hub.crownWinningFriend, b);
    EXPECT_FALSE(hub.shouldDetermineCrownWinner);

    // Street 30 would beat b's 9 if the hub looked again, so an unchanged winner shows that it did
    // not.
    a->lastWeeklyEndless = 30;
    rig.sim->steps(10);
    EXPECT_EQ(hub.crownWinningFriend, b) << "no new request, no new determination";
    // A new load raises the request again. The friends already held have their pictures, so the
    // next frame decides without the loader reporting anyone.
    hub.StartBackgroundLoading();
    rig.sim->step();
    EXPECT_EQ(hub.crownWinningFriend, a);
}

TEST(CrownsHubReadOuts, TheWinnersDetailsOrTheirDefaultsAndThePanelFlagSaves) {
    CrownsRig rig;
    rig.sim->prefs().set_string("PlayerCrownData", R"({"fb.a":6})");
    FriendTrackerProxy& hub = rig.Wake();
    // Before any determination there is no winner record, and each read-out has to answer with its
    // default instead of reading through null.
    EXPECT_FALSE(hub.HasCrownWinningFriend());
    EXPECT_FALSE(hub.CrownWinningFriendIsMe());
    EXPECT_EQ(hub.CrownWinningFriendName(), "");
    EXPECT_FALSE(hub.CrownWinningFriendPortrait());
    EXPECT_EQ(hub.CrownWinningFriendRecord(), 0);
    EXPECT_EQ(hub.CrownWinningFriendNumCrowns(), 0);

    const auto a = LastWeek("a", 12);
    a->Name = "Rosa Vance";
    rig.ArriveWithPictures({a});
    // The tracker is already awake, so the date counts only after the Load below. Without it the
    // step would award a seventh crown and raise the panel flag, and both the 6 and the unset flag
    // expected further down would fail.
    rig.sim->prefs().set_string("LastCrownAwardedDate", "07/28/2025 00:00:00");
    hub.CrownsTrackerInstance->Load();  // crowned earlier this period: the read-outs alone
    rig.sim->step();
    EXPECT_EQ(hub.CrownWinningFriendName(), "Rosa Vance");
    EXPECT_EQ(hub.CrownWinningFriendPortrait(), a->ProfileImage);
    // The record shown is the street reached last week.
    EXPECT_EQ(hub.CrownWinningFriendRecord(), 12);
    EXPECT_EQ(hub.CrownWinningFriendNumCrowns(), 6);
    EXPECT_FALSE(hub.ShouldShowCrownPanel());

    const int saves = rig.sim->prefs().save_count();
    hub.SetShouldShowCrownPanel(true);
    EXPECT_TRUE(hub.ShouldShowCrownPanel());
    EXPECT_EQ(rig.stored("ShouldShowCrown"), "True");
    // Setting the flag stores it at once, with exactly one save.
    EXPECT_EQ(rig.sim->prefs().save_count(), saves + 1);
}

}  // namespace crowns_hub_test
