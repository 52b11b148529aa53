/*
 * Plays the player database over loopback HTTP, so that tests can check what the client sends and
 * how it takes the answers. Handle gets each request: an answer scripted for the path wins, then
 * comes the token exchange, and everything after that needs the credential headers. A user must
 * therefore complete an exchange before the built-in save, load and gift routes accept that id.
 * Handle shares the records, scripted routes and accepted ids with the methods the tests call, and
 * one mutex is taken around their use.
 */
#include "tests/social/player_db_test_server.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/net/http.hpp"

namespace qs::test {

namespace {
// Turns "a%26b%3Dc" back into "a&b=c". A percent sign with fewer than two characters after it is
// copied as it stands, and so is a plus sign.
std::string PlayerDbPercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded ampersand inside a value does not start a new
// field. A field without "=" maps to an empty value, and a repeated name keeps its last value.
std::map<std::string, std::string> PlayerDbQuery(std::string_view query) {
    std::map<std::string, std::string> out;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        out[PlayerDbPercentDecode(pair.substr(0, eq))] =
            eq == std::string_view::npos ? "" : PlayerDbPercentDecode(pair.substr(eq + 1));
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return out;
}

std::string PlayerDbReply(int status, std::string_view body) {
    return eng::loopback_response(status, eng::net::reason_phrase(status), body);
}
}  // namespace

PlayerDbTestServer::PlayerDbTestServer(PlayerDbRecords records)
    : records_(std::move(records)), server_([this](const eng::LoopbackRequest& r) { return Handle(r); }) {}

void PlayerDbTestServer::AddLogin(const std::string& userId, const std::string& token) {
    std::lock_guard lock(mutex_);
    records_.logins[userId] = token;
}

// The answer replaces an earlier one for the path and holds for every request there, whatever its
// method or credentials, until ClearRoute.
void PlayerDbTestServer::SetRoute(const std::string& path, PlayerDbRouteAnswer answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
}

void PlayerDbTestServer::ClearRoute(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
}

// Ids already accepted are forgotten, so their requests get 403 until a new exchange, even if the
// expiry time sent to the client is still ahead.
void PlayerDbTestServer::ExpireCredentials() {
    std::lock_guard lock(mutex_);
    acceptedIds_.clear();
}

// Returns a copy made under the lock, so later requests do not change what the caller is reading.
PlayerDbRecords PlayerDbTestServer::Records() {
    std::lock_guard lock(mutex_);
    return records_;
}

// Creates an empty record for an unknown id. The key includes the provider prefix, as in "fb.42".
PlayerDbPlayer& PlayerDbTestServer::Player(const std::string& idOnTheWire) {
    std::lock_guard lock(mutex_);
    return records_.players[idOnTheWire];
}

// Compares the target without its query, so "/api/progress/load?playerId=fb.42" counts for the
// load path.
std::vector<eng::LoopbackRequest> PlayerDbTestServer::ReceivedOn(const std::string& path) {
    std::vector<eng::LoopbackRequest> out;
    for (eng::LoopbackRequest& r : server_.received())
        if (r.target.substr(0, r.target.find('?')) == path) out.push_back(std::move(r));
    return out;
}

std::string PlayerDbTestServer::Handle(const eng::LoopbackRequest& request) {
    std::lock_guard lock(mutex_);
    const size_t q = request.target.find('?');
    const std::string path = request.target.substr(0, q);
    const auto query =
        PlayerDbQuery(q == std::string::npos ? std::string_view() : std::string_view(request.target).substr(q + 1));

    if (auto route = routes_.find(path); route != routes_.end()) {
        const PlayerDbRouteAnswer& answer = route->second;
        // An empty string is no HTTP response at all, not even a status line, unlike an answer
        // whose body is empty.
        if (answer.stall) return "";
        return PlayerDbReply(answer.status.value_or(200), answer.body.value_or(""));
    }

    if (path == kExchange) {
        auto token = query.find("providerToken");
        auto user = query.find("providerUserId");
        // Without a user id this becomes the end iterator, so the test below fails on it before
        // the login is read.
        auto login = user == query.end() ? records_.logins.end() : records_.logins.find(user->second);
        if (request.method != "GET" || query.count("providerName") == 0 || query.at("providerName") != "fb" ||
            login == records_.logins.end() || token == query.end() || token->second != login->second)
            return PlayerDbReply(403, "unknown login");
        // A repeated exchange must not list the id twice.
        if (std::find(acceptedIds_.begin(), acceptedIds_.end(), user->second) == acceptedIds_.end())
            acceptedIds_.push_back(user->second);
        nlohmann::ordered_json reply;
        reply["AccessId"] = kAccessId;
        reply["SecretKey"] = kSecretKey;
        reply["ExpiryTimeUtc"] = records_.expiryTimeUtc;
        return PlayerDbReply(200, reply.dump());
    }

    // The keys are the same for every user, so the id is what tells whether this user went through
    // an exchange.
    const std::string id = request.header("X-Auth-ID");
    if (request.header("X-Auth-Prov") != "fb" || request.header("X-Auth-AID") != kAccessId ||
        request.header("X-Auth-SKey") != kSecretKey ||
        std::find(acceptedIds_.begin(), acceptedIds_.end(), id) == acceptedIds_.end())
        return PlayerDbReply(403, "");
    if (request.method != "POST") return PlayerDbReply(405, "");
    const std::string self = "fb." + id;

    if (path == kLoad) {
        auto player = query.find("playerId");
        if (player == query.end()) return PlayerDbReply(400, "");
        // A player not seen before gets a new record and a normal reply, not an error.
        const PlayerDbPlayer& record = records_.players[player->second];
        nlohmann::ordered_json reply;
        // Set explicitly so that a player without progress is sent as {} and not as null.
        reply["LifetimeProgress"] = nlohmann::ordered_json::object();
        for (const auto& [k, v] : record.lifetime) reply["LifetimeProgress"][k] = v;
        reply["WeeklyProgress"] = nlohmann::ordered_json::object();
        for (const auto& [k, v] : record.weekly) reply["WeeklyProgress"][k] = v;
        for (int i = 0; i < 3; ++i)
            reply["DailyGifts"]["Gift" + std::to_string(i + 1) + "Waiting"] = record.giftsWaiting[i] ? "True" : "False";
        reply["UtcNow"] = record.utcNow;
        return PlayerDbReply(200, reply.dump());
    }
    if (path == kSave || path == kWeekly) {
        // Parsing without exceptions gives a discarded value for malformed text, which is not an
        // object and so ends as 400. A player may also write only the record of the id in the
        // headers.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("PlayerId") || body["PlayerId"] != self) return PlayerDbReply(400, "");
        std::map<std::string, std::string>& into =
            path == kSave ? records_.players[self].lifetime : records_.players[self].weekly;
        // Fields are merged: keys the body leaves out keep their old values, and values that are
        // not strings are skipped.
        for (const auto& [k, v] : body.items())
            if (k != "PlayerId" && v.is_string()) into[k] = v.get<std::string>();
        return PlayerDbReply(200, "");
    }
    if (path == kGiftSend) {
        auto target = query.find("targetPlayerId");
        if (target == query.end() || target->second.empty()) return PlayerDbReply(400, "");
        PlayerDbPlayer& sender = records_.players[self];
        // Recipient plus the date part of the sender's clock, such as "fb.7@2026-01-01". The same
        // pair again on that day is answered 409.
        const std::string sent = target->second + "@" + sender.utcNow.substr(0, 10);
        if (std::find(sender.giftsSentToday.begin(), sender.giftsSentToday.end(), sent) != sender.giftsSentToday.end())
            return PlayerDbReply(409, "");
        sender.giftsSentToday.push_back(sent);
        PlayerDbPlayer& receiver = records_.players[target->second];
        // Fills the first free slot. With all three taken nothing changes, yet the send still
        // succeeds and counts for the day.
        for (bool& waiting : receiver.giftsWaiting)
            if (!waiting) {
                waiting = true;
                break;
            }
        return PlayerDbReply(200, "");
    }
    if (path == kGiftClaim) {
        auto slot = query.find("slotId");
        if (slot == query.end() || (slot->second != "1" && slot->second != "2" && slot->second != "3"))
            return PlayerDbReply(400, "");
        // The check above leaves only "1" to "3", so the index runs from 0 to 2: "3" gives 2.
        bool& waiting = records_.players[self].giftsWaiting[size_t(slot->second[0] - '1')];
        // Claiming empties the slot, so a second claim of the same gift is answered 409.
        if (!waiting) return PlayerDbReply(409, "");
        waiting = false;
        return PlayerDbReply(200, "");
    }
    // Reached only with accepted credentials and POST; an unknown path without them has already
    // been answered 403.
    return PlayerDbReply(404, "");
}

}  // namespace qs::test
