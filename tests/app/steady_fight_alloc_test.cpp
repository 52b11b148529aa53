// A steady fight with every subsystem running allocates nothing: the booted game with its remaster
// fixes, an analytics session, the player signed in with two friends loaded from the player
// database, and the first floor's eight thugs round an idle player with their turns held off. The
// HUD, camera, score, challenges, analytics collectors, the friends hub and the remaster's passes
// all run each frame. A frame that writes a line, hands an event to analytics, sends or answers a
// web request, or spawns or kills anything does work of its own and is left out of the count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/curl_http.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/eight_thug_floor.hpp"
#include "tests/remaster/remaster_reports.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace steady_fight_alloc_test {

using qs::test::PlayerDbTestServer;

constexpr const char* kSteadyUser = "10000000001";
constexpr const char* kSteadyToken = "tok-steady";
constexpr double kSteadyWarmUpSeconds = 20;
constexpr int kSteadyCountedFrames = 300;

struct SteadyBaseUrl {
    explicit SteadyBaseUrl(const std::string& value) { setenv("QS_PLAYER_DB_BASE_URL", value.c_str(), 1); }
    ~SteadyBaseUrl() { unsetenv("QS_PLAYER_DB_BASE_URL"); }
};

qs::test::PlayerDbRecords SteadyRecords() {
    qs::test::PlayerDbRecords records;
    for (const char* id : {"fb.10000000001", "fb.20000000002", "fb.20000000003"})
        records.players[id].lifetime = {{"MaxDistrict", "0"}, {"MaxTower", "0"}, {"MaxFloor", "0"}};
    return records;
}

eng::FakeSocialAccount SteadyAccount() {
    eng::FakeSocialAccount account;
    account.id = kSteadyUser;
    account.token = kSteadyToken;
    account.name = "Ann Lee";
    account.friends = {{"20000000002", "Bo Park", true}, {"20000000003", "Cy Moss", true}};
    return account;
}

class SteadyFight {
public:
    SteadyFight()
        : server_(SteadyRecords()),
          baseUrl_(server_.Base()),
          floor_(
              {.tapping = false, .holdAttacks = true, .beforeFloor = [this](eng::Sim& sim) { return SignIn(sim); }}) {
        server_.AddLogin(kSteadyUser, kSteadyToken);
        // The real web client in place of the Sim's fake one, for the player database on the
        // loopback.
        pump_.emplace(floor_.sim().engine(), curl_);
    }
    ~SteadyFight() { pump_.reset(); }

    std::string SetUp() { return floor_.SetUp(kSteadyWarmUpSeconds); }

    eight_thug_floor::EightThugFloor& floor() { return floor_; }
    PlayerDbTestServer& server() { return server_; }
    qs_analytics_test::AnalyticsSession& analytics() { return *analytics_; }
    size_t InFlight() const { return curl_.in_flight(); }

private:
    // Signs in through the social network, then has the friends hub load the friend list and every
    // record, as the map's tower does. The loading stays on into the fight, so the hub's refresh
    // timer ticks through every counted frame.
    std::string SignIn(eng::Sim& sim) {
        analytics_.emplace(sim);
        sim.fakes().social.play_account(SteadyAccount());
        qs::FacebookProxy::StartExplicitLogin({});
        if (!RunUntil(sim, [] { return qs::FacebookProxy::IsLoggedIn(); })) return "the sign-in did not finish";
        qs::FriendTrackerProxy* hub = qs::FriendTrackerProxy::Instance();
        if (!hub) return "no friends hub";
        hub->StartBackgroundLoading();
        const auto loaded = [&] {
            if (!hub->HasFriendListLoaded() || hub->FriendListCount() != 2 || curl_.in_flight() != 0) return false;
            for (const auto& record : hub->FriendList())
                if (!record || record->maxFloor < 0) return false;
            return hub->HasLocalUserProgress() && !hub->IsRequestingLocalPlayerProgress();
        };
        if (!RunUntil(sim, loaded)) return "the friends' records did not load";
        return {};
    }

    bool RunUntil(eng::Sim& sim, const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            curl_.wait(10);
            sim.step();
        }
        return done();
    }

    PlayerDbTestServer server_;
    SteadyBaseUrl baseUrl_;
    eng::net::CurlHttp curl_{eng::net::CurlOptions{.timeout_seconds = 2}};
    // Before the floor: the hub's recording provider reports into it until the Sim is gone.
    std::optional<qs_analytics_test::AnalyticsSession> analytics_;
    eight_thug_floor::EightThugFloor floor_;
    std::optional<eng::net::HttpFramePump> pump_;
};

TEST(SteadyFightAllocations, AFightWithEverySubsystemRunningAllocatesNothingFrameByFrame) {
    SteadyFight fight;
    ASSERT_EQ(fight.SetUp(), "");
    eight_thug_floor::EightThugFloor& floor = fight.floor();
    eng::Sim& sim = floor.sim();
    ASSERT_TRUE(qs::FacebookProxy::IsLoggedIn());
    ASSERT_NE(sim.world().find("QuellstarRemaster"), nullptr) << "the remaster booted";
    ASSERT_TRUE(qs::AnalyticsSubmitter::SessionActive()) << "the session is on";
    std::vector<std::string> loaded;
    for (const eng::LoopbackRequest& load : fight.server().ReceivedOn(PlayerDbTestServer::kLoad))
        loaded.push_back(load.target.substr(load.target.find("playerId=") + 9));
    std::sort(loaded.begin(), loaded.end());
    ASSERT_EQ(loaded, (std::vector<std::string>{"fb.10000000001", "fb.20000000002", "fb.20000000003"}));
    ASSERT_TRUE(qs::FriendTrackerProxy::Instance()->IsBackgroundLoading());

    remaster_test::MarkSceneReportsWritten(sim.world());
    std::vector<int> allocatingFrames;
    size_t allocations = 0;
    int counted = 0;
    for (int frame = 0; frame < kSteadyCountedFrames; ++frame) {
        floor.ClearEvents();
        const size_t lines = sim.log().size();
        const size_t events = fight.analytics().record.size();
        const size_t requests = fight.server().Received().size();
        const size_t inFlight = fight.InFlight();
        size_t made = 0;
        {
            eng::AllocationCounter count;
            floor.Frame();
            made = count.count();
        }
        if (floor.Events() != 0 || sim.log().size() != lines || fight.analytics().record.size() != events ||
            fight.server().Received().size() != requests || fight.InFlight() != inFlight)
            continue;
        ++counted;
        if (made == 0) continue;
        allocations += made;
        allocatingFrames.push_back(frame);
    }
    EXPECT_GE(counted, 250) << "too few quiet frames to judge";
    EXPECT_EQ(allocations, 0u) << "allocating frames: " << testing::PrintToString(allocatingFrames);
    EXPECT_EQ(floor.LiveEnemies(), eight_thug_floor::EightThugFloor::kEnemies);
    EXPECT_TRUE(sim.unclaimed_errors().empty()) << testing::PrintToString(sim.unclaimed_errors());
}

}  // namespace steady_fight_alloc_test
