// Any reply text the player database may send, to the exchange parser and to the load decoder
// over a fresh record. Parsed credentials have non-empty texts; the identity stays, and every
// number and flag of the record is either unchanged or a value that the text itself holds.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_response_decoder.hpp"

namespace {
bool PlayerDbFuzzTextHolds(std::string_view text, int value) {
    return text.find(std::to_string(value)) != std::string_view::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto credentials = qs::ProgressAuthenticatorAmazon::ParseCredentials(text))
        if (credentials->AccessId.empty() || credentials->SecretKey.empty()) __builtin_trap();

    const qs::FriendProgressItem fresh("42", "fb", "Ann");
    auto item = std::make_shared<qs::FriendProgressItem>(fresh);
    eng::LogCapture quiet;
    qs::AmazonProgressResponseDecoder decoder(item);
    decoder.Decode(text);
    if (decoder.GetItem() != item) __builtin_trap();
    const qs::FriendProgressItem& r = *item;
    if (r.playerID != fresh.playerID || r.idProvider != fresh.idProvider || r.Name != fresh.Name) __builtin_trap();
    // Escapes ("\u0035") may spell a value the raw text does not hold.
    if (text.find("\\u") != std::string_view::npos) return 0;
    for (int field : {r.maxDistrict, r.maxTower, r.maxFloor, r.maxEndless, r.weeklyEndless,
                      r.weeklyEndlessEnemiesKilled, r.weeklyEndlessPerksUsed, r.lastWeeklyEndless,
                      r.lastWeeklyEndlessEnemiesKilled, r.lastWeeklyEndlessPerksUsed})
        if (field != -1 && !PlayerDbFuzzTextHolds(text, field)) __builtin_trap();
    // A flag is set only from a true the text holds, in some letter case.
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((r.gift1Waiting || r.gift2Waiting || r.gift3Waiting) && lower.find("true") == std::string::npos)
        __builtin_trap();
    return 0;
}
