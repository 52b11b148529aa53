// The player-database client against the test server: the token exchange, the exact requests,
// the status mapping and the mends of addresses, stalls and empty exchange addresses.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_posters.hpp"
#include "social/playerdb/progress_retrievers.hpp"
#include "tests/social/player_db_fixture.hpp"

namespace {

using namespace qs;
using qs::test::PlayerDbFixture;
using qs::test::PlayerDbRouteAnswer;
using qs::test::PlayerDbTestServer;

// A string literal would end at its first zero byte, so bodies made of zero bytes are built by
// length.
std::string ProtocolZeroes(size_t n) { return std::string(n, '\0'); }

class PlayerDbProtocol : public PlayerDbFixture {
protected:
    // Gives the loader its retriever factory by hand, which it needs before LoadProgress can send
    // anything. The timeout is handed to each retriever the factory makes.
    ProgressLoaderAmazon* AddLoader(float timeout = 5) {
        auto* loader = hub->add<ProgressLoaderAmazon>();
        loader->SetFactory(
            std::make_shared<ProgressionRetrieverFromWWWFactory>(server.Url(PlayerDbTestServer::kLoad), timeout));
        return loader;
    }
    // Null both when there are no credentials and when they are of another class, so callers check
    // the pointer before reading fields.
    const ProgressCredentialsAmazon* Credentials() const {
        return dynamic_cast<const ProgressCredentialsAmazon*>(auth->CurrentCredentials());
    }
    // Runs frames until the authenticator calls back. The callback also comes after a failed
    // exchange, so returning says nothing about success and callers look at HasValidCredentials
    // themselves.
    void Exchange() {
        bool ended = false;
        auth->Authenticate(local, [&ended](std::shared_ptr<SocialUserIdentifier>) { ended = true; });
        ASSERT_TRUE(RunUntil([&] { return ended; }));
    }
};

// A token holding the two characters that separate query fields. Sent raw it would be cut at the
// ampersand; it must travel as a%26b%3Dc. It goes through the base constructor because the server
// login is registered there.
struct EscapedTokenFixture : PlayerDbFixture {
    EscapedTokenFixture() : PlayerDbFixture("a&b=c") {}
};

// Both loads begin before any frame runs and while there are no credentials, so the second has to
// join the exchange the first one started. Each answer carries its callback's name and player,
// which would show two swapped results.
TEST_F(EscapedTokenFixture, TwoLoadsInOneFrameMakeOneExchangeAndEachReachesItsOwnCallback) {
    // Server records are keyed by the id on the wire, "fb.42", while the client's item keeps the
    // bare "42".
    server.Player("fb.42").lifetime = {{"MaxTower", "2"}};
    server.Player("fb.7").lifetime = {{"MaxTower", "5"}};
    auto* loader = hub->add<ProgressLoaderAmazon>();
    loader->SetFactory(std::make_shared<ProgressionRetrieverFromWWWFactory>(server.Url(PlayerDbTestServer::kLoad), 5));
    auto first = std::make_shared<FriendProgressItem>("42", "fb", "Ann");
    auto second = std::make_shared<FriendProgressItem>("7", "fb", "Bob");
    std::vector<std::string> answers;
    loader->LoadProgress(auth, local, first, [&](std::shared_ptr<FriendProgressItem> item, bool ok) {
        answers.push_back("first:" + item->playerID + ":" + std::to_string(item->maxTower) + (ok ? ":true" : ":false"));
    });
    loader->LoadProgress(auth, local, second, [&](std::shared_ptr<FriendProgressItem> item, bool ok) {
        answers.push_back("second:" + item->playerID + ":" + std::to_string(item->maxTower) +
                          (ok ? ":true" : ":false"));
    });
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    // The two loads may finish in either order, so the answers are sorted before the comparison.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"first:42:2:true", "second:7:5:true"}));
    // The loader must drop each worker once it has answered, or finished ones would pile up on the
    // hub.
    EXPECT_TRUE(loader->workers.empty());

    const auto exchanges = server.ReceivedOn(PlayerDbTestServer::kExchange);
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].method, "GET");
    EXPECT_EQ(exchanges[0].target, std::string(PlayerDbTestServer::kExchange) +
                                       "?providerName=fb&providerUserId=10000000001&providerToken=a%26b%3Dc");
    const auto loads = server.ReceivedOn(PlayerDbTestServer::kLoad);
    ASSERT_EQ(loads.size(), 2u);
    for (const eng::LoopbackRequest& load : loads) {
        SCOPED_TRACE(load.target);
        // The headers name the logged-in player for both loads. Whose progress is wanted, 42 or 7,
        // is not told here but in the query.
        EXPECT_EQ(load.header("X-Auth-Prov"), "fb");
        EXPECT_EQ(load.header("X-Auth-ID"), "10000000001");
        EXPECT_EQ(load.header("X-Auth-AID"), "A1");
        EXPECT_EQ(load.header("X-Auth-SKey"), "S1");
    }
}

// Each row first obtains good credentials and then replays the exchange with its own answer, so an
// invalid row shows that earlier credentials are dropped and not merely left unreplaced.
TEST_F(PlayerDbProtocol, ExchangeRepliesGiveCredentialsOrNoneAndAFailureDiscardsEarlierOnes) {
    // The expiry spellings in the valid rows all mean this instant: 02:00 at +02:00 is 00:00 UTC,
    // and a time without a zone is read as UTC.
    const eng::DateTime expiry = eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0);
    struct Row {
        const char* name;
        PlayerDbRouteAnswer answer;
        bool valid;
        std::string accessId;
    };
    // Usable credentials need an id, a non-empty secret and an expiry. The 403 row carries a
    // complete body, which shows that the status alone is enough to reject it.
    const Row rows[] = {
        {"valid", {.body = R"({"AccessId":"A1","SecretKey":"S1","ExpiryTimeUtc":"2030-01-01T00:00:00Z"})"}, true, "A1"},
        {"zone",
         {.body = R"({"AccessId":"A1","SecretKey":"S1","ExpiryTimeUtc":"2030-01-01T02:00:00+02:00"})"},
         true,
         "A1"},
        {"no zone",
         {.body = R"({"AccessId":"A1","SecretKey":"S1","ExpiryTimeUtc":"2030-01-01T00:00:00"})"},
         true,
         "A1"},
        {"number id", {.body = R"({"AccessId":5,"SecretKey":"S1","ExpiryTimeUtc":"01/01/2030 00:00:00"})"}, true, "5"},
        {"no expiry", {.body = R"({"AccessId":"A1","SecretKey":"S1"})"}, false, ""},
        {"empty secret",
         {.body = R"({"AccessId":"A1","SecretKey":"","ExpiryTimeUtc":"2030-01-01T00:00:00Z"})"},
         false,
         ""},
        {"null secret",
         {.body = R"({"AccessId":"A1","SecretKey":null,"ExpiryTimeUtc":"2030-01-01T00:00:00Z"})"},
         false,
         ""},
        {"null", {.body = "null"}, false, ""},
        {"empty", {.body = ""}, false, ""},
        {"list", {.body = "[]"}, false, ""},
        {"403",
         {.status = 403, .body = R"({"AccessId":"A1","SecretKey":"S1","ExpiryTimeUtc":"2030-01-01T00:00:00Z"})"},
         false,
         ""},
        {"500", {.status = 500}, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without its scripted answer the server checks the login itself again and issues working
        // credentials. Skipping this would leave the previous row's answer in force.
        server.ClearRoute(PlayerDbTestServer::kExchange);
        Exchange();
        ASSERT_TRUE(auth->HasValidCredentials());
        server.SetRoute(PlayerDbTestServer::kExchange, row.answer);
        Exchange();
        EXPECT_EQ(auth->HasValidCredentials(), row.valid);
        if (!row.valid) {
            // A failure leaves no credentials object at all, which is stricter than one that
            // reports itself invalid.
            EXPECT_EQ(auth->CurrentCredentials(), nullptr);
            continue;
        }
        ASSERT_NE(Credentials(), nullptr);
        // The "number id" row sends the JSON number 5, which must be kept as the text "5".
        EXPECT_EQ(Credentials()->AccessId, row.accessId);
        EXPECT_EQ(Credentials()->SecretKey, "S1");
        EXPECT_EQ(Credentials()->IdProvider, "fb");
        EXPECT_EQ(Credentials()->PlayerId, "10000000001");
        EXPECT_EQ(Credentials()->ExpiryTimeUtc(), expiry);
    }
}

// Steps the simulated clock past the expiry between two loads. The first load uses credentials
// that are still good, and the second must notice that they have run out and fetch new ones before
// it sends anything.
TEST_F(PlayerDbProtocol, ExpiredCredentialsMakeTheNextLoadExchangeFirst) {
    server.SetRoute(PlayerDbTestServer::kExchange,
                    {.body = R"({"AccessId":"A1","SecretKey":"S1","ExpiryTimeUtc":"2026-01-01T12:00:05Z"})"});
    auto* loader = AddLoader();
    int answers = 0;
    // Counts answers whatever their success flag. While the exchange is scripted the server never
    // notes the user as accepted, so the first load is answered 403, which still ends in a
    // callback.
    auto count = [&answers](std::shared_ptr<FriendProgressItem>, bool) { ++answers; };
    loader->LoadProgress(auth, local, local->myProgress, count);
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
    EXPECT_EQ(server.ReceivedOn(PlayerDbTestServer::kExchange).size(), 1u);

    while (sim.wall().utc_now() < eng::DateTime::from_ymdhms(2026, 1, 1, 12, 0, 6)) sim.step(0.25);
    // The loop stops one second beyond the 12:00:05 expiry, so this does not depend on how the
    // exact moment of expiry is treated.
    EXPECT_FALSE(auth->HasValidCredentials());
    server.ClearRoute(PlayerDbTestServer::kExchange);
    loader->LoadProgress(auth, local, local->myProgress, count);
    ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
    const auto received = server.Received();
    // Exchange, load, exchange, load. The total also rules out a repeated request after the first
    // load's 403.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[2].target.substr(0, received[2].target.find('?')), PlayerDbTestServer::kExchange);
    EXPECT_EQ(received[3].target.substr(0, received[3].target.find('?')), PlayerDbTestServer::kLoad);
}

// Sends one request of each kind and compares method, target, body and credential headers byte for
// byte with what the server received.
TEST_F(PlayerDbProtocol, RequestsGoOutExactlyAsTheServiceExpects) {
    // The player is renamed to 42 below, and the server hands out credentials only for a known id
    // and token pair. Both steps must come before Exchange, since the id used there is the one
    // later sent as X-Auth-ID.
    server.AddLogin("42", token_);
    local->myProgress->playerID = "42";
    // The lifetime endless value is left alone on purpose: its default goes out as "-1" in the
    // save body expected below.
    local->myProgress->maxDistrict = 0;
    local->myProgress->maxTower = 2;
    local->myProgress->maxFloor = 4;
    local->myProgress->weeklyEndless = 12;
    local->myProgress->weeklyEndlessEnemiesKilled = 340;
    local->myProgress->weeklyEndlessPerksUsed = 2;
    Exchange();
    ASSERT_TRUE(auth->HasValidCredentials());

    ProgressionRetrieverFromWWWFactory factory(server.Url(PlayerDbTestServer::kLoad), 5);
    // Creating the retriever already issues the request; there is no separate send as with the
    // posters, and its web request can be inspected at once.
    auto retriever = factory.CreateRetriever(auth, local->myProgress,
                                             std::make_shared<AmazonProgressResponseDecoder>(local->myProgress));
    auto* www = dynamic_cast<ProgressionRetrieverFromWWW*>(retriever.get());
    ASSERT_TRUE(www && www->www);
    for (const auto& [name, value] : www->www->request_headers()) EXPECT_NE(name, "Content-Type");

    auto lifetime = std::make_shared<PostProgressToAmazonUsingPostData>(server.Url(PlayerDbTestServer::kSave));
    auto weekly = std::make_shared<PostWeeklyProgressToAmazonUsingPostData>(server.Url(PlayerDbTestServer::kWeekly));
    auto send =
        std::make_shared<PostGiftSendRequestToAmazonUsingURL>(server.Url(PlayerDbTestServer::kGiftSend), "fb.7");
    // Slots count from 0 here and from 1 on the wire, so slot 2 is sent as slotId=3.
    auto claim = std::make_shared<PostGiftClaimRequestToAmazonUsingURL>(server.Url(PlayerDbTestServer::kGiftClaim), 2);
    // All of them go out within one frame together with the load above. The shared pointers keep
    // the posters alive until Settle has seen every request finish.
    for (auto* poster :
         std::initializer_list<PlayerProgressionPoster*>{lifetime.get(), weekly.get(), send.get(), claim.get()})
        poster->SendProgress(auth, local);
    Settle();

    struct Row {
        const char* path;
        std::string target, contentType, body;
    };
    const std::string json = "application/json; charset=utf-8";
    // Requests whose data sits in the query still carry a body of zero bytes: one for the load,
    // ten for the gift calls. The JSON bodies send numbers as strings and in a fixed key order.
    const Row rows[] = {
        {PlayerDbTestServer::kLoad, "?playerId=fb.42", "<absent>", ProtocolZeroes(1)},
        {PlayerDbTestServer::kSave, "", json,
         R"({"PlayerId":"fb.42","MaxDistrict":"0","MaxTower":"2","MaxFloor":"4","MaxEndless":"-1"})"},
        {PlayerDbTestServer::kWeekly, "", json,
         R"({"PlayerId":"fb.42","MaxEndless":"12","EnemiesKilled":"340","PerksUsed":"2"})"},
        {PlayerDbTestServer::kGiftSend, "?targetPlayerId=fb.7", json, ProtocolZeroes(10)},
        {PlayerDbTestServer::kGiftClaim, "?slotId=3", json, ProtocolZeroes(10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const auto got = server.ReceivedOn(row.path);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].target, row.path + row.target);
        EXPECT_EQ(got[0].body, row.body);
        // The load sets no content type of its own; what the client adds on the wire is its own.
        if (row.contentType != "<absent>") {
            EXPECT_EQ(got[0].header("Content-Type"), row.contentType);
        }
        EXPECT_EQ(got[0].header("X-Auth-AID"), "A1");
        EXPECT_EQ(got[0].header("X-Auth-ID"), "42");
    }
    EXPECT_TRUE(sim.logged("Player store URL: " + server.Url(PlayerDbTestServer::kGiftSend) +
                           " Post data: ?targetPlayerId=fb.7"));
    EXPECT_TRUE(
        sim.logged("Player store URL: " + server.Url(PlayerDbTestServer::kGiftClaim) + " Post data: ?slotId=3"));
    // Shows that the save was accepted as well as received: a request answered with 400 or 403
    // would have left no MaxFloor in the record.
    EXPECT_EQ(server.Records().players["fb.42"].lifetime["MaxFloor"], "4");
}

// A bound socket that never listens refuses connections.
struct RefusingPort {
    // Port 0 lets the system pick a free port, and getsockname then reads back which one it was
    // for the url.
    RefusingPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/api/x";
    }
    // Closed only at the end of the test: while the descriptor is open the port stays reserved, so
    // nothing else can start listening on it.
    ~RefusingPort() { close(fd); }
    int fd = -1;
    std::string url;
};

// The JSON posters and the query posters read results differently. Before sending, the first
// report SaveInProgress and the second SaveInvalid; on 403 the first report SaveNotAuthenticated
// and the second plain SaveFailed.
TEST_F(PlayerDbProtocol, StatusesMapPerPosterBaseAndRetriever) {
    RefusingPort refusing;
    struct Row {
        const char* name;
        std::optional<int> status;  // none: the refused connection
        ProgressSaveStatus json, query;
        ProgressRetrieveStatus retrieve;
    };
    using S = ProgressSaveStatus;
    using R = ProgressRetrieveStatus;
    const Row rows[] = {
        {"200", 200, S::SaveSucceeded, S::SaveSucceeded, R::RetrieveSucceeded},
        {"403", 403, S::SaveNotAuthenticated, S::SaveFailed, R::RetrieveNotAuthenticated},
        {"500", 500, S::SaveFailed, S::SaveFailed, R::RetrieveFailed},
        {"refused", std::nullopt, S::SaveFailed, S::SaveFailed, R::RetrieveFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Scripted answers are given before the server looks at credentials, so the null
        // authenticator below does not turn every row into a 403. The refused row sets them too
        // but never reaches the server.
        for (const char* path : {PlayerDbTestServer::kSave, PlayerDbTestServer::kGiftClaim, PlayerDbTestServer::kLoad})
            server.SetRoute(path, {.status = row.status.value_or(200), .body = "{}"});
        // A row without a status sends all three requests to the refusing port, where the
        // connection itself fails and there is no status to map.
        auto address = [&](const char* path) { return row.status ? server.Url(path) : refusing.url; };
        auto jsonPoster = std::make_shared<PostProgressToAmazonUsingPostData>(address(PlayerDbTestServer::kSave));
        auto queryPoster =
            std::make_shared<PostGiftClaimRequestToAmazonUsingURL>(address(PlayerDbTestServer::kGiftClaim), 0);
        EXPECT_EQ(jsonPoster->Update(), S::SaveInProgress) << "nothing sent";
        EXPECT_EQ(queryPoster->Update(), S::SaveInvalid) << "nothing sent";
        jsonPoster->SendProgress(nullptr, local);
        queryPoster->SendProgress(nullptr, local);
        ProgressionRetrieverFromWWWFactory factory(address(PlayerDbTestServer::kLoad), 5);
        auto retriever = factory.CreateRetriever(nullptr, local->myProgress,
                                                 std::make_shared<AmazonProgressResponseDecoder>(local->myProgress));
        // No frame has run since the sends, so nothing can have completed and all three must still
        // be waiting.
        EXPECT_EQ(jsonPoster->Update(), S::SaveInProgress);
        EXPECT_EQ(queryPoster->Update(), S::SaveInProgress);
        EXPECT_EQ(retriever->Update(0), R::RetrieveInProgress);
        Settle();
        EXPECT_EQ(jsonPoster->Update(), row.json);
        EXPECT_EQ(queryPoster->Update(), row.query);
        EXPECT_EQ(retriever->Update(0), row.retrieve);
        // A finished request is forgotten.
        EXPECT_EQ(jsonPoster->Update(), S::SaveInProgress);
        EXPECT_EQ(queryPoster->Update(), S::SaveInvalid);
    }
}

// The address check stops the request before it reaches the web client, yet poster and retriever
// report it through Update like any failed request, so their owners need no extra case.
TEST_F(PlayerDbProtocol, AnHttpAddressOffLoopbackMakesNoRequestAndCountsAsFailed) {
    // The query is there only so that the log check below can show it is left out.
    auto poster = std::make_shared<PostProgressToAmazonUsingPostData>("http://playerdb.example/api/progress/save?k=v");
    poster->SendProgress(nullptr, local);
    ProgressionRetrieverFromWWWFactory factory("http://playerdb.example/api/progress/load", 5);
    auto retriever = factory.CreateRetriever(nullptr, local->myProgress,
                                             std::make_shared<AmazonProgressResponseDecoder>(local->myProgress));
    // A refused address still yields a retriever; the failure is reported by its first Update and
    // not by a null pointer.
    ASSERT_NE(retriever, nullptr);
    EXPECT_EQ(curl.in_flight(), 0u);
    EXPECT_EQ(poster->Update(), ProgressSaveStatus::SaveFailed);
    EXPECT_EQ(retriever->Update(0), ProgressRetrieveStatus::RetrieveFailed);
    size_t warnings = 0;
    for (const eng::LogRecord& line : sim.log()) {
        if (line.text.find("Player database request refused") == std::string::npos) continue;
        ++warnings;
        EXPECT_EQ(line.text.find("playerdb.example"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("k=v"), std::string::npos) << line.text;
    }
    // One warning from the poster and one from the retriever. They hold neither host nor query,
    // but the path stays so that the refused call can be recognised.
    EXPECT_EQ(warnings, 2u);
    EXPECT_TRUE(sim.logged("/api/progress/save"));
}

TEST_F(PlayerDbProtocol, ALoadStalledPastItsDurationIsCancelledAndFails) {
    server.SetRoute(PlayerDbTestServer::kLoad, {.stall = true});
    // The retriever's own limit of 1 s has to end the load here, not the web client's 2 s limit.
    ProgressionRetrieverFromWWWFactory factory(server.Url(PlayerDbTestServer::kLoad), 1);
    auto retriever = factory.CreateRetriever(nullptr, local->myProgress,
                                             std::make_shared<AmazonProgressResponseDecoder>(local->myProgress));
    auto* www = dynamic_cast<ProgressionRetrieverFromWWW*>(retriever.get());
    ASSERT_TRUE(www && www->www);
    ProgressRetrieveStatus status = ProgressRetrieveStatus::RetrieveInProgress;
    // Frames of 1/16 s add up without rounding: 16 make exactly 1.0, and the 17th brings 1.0625,
    // inside the range checked below. The bound of 100 frames ends the test if the limit never
    // takes effect.
    for (int i = 0; i < 100 && status == ProgressRetrieveStatus::RetrieveInProgress; ++i) {
        curl.wait(5);
        sim.step(1.0 / 16);
        status = retriever->Update(1.0f / 16);
    }
    EXPECT_EQ(status, ProgressRetrieveStatus::RetrieveFailed);
    // The request itself must be cancelled as well; otherwise it would stay in flight after its
    // owner had given up on it.
    EXPECT_TRUE(www->www->cancelled());
    EXPECT_GT(www->timeElapsed, 1.0f);
    EXPECT_LT(www->timeElapsed, 1.2f);
}

// With no address there is nothing to wait for, but the callbacks still come from the next update
// and never from inside Authenticate. The second call joins the first, and both are called in the
// same step without credentials.
TEST_F(PlayerDbProtocol, AnEmptyExchangeAddressCallsItsJoinedCallbacksAtTheNextUpdate) {
    auth->BaseAmazonUrl.clear();
    int called = 0;
    auth->Authenticate(local, [&called](std::shared_ptr<SocialUserIdentifier>) { ++called; });
    auth->Authenticate(local, [&called](std::shared_ptr<SocialUserIdentifier>) { ++called; });
    EXPECT_EQ(called, 0);
    sim.step();
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(auth->HasValidCredentials());
    EXPECT_TRUE(server.Received().empty());
}

}  // namespace
