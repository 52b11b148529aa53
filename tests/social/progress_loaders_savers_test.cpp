// The loader, the savers and the claim saver against the test server: own callbacks, the flag,
// credentials cleared on a 403, the poster being polled, and every claim ending in a callback.
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"
#include "tests/social/player_db_fixture.hpp"

namespace {

using namespace qs;
using qs::test::PlayerDbFixture;
using qs::test::PlayerDbTestServer;

// Puts a real loader in the hub and points it at the test server's load route. Tests start work
// through the loader or a saver, then run frames until a flag, an emptied poster or an emptied
// list shows that it has ended. The auth object and the local user come from the base fixture, so
// credentials won by one call are still there for the next call in the same test.
class PlayerDbWorkers : public PlayerDbFixture {
protected:
    PlayerDbWorkers() {
        loader = hub->add<ProgressLoaderAmazon>();
        loader->SetFactory(
            std::make_shared<ProgressionRetrieverFromWWWFactory>(server.Url(PlayerDbTestServer::kLoad), 5));
    }
    // Loads the record and waits for its answer; the flag, or none when no callback came.
    std::optional<bool> Load(const std::shared_ptr<FriendProgressItem>& item, int frames = 300) {
        // The flag has three outcomes: true, false, or empty when no callback came. RunUntil's own
        // result can be ignored because an empty optional compares unequal to both true and false,
        // so a load that never answered still fails the caller's check.
        std::optional<bool> flag;
        loader->LoadProgress(auth, local, item, [&flag](std::shared_ptr<FriendProgressItem>, bool ok) { flag = ok; });
        RunUntil([&] { return flag.has_value(); }, frames);
        return flag;
    }
    // A running total over the whole test, since the server keeps its received requests. Expected
    // values therefore grow, as in 1, 2, 3 in the 403 test, and a value that stays put shows that
    // held credentials were used again.
    size_t Exchanges() { return server.ReceivedOn(PlayerDbTestServer::kExchange).size(); }

    ProgressLoaderAmazon* loader = nullptr;
};

TEST_F(PlayerDbWorkers, TheFlagIsTrueOnlyForAReadReplyAndTheWorkerGoesEitherWay) {
    server.Player("fb.42").lifetime = {{"MaxFloor", "6"}};
    auto friendItem = std::make_shared<FriendProgressItem>("42", "fb", "Ann");
    EXPECT_EQ(Load(friendItem), std::optional<bool>(true));
    EXPECT_EQ(friendItem->maxFloor, 6);
    EXPECT_TRUE(loader->workers.empty());

    // The player's record now says 8 and the 500 reply carries a readable 9. The item must stay at
    // the 6 from the first load, which shows that the status is checked before the body is
    // decoded.
    server.Player("fb.42").lifetime = {{"MaxFloor", "8"}};
    server.SetRoute(PlayerDbTestServer::kLoad, {.status = 500, .body = R"({"LifetimeProgress":{"MaxFloor":"9"}})"});
    EXPECT_EQ(Load(friendItem), std::optional<bool>(false));
    EXPECT_EQ(friendItem->maxFloor, 6);
    EXPECT_TRUE(loader->workers.empty());
}

TEST_F(PlayerDbWorkers, A403OnALoadOrALifetimeSaveClearsTheCredentialsAndTheNextLoadExchanges) {
    auto item = std::make_shared<FriendProgressItem>("42", "fb", "Ann");
    ASSERT_EQ(Load(item), std::optional<bool>(true));
    ASSERT_EQ(Exchanges(), 1u);

    // Only the server forgets the credentials; the client still believes in its own. The next load
    // therefore sends them without a new exchange, gets refused and clears them. The load after
    // that has none and must exchange, which brings the count from 1 to 2.
    server.ExpireCredentials();
    EXPECT_EQ(Load(item), std::optional<bool>(false));
    EXPECT_FALSE(auth->HasValidCredentials());
    EXPECT_EQ(Load(item), std::optional<bool>(true));
    EXPECT_EQ(Exchanges(), 2u);

    auto* saver = hub->add<ProgressSaverAmazon>();
    saver->SetURL(server.Url(PlayerDbTestServer::kSave));
    server.ExpireCredentials();
    saver->SaveProgress(auth, local);
    // This save takes no callback, so its end is seen by the saver letting go of its poster.
    ASSERT_TRUE(RunUntil([&] { return !saver->saver; }));
    EXPECT_FALSE(auth->HasValidCredentials());
    EXPECT_EQ(Load(item), std::optional<bool>(true));
    EXPECT_EQ(Exchanges(), 3u);
}

TEST_F(PlayerDbWorkers, ALoadWhoseExchangeFailsMakesNoWorkerAndNoCallback) {
    server.SetRoute(PlayerDbTestServer::kExchange, {.status = 500});
    bool called = false;
    loader->LoadProgress(auth, local, local->myProgress,
                         [&called](std::shared_ptr<FriendProgressItem>, bool) { called = true; });
    // All three parts are needed: the exchange has reached the server, its answer has come back,
    // and auth has dropped the request. Stopping at the first would check for a callback before
    // the failure had been handled.
    ASSERT_TRUE(RunUntil([&] { return Exchanges() == 1 && curl.in_flight() == 0 && !auth->CurrentlyRunningRequest; }));
    // A few more frames, so that a worker or callback made late by the failed exchange would show
    // up in the checks below.
    sim.steps(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(loader->workers.empty());
    EXPECT_TRUE(server.ReceivedOn(PlayerDbTestServer::kLoad).empty());
}

TEST_F(PlayerDbWorkers, OnlyTheLatestSaveIsPolledAndBothReachTheServer) {
    auto* saver = hub->add<WeeklyProgressSaverAmazon>();
    saver->SetURL(server.Url(PlayerDbTestServer::kWeekly));
    bool ended = false;
    // Credentials have to be in hand before the saves. The poster is read right after SaveProgress
    // returns, with no frame between, so the save must not have to wait for an exchange.
    auth->Authenticate(local, [&ended](std::shared_ptr<SocialUserIdentifier>) { ended = true; });
    ASSERT_TRUE(RunUntil([&] { return ended; }));

    saver->SaveProgress(auth, local);
    // This shared copy keeps the first poster alive after the second save replaces it in the
    // saver, so its request can still be looked at afterwards.
    const std::shared_ptr<PlayerProgressionPoster> first = saver->saver;
    local->myProgress->weeklyEndless = 30;
    saver->SaveProgress(auth, local);
    EXPECT_NE(saver->saver, first);
    ASSERT_TRUE(RunUntil([&] { return !saver->saver; }));
    // The first poster was never asked, so it still holds its finished request.
    ASSERT_TRUE(first->Request());
    EXPECT_TRUE(first->Request()->done());
    ASSERT_EQ(server.ReceivedOn(PlayerDbTestServer::kWeekly).size(), 2u);
    Settle();
    EXPECT_EQ(server.Records().players["fb.10000000001"].weekly["MaxEndless"], "30");
}

TEST_F(PlayerDbWorkers, EveryClaimEndsInItsOwnCallback) {
    auto* claims = hub->add<GiftClaimRequestSaverAmazon>();
    claims->SetURL(server.Url(PlayerDbTestServer::kGiftClaim));
    std::vector<std::string> ends;
    // Both callbacks write to the same list with the slot they were given, so one comparison shows
    // the outcome, the slot, and whether a claim was answered twice or not at all.
    auto claim = [&](int slot) {
        claims->SaveProgress(
            auth, local, slot, [&ends](int s) { ends.push_back("ok" + std::to_string(s)); },
            [&ends](int s) { ends.push_back("failed" + std::to_string(s)); });
    };
    auto settleClaims = [&] { ASSERT_TRUE(RunUntil([&] { return claims->requests.empty(); })); };

    {
        SCOPED_TRACE("three in flight, one already claimed");
        // Slot 1 has no gift waiting, so its claim is refused while 0 and 2 succeed.
        server.Player("fb.10000000001").giftsWaiting = {true, false, true};
        claim(0);  // all three wait for the one exchange the first started
        claim(1);
        claim(2);
        settleClaims();
        // Three claims are in flight together and their replies may come in a different order from
        // run to run; sorting gives a fixed list, with "failed1" ahead of "ok0".
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, (std::vector<std::string>{"failed1", "ok0", "ok2"}));
        EXPECT_EQ(Exchanges(), 1u);
    }
    {
        SCOPED_TRACE("a 403 clears the credentials");
        ends.clear();
        server.SetRoute(PlayerDbTestServer::kGiftClaim, {.status = 403});
        claim(1);
        settleClaims();
        EXPECT_EQ(ends, std::vector<std::string>{"failed1"});
        EXPECT_FALSE(auth->HasValidCredentials());
        server.ClearRoute(PlayerDbTestServer::kGiftClaim);
    }
    {
        SCOPED_TRACE("the exchange fails: the claim made meanwhile waits for it, both fail when it ends");
        ends.clear();
        // Without this the claims could go out on held credentials and never touch the failing
        // exchange.
        auth->ClearCredentials();
        server.SetRoute(PlayerDbTestServer::kExchange, {.status = 500});
        claim(0);
        // One frame lets the first claim start its exchange. The second claim is then made while
        // that request is running, which is the case under test.
        sim.step();
        ASSERT_TRUE(auth->CurrentlyRunningRequest.has_value());
        claim(2);
        settleClaims();
        // Not sorted here: both claims fail from the same ended exchange and are expected in the
        // order they were made.
        EXPECT_EQ(ends, (std::vector<std::string>{"failed0", "failed2"}));
        // One exchange from the first block and the failed one here. The waiting claim must not
        // start a third.
        EXPECT_EQ(Exchanges(), 2u);
    }
}

TEST_F(PlayerDbWorkers, StubsAnswerAsConfigured) {
    auto* stubbed = hub->add<ProgressLoaderAmazon>();
    stubbed->SetFactory(std::make_shared<ProgressionRetrieverStubFactory>(0.5f));
    auto item = std::make_shared<FriendProgressItem>("42", "fb", "Ann");
    item->maxTower = 4;
    std::optional<bool> flag;
    // The stubbed retriever needs no credentials, so a null auth is accepted here.
    stubbed->LoadProgress(nullptr, local, item, [&flag](std::shared_ptr<FriendProgressItem>, bool ok) { flag = ok; });
    // 30 steps of 1/64 s make 0.46875 s, short of the stub's 0.5. Five more make 0.546875 s, past
    // it. 1/64 is exact in binary, so no rounding builds up near the limit.
    sim.steps(30, 1.0 / 64);  // under half a second
    EXPECT_FALSE(flag.has_value());
    sim.steps(5, 1.0 / 64);
    EXPECT_EQ(flag, std::optional<bool>(true));
    // The stub reports success without touching the record: the tower set above stays 4 and the
    // district keeps its unread value of -1.
    EXPECT_EQ(item->maxTower, 4);
    EXPECT_EQ(item->maxDistrict, -1);

    auto* stub = hub->add<ProgressLoaderStub>();
    sim.step();
    std::vector<std::string> answers;
    auto note = [&answers](const char* name) {
        return [&answers, name](std::shared_ptr<FriendProgressItem>, bool ok) {
            answers.push_back(std::string(name) + (ok ? ":true" : ":false"));
        };
    };
    // Two loads with no frame between them. Neither answers inside the call, and the second
    // replaces the first, whose callback is never called; the one answer that comes carries false.
    stub->LoadProgress(auth, local, item, note("first"));
    stub->LoadProgress(auth, local, item, note("second"));
    EXPECT_TRUE(answers.empty());
    sim.steps(3);
    EXPECT_EQ(answers, std::vector<std::string>{"second:false"});
    EXPECT_TRUE(server.Received().empty());
}

}  // namespace
