#pragma once
// The whole-game session's set-up, shared by its test and its benchmark: the player-database
// records and the fake network's account it starts from, and the executable's options for it.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/social/player_db_test_server.hpp"

namespace whole_game_session {

inline constexpr const char* kPlayerWireId = "fb.10000000001";
inline constexpr const char* kPlayerSocialId = "10000000001";
inline constexpr const char* kSocialToken = "tok-whole-game-5Rw";

// The player's own record holds the third daily gift; both installed friends got as far as the
// Lighthouse's first floor, where the map opens.
inline qs::test::PlayerDbRecords StartingRecords() {
    qs::test::PlayerDbRecords records;
    const std::map<std::string, std::string> firstFloor = {{"MaxDistrict", "0"}, {"MaxTower", "0"}, {"MaxFloor", "0"}};
    records.players[kPlayerWireId].lifetime = firstFloor;
    records.players[kPlayerWireId].giftsWaiting = {false, false, true};
    records.players["fb.20000000002"].lifetime = firstFloor;
    records.players["fb.20000000003"].lifetime = firstFloor;
    return records;
}

inline void WriteAccountFile(const std::filesystem::path& file, bool loggedIn) {
    std::ofstream(file) << R"({"account": {"id": "10000000001", "token": ")" << kSocialToken
                        << R"(", "name": "Ann Lee"}, "logged_in": )" << (loggedIn ? "true" : "false") << R"(,
              "friends": [{"id": "20000000002", "name": "Bo Park", "installed": true},
                          {"id": "20000000003", "name": "Cy Moss", "installed": true},
                          {"id": "20000000004", "name": "Di Ross", "installed": false}]})";
}

// The options of a session on `dir` (its "data" folder and its "account.json") playing `script`
// of tests/app/scripts/, at a fixed step of 1/64 s, seed 1, with the analytics log on.
inline std::vector<std::string> SessionOptions(const std::filesystem::path& dir, const std::string& script,
                                               bool strict = true) {
    std::vector<std::string> args = {"--fixed-step", "0.015625", "--seed", "1"};
    if (strict) args.push_back("--strict");
    for (const std::string& more :
         {std::string("--data"), (dir / "data").string(), std::string("--analytics-log"), std::string("--resources"),
          std::string(QS_SOURCE_DIR) + "/tests/app/resources", std::string("--social"), (dir / "account.json").string(),
          std::string("--script"), std::string(QS_SOURCE_DIR) + "/tests/app/scripts/" + script})
        args.push_back(more);
    return args;
}

}  // namespace whole_game_session
