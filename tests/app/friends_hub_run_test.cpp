// The friends hub through the executable: the map's tower starts the background loading, the
// social network's friend list names the installed friends, the player database (a loopback
// server the run is pointed at) answers the local player's and the friends' records, and the tower
// view's carousel shows the friends of the floor it opened on (the script checks the count).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/app_runner.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace {

namespace fs = std::filesystem;
using qs::test::PlayerDbTestServer;

TEST(FriendsHubRun, TheMapsTowerLoadsTheInstalledFriendsOverOneExchangeAndShowsThoseOfItsFloor) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-friends-hub");
    fs::create_directories(dir / "data");
    qs::test::PlayerDbRecords records;
    records.players["fb.10000000001"].lifetime = {{"MaxDistrict", "0"}, {"MaxTower", "0"}, {"MaxFloor", "0"}};
    // Both friends got as far as the Lighthouse's first floor, where the tower view opens.
    records.players["fb.20000000002"].lifetime = {{"MaxDistrict", "0"}, {"MaxTower", "0"}, {"MaxFloor", "0"}};
    records.players["fb.20000000003"].lifetime = {{"MaxDistrict", "0"}, {"MaxTower", "0"}, {"MaxFloor", "0"}};
    PlayerDbTestServer server(records);
    server.AddLogin("10000000001", "tok-friends");
    std::ofstream(dir / "account.json")
        << R"({"account": {"id": "10000000001", "token": "tok-friends", "name": "Ann Lee"}, "logged_in": true,
              "friends": [{"id": "20000000002", "name": "Bo Park", "installed": true},
                          {"id": "20000000003", "name": "Cy Moss", "installed": true},
                          {"id": "20000000004", "name": "Di Ross", "installed": false}]})";
    const std::string command = "QS_PLAYER_DB_BASE_URL='" + server.Base() + "' " + QS_QUELLSTAR_BIN + " --data '" +
                                (dir / "data").string() + "' --fixed-step 0.015625 --seed 1 --strict --resources '" +
                                QS_SOURCE_DIR + "/tests/app/resources' --social '" + (dir / "account.json").string() +
                                "' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/friends_map.qs'";
    const qs_app_test::RunResult run = qs_app_test::run_shell(command);
    fs::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;

    EXPECT_EQ(server.ReceivedOn(PlayerDbTestServer::kExchange).size(), 1u) << run.output;
    std::vector<std::string> loaded;
    for (const eng::LoopbackRequest& load : server.ReceivedOn(PlayerDbTestServer::kLoad)) {
        const size_t at = load.target.find("playerId=");
        loaded.push_back(at == std::string::npos ? load.target : load.target.substr(at + 9));
        SCOPED_TRACE(load.target);
        EXPECT_EQ(load.header("X-Auth-Prov"), "fb");
        EXPECT_EQ(load.header("X-Auth-ID"), "10000000001");
        EXPECT_EQ(load.header("X-Auth-AID"), PlayerDbTestServer::kAccessId);
        EXPECT_EQ(load.header("X-Auth-SKey"), PlayerDbTestServer::kSecretKey);
    }
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"fb.10000000001", "fb.20000000002", "fb.20000000003"}))
        << "never the friend without the game";
    EXPECT_EQ(run.output.find("tok-friends"), std::string::npos) << "the token stays out of the log";
}

}  // namespace
