/*
 * Reads a player database reply into a friend's progress record. Decode parses the text, picks the
 * sections by their keys and hands each to a section reader, which goes through DecoderSet with
 * the value reader for the field's type. A value reader gives nothing for a value it cannot take,
 * and the field then keeps what it had. A bad value thus costs one field, not the reply.
 */
#include "social/playerdb/progress_response_decoder.hpp"

#include <cctype>
#include <charconv>

#include "engine/core/log.hpp"
#include "social/playerdb/service_dates.hpp"
#include "social/social_json.hpp"

namespace qs {

namespace {
// T is deduced from the field and the reader alike, so pairing an int field with ReadBool does not
// compile.
template <class T>
void DecoderSet(const nlohmann::json& section, const char* key, T& field,
                std::optional<T> (*read)(const nlohmann::json&)) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (std::optional<T> value = read(*it)) field = *value;
}
}  // namespace

std::string AmazonProgressResponseSubdataDecoder::TextOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Invalid UTF-8 would make the default dump throw; this handler substitutes it instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Going through text accepts both 7 and "7". The whole text must be a number that fits an int, so
// 7.0, " 7", "+7" and, with 32 bits, 3000000000 give nothing.
std::optional<int> AmazonProgressResponseSubdataDecoder::ReadInt(const nlohmann::json& value) {
    const std::string text = TextOf(value);
    int out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}

std::optional<bool> AmazonProgressResponseSubdataDecoder::ReadBool(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Numbers are not taken as flags: 1 gives nothing, while "TRUE" reads as true.
    if (!value.is_string()) return std::nullopt;
    std::string lower;
    for (char c : value.get_ref<const std::string&>())
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<eng::DateTime> AmazonProgressResponseSubdataDecoder::ReadDate(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return ReadServiceDate(value.get_ref<const std::string&>());
}

void AmazonProgressResponseSubdataDecoder::ReadLifetime(const nlohmann::json& section, FriendProgressItem& item) {
    DecoderSet(section, "MaxDistrict", item.maxDistrict, &ReadInt);
    DecoderSet(section, "MaxTower", item.maxTower, &ReadInt);
    DecoderSet(section, "MaxFloor", item.maxFloor, &ReadInt);
    DecoderSet(section, "MaxEndless", item.maxEndless, &ReadInt);
}

void AmazonProgressResponseSubdataDecoder::ReadWeekly(const nlohmann::json& section, FriendProgressItem& item) {
    // The same key "MaxEndless" fills maxEndless in the lifetime section and weeklyEndless here.
    DecoderSet(section, "MaxEndless", item.weeklyEndless, &ReadInt);
    DecoderSet(section, "EnemiesKilled", item.weeklyEndlessEnemiesKilled, &ReadInt);
    DecoderSet(section, "PerksUsed", item.weeklyEndlessPerksUsed, &ReadInt);
    DecoderSet(section, "UpdatedAt", item.weeklyEndlessSubmitTimestamp, &ReadDate);
    DecoderSet(section, "LastMaxEndless", item.lastWeeklyEndless, &ReadInt);
    DecoderSet(section, "LastEnemiesKilled", item.lastWeeklyEndlessEnemiesKilled, &ReadInt);
    DecoderSet(section, "LastPerksUsed", item.lastWeeklyEndlessPerksUsed, &ReadInt);
    DecoderSet(section, "LastUpdatedAt", item.lastWeeklyEndlessSubmitTimestamp, &ReadDate);
}

void AmazonProgressResponseSubdataDecoder::ReadDailyGifts(const nlohmann::json& section, FriendProgressItem& item) {
    DecoderSet(section, "Gift1Waiting", item.gift1Waiting, &ReadBool);
    DecoderSet(section, "Gift2Waiting", item.gift2Waiting, &ReadBool);
    DecoderSet(section, "Gift3Waiting", item.gift3Waiting, &ReadBool);
}

void AmazonProgressResponseDecoder::Decode(std::string_view response) {
    if (response.empty() || response == "null") {
        eng::Log::info("AmazonResponseString is Null or Empty");
        return;
    }
    const nlohmann::json reply = ParseReply(response);
    if (!reply.is_object()) {
        eng::Log::warning("AmazonResponseString could not be decoded from JSON");
        return;
    }
    // Checked after parsing, so a broken reply is logged even when there is no record to fill.
    if (!progressItem) return;
    using Sub = AmazonProgressResponseSubdataDecoder;
    FriendProgressItem& item = *progressItem;
    bool anySection = false;
    // nlohmann::json walks object keys in sorted order. When both are present,
    // "LastWeeklyProgress" is therefore read before "WeeklyProgress", whose readable values win
    // where the two share a key.
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        // Keys are matched by containment, so "LastWeeklyProgress" counts as weekly.
        if (key.find("LifetimeProgress") != std::string::npos) {
            // A null section is skipped without setting the flag, so it does not block the flat
            // form read at the end.
            if (!value.is_object()) continue;
            Sub::ReadLifetime(value, item);
            anySection = true;
        } else if (key.find("WeeklyProgress") != std::string::npos) {
            if (!value.is_object()) continue;
            Sub::ReadWeekly(value, item);
            anySection = true;
        } else if (key.find("DailyGifts") != std::string::npos) {
            if (!value.is_object()) continue;
            Sub::ReadDailyGifts(value, item);
            anySection = true;
        } else if (key.find("UtcNow") != std::string::npos) {
            if (value.is_null()) continue;
            // A value that is present but not a readable date leaves the timestamp alone yet still
            // counts as a section, so the flat form is not tried.
            if (std::optional<eng::DateTime> now = Sub::ReadDate(value)) item.serverTimestamp = *now;
            anySection = true;
        }
    }
    // The older flat form holds the weekly keys at the top.
    if (!anySection) Sub::ReadWeekly(reply, item);
}

}  // namespace qs
