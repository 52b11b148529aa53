#pragma once
// The player-database service as tests meet it: a small server on 127.0.0.1 (the testkit's
// LoopbackServer) with the exchange, load, save, weekly, gift-send and claim routes. Its records
// are a plain value: read them after a run and hand them to a new server, and a second run meets
// the state the first left.
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/testkit/loopback_server.hpp"

namespace qs::test {

struct PlayerDbPlayer {
    // Values as the saves sent them: "MaxDistrict", "MaxTower", "MaxFloor", "MaxEndless".
    std::map<std::string, std::string> lifetime;
    // "MaxEndless", "EnemiesKilled", "PerksUsed".
    std::map<std::string, std::string> weekly;
    std::array<bool, 3> giftsWaiting{};
    // The server's clock in replies about this player; its date is the day gifts are counted in.
    std::string utcNow = "2026-01-01T12:00:00Z";
    std::vector<std::string> giftsSentToday;  // "<target id on the wire>@<yyyy-MM-dd>"
};

struct PlayerDbRecords {
    std::map<std::string, PlayerDbPlayer> players;  // by id on the wire ("fb.42")
    std::map<std::string, std::string> logins;      // social user id -> the token it exchanges
    std::string expiryTimeUtc = "2030-01-01T00:00:00Z";
};

// Replaces a route's answer: a status (with its standard reason), a raw body, or a stall.
struct PlayerDbRouteAnswer {
    std::optional<int> status;
    std::optional<std::string> body;
    bool stall = false;
};

class PlayerDbTestServer {
public:
    static constexpr const char* kExchange = "/api/auth/exchange";
    static constexpr const char* kLoad = "/api/progress/load";
    static constexpr const char* kSave = "/api/progress/save";
    static constexpr const char* kWeekly = "/api/progress/weekly";
    static constexpr const char* kGiftSend = "/api/gifts/send";
    static constexpr const char* kGiftClaim = "/api/gifts/claim";
    static constexpr const char* kAccessId = "A1";
    static constexpr const char* kSecretKey = "S1";

    explicit PlayerDbTestServer(PlayerDbRecords records = {});

    // "http://127.0.0.1:<port>", and that followed by a path.
    std::string Base() const { return server_.url(""); }
    std::string Url(const std::string& path) const { return server_.url(path); }

    void AddLogin(const std::string& userId, const std::string& token);
    void SetRoute(const std::string& path, PlayerDbRouteAnswer answer);
    void ClearRoute(const std::string& path);
    // Credentials handed out so far stop being accepted.
    void ExpireCredentials();
    PlayerDbRecords Records();
    PlayerDbPlayer& Player(const std::string& idOnTheWire);  // only while no request runs
    std::vector<eng::LoopbackRequest> Received() { return server_.received(); }
    std::vector<eng::LoopbackRequest> ReceivedOn(const std::string& path);

private:
    std::string Handle(const eng::LoopbackRequest& request);

    std::mutex mutex_;
    PlayerDbRecords records_;
    std::map<std::string, PlayerDbRouteAnswer> routes_;
    std::vector<std::string> acceptedIds_;  // social user ids whose credentials are valid
    eng::LoopbackServer server_;            // last: it stops before the state above goes
};

}  // namespace qs::test
