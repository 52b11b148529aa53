// The friends hub built from the player-database factories, against the test server: the local
// record's reply sets the server's clock, and the lifetime save reaches the service.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/content/make_asset.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "tests/social/player_db_fixture.hpp"

namespace {

using qs::FriendTrackerProxy;
using qs::test::PlayerDbTestServer;

// Wires a sleeping hub to the load, save and exchange addresses of the fixture's test server and
// then wakes it, so each test starts with a hub whose requests go to that server.
class FriendTrackerProxyPlayerDb : public qs::test::PlayerDbFixture {
protected:
    FriendTrackerProxyPlayerDb() {
        eng::Object* object = sim.world().create_object("FriendsHub");
        tracker =
            static_cast<FriendTrackerProxy*>(object->add_component_raw(*eng::type_of<FriendTrackerProxy>(), true));
        auto* loader = eng::make_asset<qs::ProgressLoaderAmazonFactory>();
        loader->AmazonWebServerURL = server.Url(PlayerDbTestServer::kLoad);
        loader->AmazonWebServerTimeout = 5;
        tracker->ProgressLoader = loader;
        auto* saver = eng::make_asset<qs::ProgressSaverAmazonFactory>();
        saver->savePostURL = server.Url(PlayerDbTestServer::kSave);
        tracker->ProgressSaver = saver;
        auto* exchange = eng::make_asset<qs::ProgressAuthenticatorAmazonFactory>();
        exchange->AmazonAuthenticatorUrl = server.Url(PlayerDbTestServer::kExchange);
        tracker->ProgressAuthenticator = exchange;
        // Waking comes last, so the hub finds all three factories and their addresses already in
        // place.
        sim.world().awaken(object);
    }

    FriendTrackerProxy* tracker = nullptr;
};

// The device clock starts at 12:00 and the reply says 13:00, so serverNow should run almost an
// hour ahead once the reply is in.
TEST_F(FriendTrackerProxyPlayerDb, TheLocalReplyCarriesTheServersClockIntoServerNow) {
    server.Player("fb.10000000001").utcNow = "2026-01-01T13:00:00Z";
    server.Player("fb.10000000001").lifetime = {{"MaxDistrict", "1"}, {"MaxTower", "0"}, {"MaxFloor", "2"}};
    ASSERT_EQ(tracker->GetLocalUser()->playerID, kUser) << "the logged-in player's record";
    EXPECT_EQ(FriendTrackerProxy::serverNow(), sim.wall().utc_now()) << "the device clock before any reply";

    tracker->LoadLocalPlayerProgress();
    // The load finishes over later frames, so the simulation runs until the hub stops reporting a
    // request under way.
    ASSERT_TRUE(RunUntil([&] { return !tracker->IsRequestingLocalPlayerProgress(); }));
    EXPECT_EQ(tracker->GetLocalUser()->maxTower, 0);
    EXPECT_EQ(tracker->GetLocalUser()->maxFloor, 2);
    // The reply's 13:00 against a device clock a few frames past 12:00.
    const double ahead = FriendTrackerProxy::serverNow().seconds_since(sim.wall().utc_now());
    // The offset is the reply's time less the device time at its arrival. If a quarter of a second
    // had passed since 12:00, it would be 3599.75 seconds. The check comes before any further
    // frame, since the device clock would move on while the offset stays.
    EXPECT_NEAR(ahead, 3600.0 - sim.wall().utc_now().seconds_since(eng::DateTime::from_ymdhms(2026, 1, 1, 12)), 1e-6);
    EXPECT_GT(ahead, 3590.0);
    for (const eng::LoopbackRequest& load : server.ReceivedOn(PlayerDbTestServer::kLoad))
        for (const char* header : {"X-Auth-Prov", "X-Auth-ID", "X-Auth-AID", "X-Auth-SKey"})
            EXPECT_NE(load.header(header), "<absent>") << header;
}

// The record stands at tower 3, floor 0, and the save reports tower 2, floor 4. The tower outranks
// the floor, so the stored pair must stay 3 and 0 rather than mix the two into 3 and 4.
TEST_F(FriendTrackerProxyPlayerDb, TheLifetimeSaveKeepsTheFurthestFloorOnTheService) {
    tracker->GetLocalUser()->maxDistrict = 0;
    tracker->GetLocalUser()->maxTower = 3;
    tracker->GetLocalUser()->maxFloor = 0;
    tracker->SaveProgress(0, 0, 2, 4, false);
    // Arrival of the request is awaited first, and Settle then lets the exchange finish before the
    // server's records are read.
    ASSERT_TRUE(RunUntil([&] { return !server.ReceivedOn(PlayerDbTestServer::kSave).empty(); }));
    Settle();
    const std::map<std::string, std::string> stored = server.Records().players["fb.10000000001"].lifetime;
    EXPECT_EQ(stored.at("MaxTower"), "3");
    EXPECT_EQ(stored.at("MaxFloor"), "0");
}

}  // namespace
