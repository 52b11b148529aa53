// The friends hub's gift operations: the tracker it builds, sends against the player database
// (one a day to each friend, a send that never went out taken back), the claim guards, and the
// local record's gift flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/friends/gift_collect_button.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "tests/social/friend_tracker_proxy_recorders.hpp"
#include "tests/social/player_db_fixture.hpp"

namespace gift_hub_test {

using qs::DailyGiftTracker;
using qs::FriendProgressItem;
using qs::FriendTrackerProxy;
using qs::GiftClaimStatus;
using qs::test::PlayerDbTestServer;

// Drives the hub's gift calls in two settings: a rig that answers no request, and a loopback
// player database. A send marks the friend in the tracker at once and saves the tracker's text
// under GiftTrackerData; the saver then exchanges credentials and posts, and a failure before the
// post goes out removes the mark again. A claim moves a slot from Unclaimed to Claiming, and a
// failed answer moves it back. Results of a send arrive over later frames, so the online tests
// call SettleSend before they check them.
TEST(GiftHubWaking, TheTrackerIsAddedDirectlyOrByItsFactoryAndLoadsAsItIsAdded) {
    for (bool withFactory : {false, true}) {
        SCOPED_TRACE(withFactory ? "factory" : "no factory");
        ftp_test::RegisterRecorders();
        eng::Sim sim;
        // The text has to be stored before the hub awakens, since the tracker reads it as it is
        // added. Slots count from 0 here while the hub's getters count from 1: slot 1 with status
        // 1 (Unclaimed) is what makes Gift2Available true below.
        sim.prefs().set_string("GiftTrackerData", "Version|1|GiftStatus|1|1|LastGiftSentTime|01/01/2026 08:00:00");
        eng::Object* object = sim.world().create_object("FriendsHub");
        auto* hub =
            static_cast<FriendTrackerProxy*>(object->add_component_raw(*eng::type_of<FriendTrackerProxy>(), true));
        // Set between adding the component and awakening the object, because the hub builds its
        // tracker as it awakens. With no factory the hub must still end up with a tracker.
        if (withFactory) hub->GiftTracker = eng::make_asset<qs::DailyGiftTrackerFactory>();
        sim.world().awaken(object);
        ASSERT_TRUE(hub->GiftTrackerInstance);
        EXPECT_EQ(&hub->GiftTrackerInstance->object(), object) << "on the hub's own object";
        EXPECT_TRUE(hub->Gift2Available()) << "read when added";
        EXPECT_FALSE(hub->Gift1Available() || hub->Gift3Available() || hub->Gift2Claiming());
    }
}

TEST(GiftHubSends, WithTheStandInSaverASendIsRefusedAndNothingIsRecorded) {
    ftp_test::HubRig rig(ftp_test::HubRig::Factories::None);
    const auto friendRecord = std::make_shared<FriendProgressItem>("42", "fb", "Bo Park");
    EXPECT_FALSE(rig.hub->RequestGiftSend(friendRecord));
    // The send is refused before any mark is made, so there is nothing to take back.
    EXPECT_FALSE(rig.hub->HasFriendBeenGiftedToday(friendRecord));
    // Looks for the token rather than an id, so a mark left for whichever friend would show up.
    EXPECT_EQ(rig.sim.prefs().get_string("GiftTrackerData").find("GiftedFriend"), std::string::npos);
}

TEST(GiftHubClaims, OnlyAClaimableSlotIsClaimedAndTheLocalRecordResetsEverySlot) {
    ftp_test::HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    DailyGiftTracker& tracker = *hub.GiftTrackerInstance;
    const std::shared_ptr<FriendProgressItem> local = hub.GetLocalUser();

    // gift1Waiting and gift3Waiting feed slots 0 and 2. Slot 1 stays Unavailable, which gives the
    // refused claim below its case.
    local->gift1Waiting = true;
    local->gift3Waiting = true;
    hub.OnFriendProgressLoaded(local, true);
    EXPECT_TRUE(hub.Gift1Available());
    EXPECT_FALSE(hub.Gift2Available());
    EXPECT_TRUE(hub.Gift3Available());

    // -1 and 3 are the nearest values on either side of the valid range 0 to 2.
    for (int outside : {-1, 3}) EXPECT_FALSE(hub.RequestGiftCollect(outside)) << outside;
    EXPECT_FALSE(hub.RequestGiftCollect(1)) << "nothing waits in slot 1";
    ASSERT_TRUE(hub.RequestGiftCollect(0));
    EXPECT_TRUE(hub.Gift1Claiming());
    EXPECT_FALSE(hub.RequestGiftCollect(0)) << "a slot being claimed is not claimed twice";
    // One request for five calls: the two indexes out of range, the empty slot and the repeated
    // claim queued nothing.
    EXPECT_EQ(hub.GiftClaimRequestSaverInstance->requests.size(), 1u);

    // A friend's record leaves the slots alone; the local one resets them, the one being claimed
    // included.
    const auto friendRecord = std::make_shared<FriendProgressItem>("42", "fb", "Bo Park");
    // Were a friend's flags copied to the slots, this one would turn Gift2Available true and the
    // absent gift1Waiting would end the claim on slot 0.
    friendRecord->gift2Waiting = true;
    hub.OnFriendProgressLoaded(friendRecord, true);
    EXPECT_TRUE(hub.Gift1Claiming());
    EXPECT_FALSE(hub.Gift2Available());
    // gift3Waiting is still true from the first load, so the flags now read no, yes, yes. The
    // slots must become 0, 1, 1, and slot 0 loses its Claiming status.
    local->gift1Waiting = false;
    local->gift2Waiting = true;
    hub.OnFriendProgressLoaded(local, true);
    EXPECT_EQ(tracker.Status(0), GiftClaimStatus::Unavailable);
    EXPECT_EQ(tracker.Status(1), GiftClaimStatus::Unclaimed);
    EXPECT_EQ(tracker.Status(2), GiftClaimStatus::Unclaimed);
    // Only the beginning is compared, as the last-sent time follows the three slots.
    EXPECT_TRUE(rig.sim.prefs()
                    .get_string("GiftTrackerData")
                    .starts_with("Version|1|GiftStatus|0|0|GiftStatus|1|1|GiftStatus|2|1|"))
        << "saved";
}

TEST(GiftHubClaims, TheCollectButtonClaimsOnceItsDelayHasPassedAfterTheClick) {
    ftp_test::HubRig rig;
    FriendTrackerProxy& hub = *rig.hub;
    hub.GetLocalUser()->gift3Waiting = true;
    hub.OnFriendProgressLoaded(hub.GetLocalUser(), true);
    eng::Object* object = rig.sim.world().create_object("Button_ClaimGift3");
    auto* button = object->add<qs::GiftCollectButton>();
    // The index counts from 0, so 2 is the slot behind the Gift3 getters.
    button->giftIndex = 2;
    button->delay.time = 0.3f;
    // Runs frames with no click, so a button that started its delay by itself would be on its way
    // to claiming early.
    rig.sim.steps(4);
    EXPECT_TRUE(hub.Gift3Available()) << "nothing before a click";

    rig.sim.world().send_message(object, "OnClick");
    // A step is 1/64 s: 16 steps make 0.25 s, short of the 0.3 s delay, and 4 more make 0.3125 s,
    // just past it.
    rig.sim.steps(16);  // 0.25 s
    EXPECT_TRUE(hub.Gift3Available()) << "not before the delay";
    EXPECT_TRUE(hub.GiftClaimRequestSaverInstance->requests.empty());
    rig.sim.steps(4);  // 0.3125 s
    EXPECT_TRUE(hub.Gift3Claiming());
    // Asserted rather than expected because the next line reads the first element.
    ASSERT_EQ(hub.GiftClaimRequestSaverInstance->requests.size(), 1u);
    EXPECT_EQ(hub.GiftClaimRequestSaverInstance->requests[0].slotId, 2);
    // Nothing answers the rig's claim address: the claim fails and the slot is claimable again,
    // and the button, reset, does not claim a second time.
    rig.sim.steps(64);
    EXPECT_TRUE(hub.Gift3Available());
    EXPECT_TRUE(hub.GiftClaimRequestSaverInstance->requests.empty());
}

// ---- Sends against the player database ------------------------------------------------------

class GiftHubSendsOnline : public qs::test::PlayerDbFixture {
protected:
    // Adds the hub by hand so that both factories are in place before it awakens and builds its
    // savers. The addresses come from the fixture's server, so sends and exchanges reach the
    // loopback.
    GiftHubSendsOnline() {
        eng::Object* object = sim.world().create_object("FriendsHub");
        tracker =
            static_cast<FriendTrackerProxy*>(object->add_component_raw(*eng::type_of<FriendTrackerProxy>(), true));
        auto* sends = eng::make_asset<qs::GiftSendRequestSaverAmazonFactory>();
        sends->savePostURL = server.Url(PlayerDbTestServer::kGiftSend);
        tracker->GiftSendRequestProgressSaver = sends;
        auto* exchange = eng::make_asset<qs::ProgressAuthenticatorAmazonFactory>();
        exchange->AmazonAuthenticatorUrl = server.Url(PlayerDbTestServer::kExchange);
        tracker->ProgressAuthenticator = exchange;
        sim.world().awaken(object);
    }

    // Gives the query part of each send received since the test began. The list grows through a
    // test, so a caller that wants one step's sends compares sizes before and after.
    std::vector<std::string> SendsSeen() {
        std::vector<std::string> seen;
        for (const eng::LoopbackRequest& r : server.ReceivedOn(PlayerDbTestServer::kGiftSend))
            seen.push_back(r.target.substr(r.target.find('?')));
        return seen;
    }
    // Frames until the gift-send saver has seen its poster end.
    void SettleSend() {
        // The cast needs the saver built by the Amazon factory. A failed ASSERT leaves only this
        // helper, and the calling test runs on.
        auto* sender = dynamic_cast<qs::GiftSendRequestSaverAmazon*>(tracker->GiftSendRequestSaverInstance.get());
        ASSERT_NE(sender, nullptr);
        ASSERT_TRUE(RunUntil([&] { return sender->sends.empty(); }));
    }
    // Counts over the whole log of the test, not since the last call. A text that should be
    // counted for one step must therefore be unique to that step, such as a friend's id.
    size_t WarningsNaming(const std::string& text) {
        size_t n = 0;
        for (const eng::LogRecord& line : sim.log())
            if (line.level == eng::LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Holds the hub's proxy, not the DailyGiftTracker it owns.
    FriendTrackerProxy* tracker = nullptr;
    std::shared_ptr<FriendProgressItem> bo = std::make_shared<FriendProgressItem>("42", "fb", "Bo Park");
};

TEST_F(GiftHubSendsOnline, OneGiftADayToEachFriendOnTheServersDay) {
    EXPECT_TRUE(tracker->RequestGiftSend(bo));
    // Refused while the first send is still in flight: the mark is made when the request starts,
    // not when the answer comes.
    EXPECT_FALSE(tracker->RequestGiftSend(bo)) << "the same server day";
    SettleSend();
    EXPECT_EQ(SendsSeen(), std::vector<std::string>{"?targetPlayerId=fb.42"});

    // Past 00:00 UTC on the server's clock the friend counts as gifted until a day check.
    FriendTrackerProxy::serverDeltaFromNow() =
        eng::DateTime::from_ymdhms(2026, 1, 2, 0, 0, 5).seconds_since(sim.wall().utc_now());
    // The hub's clock offset and the service's clock for this player are moved to the same
    // instant, five seconds into 2 January, so both sides agree that a new day has begun.
    server.Player("fb.10000000001").utcNow = "2026-01-02T00:00:05Z";
    EXPECT_FALSE(tracker->RequestGiftSend(bo));
    tracker->SanityCheckGiftList();
    EXPECT_TRUE(tracker->RequestGiftSend(bo));
    SettleSend();
    EXPECT_EQ(SendsSeen(), (std::vector<std::string>{"?targetPlayerId=fb.42", "?targetPlayerId=fb.42"}));
    EXPECT_EQ(server.Records().players["fb.10000000001"].giftsSentToday,
              (std::vector<std::string>{"fb.42@2026-01-01", "fb.42@2026-01-02"}));
    EXPECT_EQ(WarningsNaming("fb.42"), 0u);
    // The seconds are left out of the match, so only the day, hour and minute of the second send
    // are pinned.
    EXPECT_NE(sim.prefs().get_string("GiftTrackerData").find("|GiftedFriend|fb.42|LastGiftSentTime|01/02/2026 00:00:"),
              std::string::npos);
}

TEST_F(GiftHubSendsOnline, SendsToSeveralFriendsInARowAllGoOut) {
    const auto cy = std::make_shared<FriendProgressItem>("43", "fb", "Cy Moss");
    const auto di = std::make_shared<FriendProgressItem>("44", "fb", "Di Ross");
    // The first two before the exchange has answered, the third as the first ones are in flight.
    ASSERT_TRUE(tracker->RequestGiftSend(bo));
    ASSERT_TRUE(tracker->RequestGiftSend(cy));
    // Waits for a send to reach the server, which proves that the exchange has been answered
    // before the third request is made.
    ASSERT_TRUE(RunUntil([&] { return !SendsSeen().empty(); }));
    ASSERT_TRUE(tracker->RequestGiftSend(di));
    SettleSend();
    std::vector<std::string> seen = SendsSeen();
    // Sorted because the order of arrival is not part of what is checked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"?targetPlayerId=fb.42", "?targetPlayerId=fb.43", "?targetPlayerId=fb.44"}));
    for (const auto& record : {bo, cy, di}) EXPECT_TRUE(tracker->HasFriendBeenGiftedToday(record)) << record->playerID;
    EXPECT_EQ(WarningsNaming("Gift send"), 0u);
}

TEST_F(GiftHubSendsOnline, ASendThatNeverWentOutIsTakenBackAndAnAnsweredErrorKeepsTheMark) {
    struct Row {
        const char* what;
        // Differs in each row, so that a mark or a warning left by one row cannot count for the
        // next.
        const char* friendId;
        const char* route;  // answered with `status`; null: the saver's address is refused
        int status;
        bool stillGifted;
        size_t warnings;
        // Sends that reached the server during the first attempt.
        size_t sendsSeen;
    };
    // What decides is whether the send reached the service, not whether it succeeded. In the last
    // two rows it was received, so even a 500 keeps the friend marked and logs one warning; in the
    // first two it never left, so the mark goes without a warning.
    const Row rows[] = {
        {"the exchange failed: nothing was sent", "7001", PlayerDbTestServer::kExchange, 500, false, 0, 0},
        {"the address was refused: nothing was sent", "7002", nullptr, 0, false, 0, 0},
        {"the service refused the send", "7003", PlayerDbTestServer::kGiftSend, 500, true, 1, 1},
        {"the service says it was sent already", "7004", PlayerDbTestServer::kGiftSend, 409, true, 1, 1},
    };
    auto* sender = dynamic_cast<qs::GiftSendRequestSaverAmazon*>(tracker->GiftSendRequestSaverInstance.get());
    ASSERT_NE(sender, nullptr);
    // Kept so that the row with the refused address can put the working one back.
    const std::string address = sender->playerStoreURL;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto record = std::make_shared<FriendProgressItem>(row.friendId, "fb", "X");
        const std::string id = record->PlayerIDWithNetwork();
        const size_t sendsBefore = SendsSeen().size();
        if (row.route)
            server.SetRoute(row.route, {.status = row.status});
        else
            sender->SetURL("http://playerdb.example/api/gifts/send");
        // True only means that the request started; all four rows get it, including those whose
        // send never leaves.
        ASSERT_TRUE(tracker->RequestGiftSend(record));
        EXPECT_TRUE(tracker->HasFriendBeenGiftedToday(record)) << "marked as the request starts";
        SettleSend();
        // The route or address is restored before the retry below, which has to succeed.
        if (row.route)
            server.ClearRoute(row.route);
        else
            sender->SetURL(address);
        EXPECT_EQ(tracker->HasFriendBeenGiftedToday(record), row.stillGifted);
        EXPECT_EQ(sim.prefs().get_string("GiftTrackerData").find(id) != std::string::npos, row.stillGifted) << "saved";
        EXPECT_EQ(WarningsNaming(id), row.warnings);
        EXPECT_EQ(SendsSeen().size() - sendsBefore, row.sendsSeen);
        if (!row.stillGifted) {
            EXPECT_TRUE(tracker->RequestGiftSend(record)) << "the player may try again today";
            SettleSend();
            // Still counted from before the first attempt. That one sent nothing, so the retry
            // accounts for the single send.
            EXPECT_EQ(SendsSeen().size() - sendsBefore, 1u);
        }
    }
}

}  // namespace gift_hub_test
