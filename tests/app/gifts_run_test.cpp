// A daily gift through the executable: the player database (a loopback server the run is pointed
// at) holds the third gift for the logged-in player, the friends screen's gift panel claims it,
// and a later run finds the slot empty and the coins granted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "profile/customisation_player.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace {

namespace fs = std::filesystem;
using qs::test::PlayerDbTestServer;

// Runs one script against the given server and folder. Calling it twice with the same arguments
// lets the second run start from what the first one saved and claimed. The paths are single-quoted
// for the shell, so a space in them is harmless but a single quote would end the argument early.
qs_app_test::RunResult GiftsRun(const PlayerDbTestServer& server, const fs::path& dir, const char* script) {
    return qs_app_test::run_shell("QS_PLAYER_DB_BASE_URL='" + server.Base() + "' " + QS_QUELLSTAR_BIN + " --data '" +
                                  (dir / "data").string() + "' --fixed-step 0.015625 --seed 1 --strict --resources '" +
                                  QS_SOURCE_DIR + "/tests/app/resources' --social '" + (dir / "account.json").string() +
                                  "' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/" + script + "'");
}

// Gives -1 when the stored text yields no player, which cannot be mistaken for a profile with no
// coins.
int StoredCoins(const fs::path& data) {
    qs_app_test::StoredProfile stored(qs_app_test::StoredText(data, "CustomisationState"));
    return stored.player() ? stored.player()->GetCurrentCoins() : -1;
}

TEST(GiftsRun, TheFriendsScreenClaimsTheThirdGiftAndALaterRunFindsItGranted) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-gifts");
    {
        qs_app_test::DataSeed seed;
        seed.SetMoney(1000, 10);
        ASSERT_TRUE(seed.WriteTo(dir / "data"));
    }
    qs::test::PlayerDbRecords records;
    // The list counts from 0 and the request from 1, so the third entry, index 2, is claimed as
    // slotId=3.
    records.players["fb.10000000001"].giftsWaiting = {false, false, true};
    PlayerDbTestServer server(records);
    server.AddLogin("10000000001", "tok-gifts");
    // The stream is a temporary, closed at the end of this statement, so the account is fully on
    // disk before the executable opens it.
    std::ofstream(dir / "account.json")
        << R"({"account": {"id": "10000000001", "token": "tok-gifts", "name": "Ann Lee"}, "logged_in": true,
              "friends": []})";

    const qs_app_test::RunResult first = GiftsRun(server, dir, "friends_gifts.qs");
    // Read between the runs, because the second run uses the same folder and may write this entry
    // again.
    const std::string afterFirst = qs_app_test::StoredText(dir / "data", "GiftTrackerData");
    const qs_app_test::RunResult again = GiftsRun(server, dir, "friends_gifts_again.qs");
    const std::string afterAgain = qs_app_test::StoredText(dir / "data", "GiftTrackerData");
    const int coins = StoredCoins(dir / "data");
    const std::string history = qs_app_test::StoredText(dir / "data", "FacebookHistory");
    // Everything needed from the folder has been copied out by now, and removing it ahead of the
    // assertions cleans up even when a run failed.
    fs::remove_all(dir);

    // Each request's target is gathered so that a failed first run shows how far its talk with the
    // server got.
    std::string seen;
    for (const eng::LoopbackRequest& r : server.Received()) seen += r.target + "\n";
    ASSERT_EQ(first.code, 0) << first.output << seen;
    std::vector<std::string> claims;
    for (const eng::LoopbackRequest& r : server.ReceivedOn(PlayerDbTestServer::kGiftClaim))
        claims.push_back(r.target.substr(r.target.find('?')));
    // The server's list covers both runs, so this one entry also proves that the later run did not
    // claim again.
    EXPECT_EQ(claims, std::vector<std::string>{"?slotId=3"});
    EXPECT_FALSE(server.Records().players["fb.10000000001"].giftsWaiting[2]) << "the service gave it up";
    // Just the opening is compared: three entries, numbered 0 to 2, each followed by 0. Whatever
    // comes after them is free to differ.
    EXPECT_TRUE(afterFirst.starts_with("Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|")) << afterFirst;

    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_TRUE(afterAgain.starts_with("Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|")) << afterAgain;
    // The seeded 1000 plus 500 for the gift. The coins are read after the second run, so a gift
    // granted twice would show here as 2000.
    EXPECT_EQ(coins, 1500);
    EXPECT_TRUE(history.starts_with("|FacebookLoginHistory|{")) << history;
    EXPECT_EQ(first.output.find("tok-gifts"), std::string::npos) << "the token stays out of the log";
}

}  // namespace
