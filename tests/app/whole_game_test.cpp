// The whole game as a new player plays it, through the executable: one session on a fresh folder
// from the title screen through the menus, the social sign-in, the map's friends, the first floor,
// its reward, the mentor's gift, a daily gift, a purchase, the slot machine and an endless run,
// against the player-database test server; then a second session on the same folder, with the
// server restarted from the records the first left, finds everything kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/prefs/prefs.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/slot_machine_state.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/app/analytics_log.hpp"
#include "tests/app/app_runner.hpp"
#include "tests/app/data_seed.hpp"
#include "tests/app/whole_game_session.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace whole_game_run {

namespace fs = std::filesystem;
using qs::test::PlayerDbTestServer;

using whole_game_session::kPlayerSocialId;
using whole_game_session::kSocialToken;
using whole_game_session::StartingRecords;
using whole_game_session::WriteAccountFile;

// Plays the game executable through two scripted sessions in each test, with a player-database
// test server beside it, and judges them from outside: exit code, printed output, requests
// received and what is left in the preference store. PlayWholeGameSession runs one session; the
// helpers after it search the output and the requests, or read the store. The first run's
// recordsLeft start the second run's server and both runs share one folder, so the second session
// meets what the first one kept. What a check needs from the folder must be read before remove_all
// deletes it.
struct WholeGameSession {
    qs_app_test::RunResult run;
    std::vector<eng::LoopbackRequest> requests;
    qs::test::PlayerDbRecords recordsLeft;
};

// One session with the server up only while it runs, started from `records` (and `answers`'
// routes, when given).
WholeGameSession PlayWholeGameSession(const fs::path& dir, const char* script, qs::test::PlayerDbRecords records,
                                      bool strict = true,
                                      const std::function<void(PlayerDbTestServer&)>& answers = nullptr) {
    WholeGameSession session;
    PlayerDbTestServer server(std::move(records));
    // The login must be known before the executable starts, since the session signs in with the
    // same id and token from its account file.
    server.AddLogin(kPlayerSocialId, kSocialToken);
    // Set before the launch, so that even the session's first request meets the changed routes.
    if (answers) answers(server);
    // The server's address reaches the executable as an environment variable set for this one
    // shell command. Each option is put in single quotes, so a path with spaces stays one
    // argument, but an option must not itself hold a single quote.
    std::string command = "QS_PLAYER_DB_BASE_URL='" + server.Base() + "' " + QS_QUELLSTAR_BIN;
    for (const std::string& arg : whole_game_session::SessionOptions(dir, script, strict)) command += " '" + arg + "'";
    session.run = qs_app_test::run_shell(command);
    // Read after run_shell has returned, with the session over, and before the server goes out of
    // scope at the end of this function.
    session.requests = server.Received();
    session.recordsLeft = server.Records();
    return session;
}

// Picks the requests whose target, cut at its query, equals `path`, in the order they came. A
// target without a '?' is compared whole, since find then gives npos and substr takes everything.
std::vector<eng::LoopbackRequest> RequestsOn(const std::vector<eng::LoopbackRequest>& all, const std::string& path) {
    std::vector<eng::LoopbackRequest> on;
    for (const eng::LoopbackRequest& r : all)
        if (r.target.substr(0, r.target.find('?')) == path) on.push_back(r);
    return on;
}

// One line per request with its method, target and body, for failure messages.
std::string RequestList(const std::vector<eng::LoopbackRequest>& all) {
    std::string seen;
    for (const eng::LoopbackRequest& r : all) seen += r.method + " " + r.target + " " + r.body + "\n";
    return seen;
}

// Counts matches that do not overlap, as each search starts past the end of the last match: "aaaa"
// holds "aa" twice, not three times. `text` must not be empty, or the search would never move
// forward.
int CountOf(const std::string& output, const std::string& text) {
    int n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
    return n;
}

// Each text is searched for from where the previous one was found, so a scene that loads twice can
// be listed twice as long as another text stands between. A missing text leaves the position
// alone, and the rest are still checked from there.
void ExpectLinesInOrder(const std::string& output, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = output.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line;
        if (found != std::string::npos) at = found;
    }
}

const char* const kStoredKeys[] = {"CustomisationState", "LevelProgressionData", "SlotMachineData", "IGM_SaveStr",
                                   "IGMState",           "GiftTrackerData",      "FacebookHistory", "QS_IntroShown2",
                                   "IntroMoviePlayed"};

// Copies the texts out of the store, so that they can still be checked once the folder is gone.
// The prefs object closes with the function, before another session opens the same folder.
std::map<std::string, std::string> StoredTexts(const fs::path& data) {
    std::map<std::string, std::string> stored;
    eng::SqlitePrefs prefs(data);
    for (const char* key : kStoredKeys) stored[key] = prefs.get_string(key);
    return stored;
}

// Walks down the first city, district and tower to floor `f`, counted from 0. A level missing on
// the way gives null instead of a crash, and the result points into `world`, which must outlive
// it.
const qs::LevelProgressionData::Floor* SavedFloor(const qs::LevelProgressionData::World& world, int f) {
    const auto* city = world.GetChild(0);
    const auto* district = city ? city->GetChild(0) : nullptr;
    const auto* tower = district ? district->GetChild(0) : nullptr;
    return tower ? tower->GetChild(f) : nullptr;
}

// Every request but the exchange carries the four credential headers of the exchange's answer.
void ExpectCredentialHeaders(const std::vector<eng::LoopbackRequest>& requests) {
    for (const eng::LoopbackRequest& r : requests) {
        if (r.target.substr(0, r.target.find('?')) == PlayerDbTestServer::kExchange) continue;
        // Names the request in any failure below, as the four checks read the same for each one.
        SCOPED_TRACE(r.target);
        EXPECT_EQ(r.header("X-Auth-Prov"), "fb");
        EXPECT_EQ(r.header("X-Auth-ID"), "10000000001");
        EXPECT_EQ(r.header("X-Auth-AID"), PlayerDbTestServer::kAccessId);
        EXPECT_EQ(r.header("X-Auth-SKey"), PlayerDbTestServer::kSecretKey);
    }
}

TEST(WholeGameRun, ANewPlayersSessionPlaysEveryScreenAndTheNextStartFindsItKept) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-whole-game");
    const fs::path data = dir / "data";
    fs::create_directories(data);

    // ---- Run A: signed out, on a fresh folder. ----
    WriteAccountFile(dir / "account.json", false);
    // Strict by default. The account starts logged out, so the sign-in happens during the session
    // itself.
    const WholeGameSession a = PlayWholeGameSession(dir, "whole_game.qs", StartingRecords());
    ASSERT_EQ(a.run.code, 0) << a.run.output << RequestList(a.requests);
    EXPECT_EQ(a.run.output.find("[error]"), std::string::npos) << a.run.output;
    // MainMenu is listed three times because the script comes back to it: after the title, after
    // the first floor is completed and after the endless run. The order of the list is therefore
    // part of the check.
    ExpectLinesInOrder(
        a.run.output,
        {"[QS-MV] intro movie flag cleared once", "scene \"TitleScreen\" loaded",
         "[QS-MV] PlayMovie Movies/intro.mp4 result=True",
         "[QS-MV] story tapped, PlayFullScreenMovie(Movies/intro.mp4) result=True", "scene \"MainMenu\" loaded",
         "scene \"MapScreen\" loaded", "scene \"LoadingMap\" loaded", "scene \"Lighthouse\" loaded",
         "scene \"Lighthouse_Floor1\" loaded", "[QS-UI] hud bars extended:", "[QS-DIAG] LevelComplete called from:",
         "scene \"MainMenu\" loaded", "[QS-MS] fists open, REPLAY/NEXT shown", "Collected gift: 2",
         "scene \"Endless_Floor\" loaded", "scene \"ArcadeMode\" loaded", "scene \"MainMenu\" loaded"});
    // The ordered search above only shows that this line appears at least once; the count shows
    // that it is not repeated.
    EXPECT_EQ(CountOf(a.run.output, "[QS-MV] intro movie flag cleared once"), 1);
    EXPECT_EQ(CountOf(a.run.output, "[QS-UI] red box added at"), 2) << a.run.output;

    // The server: one exchange, the local player's and both friends' loads, the lifetime saves
    // with their keys in order (the last one after the endless run's second wave), the third
    // slot's claim and the endless run's weekly save.
    EXPECT_EQ(RequestsOn(a.requests, PlayerDbTestServer::kExchange).size(), 1u) << RequestList(a.requests);
    std::vector<std::string> loaded;
    // The 9 is the length of "playerId=", and the id runs from there to the end of the target, so
    // "...?playerId=fb.20000000002" gives "fb.20000000002".
    for (const eng::LoopbackRequest& r : RequestsOn(a.requests, PlayerDbTestServer::kLoad))
        loaded.push_back(r.target.substr(r.target.find("playerId=") + 9));
    // Sorting and dropping duplicates leaves the question of who was loaded: neither the order of
    // the loads nor a repeated load of one player matters.
    std::sort(loaded.begin(), loaded.end());
    loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"fb.10000000001", "fb.20000000002", "fb.20000000003"}));
    const auto saves = RequestsOn(a.requests, PlayerDbTestServer::kSave);
    // Stops the test here when nothing was saved, because back() on an empty list is undefined.
    ASSERT_FALSE(saves.empty()) << RequestList(a.requests);
    {
        // Only the last save is read, because it carries the furthest progress. Searching each key
        // from the previous match checks their order in the body as well as their presence.
        const std::string& body = saves.back().body;
        size_t at = 0;
        for (const char* key : {"\"PlayerId\":\"fb.10000000001\"", "\"MaxDistrict\"", "\"MaxTower\"",
                                "\"MaxFloor\":\"0\"", "\"MaxEndless\":\"2\""}) {
            const size_t found = body.find(key, at);
            EXPECT_NE(found, std::string::npos) << key << " in " << body;
            if (found != std::string::npos) at = found;
        }
    }
    // The whole query is compared, so a second claim or another slot fails. Slots count from 1
    // here but from 0 elsewhere: the gift waiting at index 2 of the starting records is logged as
    // "Collected gift: 2" and claimed as slotId=3.
    std::vector<std::string> claims;
    for (const eng::LoopbackRequest& r : RequestsOn(a.requests, PlayerDbTestServer::kGiftClaim))
        claims.push_back(r.target.substr(r.target.find('?')));
    EXPECT_EQ(claims, std::vector<std::string>{"?slotId=3"});
    EXPECT_FALSE(RequestsOn(a.requests, PlayerDbTestServer::kWeekly).empty()) << RequestList(a.requests);
    ExpectCredentialHeaders(a.requests);
    // A request to any path but these five fails, so a new call to the service has to be added
    // here.
    for (const eng::LoopbackRequest& r : a.requests) {
        const std::string path = r.target.substr(0, r.target.find('?'));
        EXPECT_TRUE(path == PlayerDbTestServer::kExchange || path == PlayerDbTestServer::kLoad ||
                    path == PlayerDbTestServer::kSave || path == PlayerDbTestServer::kWeekly ||
                    path == PlayerDbTestServer::kGiftClaim)
            << "outside the service's paths: " << r.target;
    }

    // The store the session left.
    const std::map<std::string, std::string> storedA = StoredTexts(data);
    {
        eng::SqlitePrefs prefs(data);
        // The stored number is one ahead of the session just played: this session's events carry
        // 1, as the analytics check below shows, and run B leaves 3.
        EXPECT_EQ(prefs.get_int("analytics_sessionId"), 2);
        EXPECT_EQ(prefs.get_int("QS_MovieFix1"), 1);
        EXPECT_EQ(prefs.get_int("QS_IntroShown2"), 1);
        qs::SlotMachineSaveLoadHandler slot(prefs);
        slot.Load();
        EXPECT_EQ(slot.attemptsLeft, 4);
    }
    EXPECT_EQ(storedA.at("IntroMoviePlayed"), "1|1");
    EXPECT_NE(storedA.at("IGM_SaveStr").find("IGMFloorComplete|IGMGift|ExtraID|D1T1F1True|Frequency|0|FiresOnce|True|"),
              std::string::npos)
        << storedA.at("IGM_SaveStr");
    EXPECT_NE(storedA.at("IGMState").find("\"Story001\":1"), std::string::npos) << storedA.at("IGMState");
    EXPECT_NE(storedA.at("GiftTrackerData").find("GiftStatus|2|0|"), std::string::npos)
        << storedA.at("GiftTrackerData");
    EXPECT_TRUE(storedA.at("FacebookHistory").starts_with("|FacebookLoginHistory|{")) << storedA.at("FacebookHistory");

    // Starts false, so a load that never reports reaching the end of the text fails the check.
    bool readToEnd = false;
    const auto world = qs::LevelProgressionData::StaticLoad(storedA.at("LevelProgressionData"), &readToEnd);
    EXPECT_TRUE(readToEnd);
    const qs::LevelProgressionData::Floor* won = SavedFloor(world, 0);
    // The checks below read through `won`, so the test has to stop here when the floor was not
    // saved.
    ASSERT_NE(won, nullptr) << storedA.at("LevelProgressionData");
    EXPECT_TRUE(won->FloorData.BonusClaimed);
    EXPECT_GT(won->FloorData.HighScore, 0);
    EXPECT_NE(SavedFloor(world, 1), nullptr) << "the next floor is unlocked";

    // Kept outside the block because run B's balance is compared with it at the end.
    int coinsAfterA = -1;
    {
        // The slot machine's winnings are read from what it saved, not written here as a number,
        // so the sum below holds whatever it paid out.
        int slotCash = 0;
        {
            eng::SqlitePrefs prefs(data);
            qs::SlotMachineSaveLoadHandler slot(prefs);
            slot.Load();
            slotCash = slot.TotalSlotCashEarned;
        }
        const int startCoins = qs_app_test::StoredProfile("").player()->GetCurrentCoins();
        qs_app_test::StoredProfile stored(storedA.at("CustomisationState"));
        qs::CustomisationPlayer* player = stored.player();
        ASSERT_NE(player, nullptr);
        const qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
        const qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
        ASSERT_TRUE(map && catalogue);
        // The catalogue counts city floors from 1, so 1, 1, 1 is the floor that SavedFloor
        // returned for index 0.
        const auto floor = map->GetFloorData(1, 1, 1);
        ASSERT_TRUE(floor && floor->starBounty.has_value());
        // The star part of the bounty depends on the score, so the count is worked out again from
        // the saved high score and picks the entry of starBounty to add. With a count of 2, the
        // total is floorBounty plus starBounty[2].
        const int scoreStars = qs::FrontendUtils::CalculateScoreStarCount(0, 0, 0, won->FloorData.HighScore);
        const int floorTotal = floor->floorBounty + (*floor->starBounty)[size_t(scoreStars)];
        std::shared_ptr<qs::catalogue::ConsumableType> medkit;
        std::shared_ptr<qs::catalogue::ConsumableGroup> medkitGroup;
        ASSERT_TRUE(catalogue->FindConsumableTypeAndGroup("SUP_HEALTH_S", medkit, medkitGroup));
        // Index 2 is the third daily gift, the one the starting records hold as waiting.
        const auto gift = catalogue->GetGiftByIndex(2);
        ASSERT_NE(gift, nullptr);
        coinsAfterA = player->GetCurrentCoins();
        // Accounts for every coin of the session: the floor, the daily gift and the slot machine
        // add, and one medkit is the only expense. A script that buys or earns anything else needs
        // its own term here.
        EXPECT_EQ(coinsAfterA, startCoins + floorTotal - medkit->coinPrice + gift->amount + slotCash)
            << "floor " << floorTotal << ", medkit " << medkit->coinPrice << ", gift " << gift->amount << ", slot "
            << slotCash;
        EXPECT_TRUE(player->IsGearOwned("CAP_BANDANA", qs::GearType::Accessories)) << "the mentor's gift";
        EXPECT_GE(player->EndlessHighestLevel(), 2);
    }

    // The analytics log: one file, the session's events in order, all of session 1.
    const std::vector<fs::path> logs = qs_app_test::AnalyticsLogFiles(data);
    ASSERT_EQ(logs.size(), 1u);
    std::string logError;
    const auto lines = qs_app_test::ReadAnalyticsLog(logs[0], &logError);
    ASSERT_TRUE(lines) << logError;
    {
        auto at = lines->begin();
        // These are prefixes of event names, and none of them begins another, so one log line
        // cannot satisfy two entries even though the search resumes on the line just found.
        for (const char* prefix : {"Tutorial.Intro_Movie", "Social.Facebook_Legal_Response", "Social.Facebook_Login",
                                   "Floor.Entered", "Floor.Completed", "Tutorial.IGM_FirstFloorGift", "game_purchase.",
                                   "slot.used", "Endless.Started", "Endless.Wave_Completed", "Endless.Finished"}) {
            const auto found = std::find_if(
                at, lines->end(), [&](const qs_app_test::AnalyticsLogLine& l) { return l.name.starts_with(prefix); });
            EXPECT_NE(found, lines->end()) << "missing, or out of order: " << prefix;
            // Nothing was found, so there is no line to read. Leaving `at` where it was lets the
            // later prefixes still be looked for.
            if (found == lines->end()) continue;
            EXPECT_EQ(found->Attribute("session_id"), "1") << found->name;
            // The string_view makes this compare the characters; two const char pointers would be
            // compared by address.
            if (std::string_view(prefix) == "game_purchase.") {
                // Looks for the medkit's id among the attribute values, whatever the attribute is
                // called.
                const bool medkit =
                    std::any_of(found->attributes.begin(), found->attributes.end(),
                                [](const auto& attribute) { return attribute.second == "SUP_HEALTH_S"; });
                EXPECT_TRUE(medkit) << found->name;
            }
            at = found;
        }
    }

    // No secret reaches the log or the analytics file.
    {
        // The whole file is read into one string, so a secret is found in any column. This has to
        // happen while the folder still exists.
        std::ifstream in(logs[0]);
        const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The token is searched for as it is, the key only in two settings: followed by a closing
        // quote, as at the end of a JSON string, or after its header's name.
        for (const std::string& secret : {std::string(kSocialToken), std::string(PlayerDbTestServer::kSecretKey) + "\"",
                                          std::string("X-Auth-SKey: ") + PlayerDbTestServer::kSecretKey}) {
            EXPECT_EQ(a.run.output.find(secret), std::string::npos) << secret;
            EXPECT_EQ(csv.find(secret), std::string::npos) << secret;
        }
    }

    // ---- Run B: the device's session kept, the server restarted from what run A left. ----
    WriteAccountFile(dir / "account.json", true);
    const WholeGameSession b = PlayWholeGameSession(dir, "whole_game_return.qs", a.recordsLeft);
    // The store and the session number are copied out now, because the folder is deleted before
    // the first check on run B.
    const std::map<std::string, std::string> storedB = StoredTexts(data);
    int sessionB = 0;
    {
        eng::SqlitePrefs prefs(data);
        sessionB = prefs.get_int("analytics_sessionId");
    }
    fs::remove_all(dir);
    ASSERT_EQ(b.run.code, 0) << b.run.output << RequestList(b.requests);
    EXPECT_EQ(b.run.output.find("[error]"), std::string::npos) << b.run.output;
    // All three texts had to appear in run A, so their absence here shows that the stored flags
    // were honoured.
    EXPECT_EQ(b.run.output.find("cleared once"), std::string::npos);
    EXPECT_EQ(b.run.output.find("[QS-MV] PlayMovie Movies/"), std::string::npos) << "no title movie";
    EXPECT_EQ(b.run.output.find("story tapped"), std::string::npos);
    EXPECT_EQ(RequestsOn(b.requests, PlayerDbTestServer::kExchange).size(), 1u)
        << "credentials live in memory only: " << RequestList(b.requests);
    // Run A claimed the only gift that was waiting, and its records started this server, so a
    // claim here would take the same gift twice.
    EXPECT_TRUE(RequestsOn(b.requests, PlayerDbTestServer::kGiftClaim).empty());
    ExpectCredentialHeaders(b.requests);
    // Run A left 2, and one more start raises it by one.
    EXPECT_EQ(sessionB, 3);
    EXPECT_EQ(b.run.output.find(kSocialToken), std::string::npos);
    {
        qs_app_test::StoredProfile stored(storedB.at("CustomisationState"));
        ASSERT_NE(stored.player(), nullptr);
        EXPECT_EQ(stored.player()->GetCurrentCoins(), coinsAfterA) << "nothing was bought";
    }
}

// The saved texts no earlier garbage run covered hold garbage, and the player database answers
// its saves with a page that is not JSON and the weekly saves with a server error: each reader
// falls back, so the session, which stops on no error line, still plays to its end; the texts it
// writes at its end read back, as the next start, stopping on any error line, shows.
TEST(WholeGameRun, GarbageInTheSavedTextsAndBadServerAnswersStillLetTheSessionPlayThrough) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-whole-game-garbage");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Pairs each key with what should become of its garbage, so one table drives the seeding, the
    // reading back and the comparison.
    struct GarbageText {
        const char* key;
        bool rewritten;  // whether this session writes it again
    };
    // The crowns are saved only when a weekly reset awards one, so their text stays as it was;
    // its reader takes it as no crowns.
    const GarbageText garbage[] = {
        {"IGM_SaveStr", true},     {"IGMState", true},        {"analytics_collectedPerks", true},
        {"FacebookHistory", true}, {"GiftTrackerData", true}, {"PlayerCrownData", false},
        {"PlayerSaveData", true}};
    {
        // The garbage must be on disk before the executable starts, as it is a separate process
        // and sees only what was saved. The block closes the store before that.
        eng::SqlitePrefs prefs(data);
        for (const GarbageText& text : garbage) prefs.set_string(text.key, "x|y|");
        ASSERT_TRUE(prefs.save());
    }
    WriteAccountFile(dir / "account.json", false);
    // Not strict, because the bad texts and answers may log errors; the second session below is
    // strict and has to be free of them.
    const WholeGameSession a =
        PlayWholeGameSession(dir, "whole_game.qs", StartingRecords(), false, [](PlayerDbTestServer& server) {
            // Saves are answered with a body that does not parse, while the weekly route fails by
            // its status, so two different kinds of bad answer are met.
            server.SetRoute(PlayerDbTestServer::kSave, {.body = "<html>busy</html>"});
            server.SetRoute(PlayerDbTestServer::kWeekly, {.status = 500});
        });
    std::map<std::string, std::string> stored;
    {
        // Read between the two sessions, because run B writes to the same store and would hide
        // what run A left.
        eng::SqlitePrefs prefs(data);
        for (const GarbageText& text : garbage) stored[text.key] = prefs.get_string(text.key);
        stored["IGMState.unreadable"] = prefs.get_string("IGMState.unreadable");
    }
    WriteAccountFile(dir / "account.json", true);
    // No routes are changed this time, so the server answers normally and any error would come
    // from what run A stored.
    const WholeGameSession b = PlayWholeGameSession(dir, "whole_game_return.qs", a.recordsLeft);
    fs::remove_all(dir);

    ASSERT_EQ(a.run.code, 0) << a.run.output << RequestList(a.requests);
    // Without a request on both routes the bad answers would never have been tried, and the test
    // would pass without showing anything.
    EXPECT_FALSE(RequestsOn(a.requests, PlayerDbTestServer::kSave).empty()) << "the bad answers were met";
    EXPECT_FALSE(RequestsOn(a.requests, PlayerDbTestServer::kWeekly).empty()) << "the bad answers were met";
    for (const GarbageText& text : garbage) {
        SCOPED_TRACE(text.key);
        // Checks both directions at once: a key marked true must no longer hold the garbage, and
        // PlayerCrownData, marked false, must still hold exactly "x|y|".
        EXPECT_EQ(stored[text.key] != "x|y|", text.rewritten) << stored[text.key];
    }
    // The message counts start again from none, the garbage kept aside, and the greeting counts.
    EXPECT_EQ(stored["IGMState.unreadable"], "x|y|");
    EXPECT_NE(stored["IGMState"].find("\"Story001\":1"), std::string::npos) << stored["IGMState"];
    ASSERT_EQ(b.run.code, 0) << b.run.output;
    EXPECT_EQ(b.run.output.find("[error]"), std::string::npos) << b.run.output;
}

}  // namespace whole_game_run
