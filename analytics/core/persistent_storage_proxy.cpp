/*
 * Keeps the analytics state in the preferences store, one key per value, and turns stored text
 * back into typed values. Most accessors pass straight through ReadInt, ReadFloat, ReadFlag or
 * their write counterparts. Times, the gender and the perk list are stored as text and go through
 * a parser that returns nothing for damaged input; the getter then logs a warning and returns a
 * default, so a bad value does not stop the caller. DateTimeProxy at the end reads the engine's
 * clocks and stores nothing.
 */
#include "analytics/core/persistent_storage_proxy.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/locale_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/locale/locale.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

// The last moment of year 9999, the largest a tick count may name.
constexpr int64_t kStorageMaxTicks = 3'155'378'975'999'999'999;

// Only logs; the caller has to return the default itself.
void StorageWarnUnreadable(std::string_view key, std::string_view text) {
    std::string line = "analytics: stored \"";
    line += key;
    line += "\" does not read (\"";
    // A damaged value can be long; the start is enough to recognise it.
    line += text.substr(0, 64);
    line += "\"); its default is used";
    eng::Log::warning(line);
}

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" is caught by ptr != end, and "2147483648" is caught by ec because it does not fit 32 bits.
// Leading spaces and a plus sign are refused too.
std::optional<int32_t> StorageWholeInt(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Tries the invariant form first and the culture's form only when that fails, so text that already
// reads is never reinterpreted by the device's language.
std::optional<float> StorageFiniteFloat(std::string_view text, const eng::Culture& culture) {
    std::optional<float> value = eng::parse_round_trip(text);
    if (!value) {
        // Older versions wrote the device culture's form: its separators read as the invariant's.
        const std::string& point = culture.decimal_separator();
        const std::string& minus = culture.negative_sign();
        if (point != "." || minus != "-") {
            std::string invariant(text);
            // Only a sign at the very start is replaced. Where the decimal separator is a comma,
            // "-1,5" becomes "-1.5"; text that already holds a "." keeps its commas, since the
            // comma may then be grouping digits.
            if (minus != "-" && !minus.empty() && invariant.compare(0, minus.size(), minus) == 0)
                invariant.replace(0, minus.size(), "-");
            if (point != "." && !point.empty() && invariant.find('.') == std::string::npos) {
                const size_t at = invariant.find(point);
                if (at != std::string::npos) invariant.replace(at, point.size(), ".");
            }
            value = eng::parse_round_trip(invariant);
        }
    }
    // Infinity and not-a-number are refused even if they parse, because they would spoil each sum
    // they are added to.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace

// A null culture is allowed and is not resolved here: CollectedPerks asks LocaleManager for the
// current one at each read.
PersistentStorageProxy::PersistentStorageProxy(eng::Prefs& prefs, const eng::Culture* culture)
    : prefs_(prefs), culture_(culture) {}

// The store is read on the first call only. After that key and fallback are ignored, so one cache
// must serve one key.
int PersistentStorageProxy::Cached(CachedInt& cache, std::string_view key, int fallback) {
    if (!cache.read) {
        cache.value = ReadInt(key, fallback);
        cache.read = true;
    }
    return cache.value;
}

int PersistentStorageProxy::ReadInt(std::string_view key, int fallback) { return prefs_.get_int(key, fallback); }

// A stored value that is not finite counts as damaged and gives way to the fallback. The fallback
// itself is not checked when it is returned, so it should be finite.
float PersistentStorageProxy::ReadFloat(std::string_view key, float fallback) {
    const float value = prefs_.get_float(key, fallback);
    if (std::isfinite(value)) return value;
    StorageWarnUnreadable(key, eng::round_trip(value));
    return fallback;
}

// Only exactly 1 is true; a stored 2 or -1 reads as false, whatever the fallback.
bool PersistentStorageProxy::ReadFlag(std::string_view key, bool fallback) {
    return prefs_.get_int(key, fallback ? 1 : 0) == 1;
}

// Empty text is not damage: ReadTicks turns it into a default DateTime, so no warning is logged
// for it.
eng::DateTime PersistentStorageProxy::ReadTime(std::string_view key) {
    const std::string_view text = prefs_.get_string_view(key);
    if (std::optional<eng::DateTime> value = ReadTicks(text)) return *value;
    StorageWarnUnreadable(key, text);
    return eng::DateTime{};
}

void PersistentStorageProxy::WriteInt(std::string_view key, int value) { prefs_.set_int(key, value); }
void PersistentStorageProxy::WriteFloat(std::string_view key, float value) { prefs_.set_float(key, value); }

void PersistentStorageProxy::SessionID(int value) { WriteInt("analytics_sessionId", value); }
// Any positive number counts as started, so a stored 2 is true here, unlike in ReadFlag.
bool PersistentStorageProxy::SessionStarted() { return prefs_.get_int("analytics_sessionStarted", 0) > 0; }
void PersistentStorageProxy::SessionStarted(bool value) { WriteInt("analytics_sessionStarted", value ? 1 : 0); }
void PersistentStorageProxy::PurchaseID(int value) { WriteInt("analytics_purchaseId", value); }
void PersistentStorageProxy::IAPPurchaseID(int value) { WriteInt("analytics_iapPurchaseId", value); }
void PersistentStorageProxy::ConvertedGoldID(int value) { WriteInt("analytics_convertedGoldId", value); }
void PersistentStorageProxy::ConvertedCashID(int value) { WriteInt("analytics_convertedCashId", value); }
void PersistentStorageProxy::ConvertedPurchaseOffset(int value) {
    WriteInt("analytics_convertedPurchaseOffset", value);
}

int PersistentStorageProxy::LastCompletedDistrict() { return ReadInt("analytics_lastCompletedDistrict", 0); }
void PersistentStorageProxy::LastCompletedDistrict(int value) { WriteInt("analytics_lastCompletedDistrict", value); }
int PersistentStorageProxy::LastCompletedTower() { return ReadInt("analytics_lastCompletedTower", 0); }
void PersistentStorageProxy::LastCompletedTower(int value) { WriteInt("analytics_lastCompletedTower", value); }
int PersistentStorageProxy::LastCompletedFloor() { return ReadInt("analytics_lastCompletedFloor", 0); }
void PersistentStorageProxy::LastCompletedFloor(int value) { WriteInt("analytics_lastCompletedFloor", value); }
// The fallback is -1, which keeps "nothing stored" apart from a stored 0. The LastCompleted
// getters above return 0 in both cases.
int PersistentStorageProxy::LatestCompletedDistrict() { return ReadInt("analytics_latestCompletedDistrict", -1); }
void PersistentStorageProxy::LatestCompletedDistrict(int value) {
    WriteInt("analytics_latestCompletedDistrict", value);
}
int PersistentStorageProxy::LatestCompletedTower() { return ReadInt("analytics_latestCompletedTower", -1); }
void PersistentStorageProxy::LatestCompletedTower(int value) { WriteInt("analytics_latestCompletedTower", value); }
int PersistentStorageProxy::LatestCompletedFloor() { return ReadInt("analytics_latestCompletedFloor", -1); }
void PersistentStorageProxy::LatestCompletedFloor(int value) { WriteInt("analytics_latestCompletedFloor", value); }

eng::DateTime PersistentStorageProxy::LastStartTimeUtc() { return ReadTime("analytics_lastStartTime"); }
// Stored as text because a tick count is far larger than the integers WriteInt takes.
void PersistentStorageProxy::LastStartTimeUtc(eng::DateTime value) {
    prefs_.set_string("analytics_lastStartTime", WriteTicks(value));
}
bool PersistentStorageProxy::SetFirstTime() { return ReadFlag("analytics_setFirstTime", false); }
void PersistentStorageProxy::SetFirstTime(bool value) { WriteInt("analytics_setFirstTime", value ? 1 : 0); }
eng::DateTime PersistentStorageProxy::FirstStartTimeUtc() { return ReadTime("analytics_firstStartTime"); }
void PersistentStorageProxy::FirstStartTimeUtc(eng::DateTime value) {
    prefs_.set_string("analytics_firstStartTime", WriteTicks(value));
}

float PersistentStorageProxy::TotalPlayTimeSec() { return ReadFloat("analytics_totalPlayTime", 0); }
void PersistentStorageProxy::TotalPlayTimeSec(float value) { WriteFloat("analytics_totalPlayTime", value); }
float PersistentStorageProxy::TotalMissionTimeSec() { return ReadFloat("analytics_totalMissionTime", 0); }
void PersistentStorageProxy::TotalMissionTimeSec(float value) { WriteFloat("analytics_totalMissionTime", value); }
float PersistentStorageProxy::TotalEndlessModeTimeSec() { return ReadFloat("analytics_totalEndlessModeTime", 0); }
void PersistentStorageProxy::TotalEndlessModeTimeSec(float value) {
    WriteFloat("analytics_totalEndlessModeTime", value);
}
bool PersistentStorageProxy::HasBoughtCashOrGold() { return ReadFlag("analytics_hasBoughtCashOrGold", false); }
void PersistentStorageProxy::HasBoughtCashOrGold(bool value) {
    WriteInt("analytics_hasBoughtCashOrGold", value ? 1 : 0);
}
float PersistentStorageProxy::UKpriceSpent() { return ReadFloat("analytics_ukPriceSpent", 0); }
void PersistentStorageProxy::UKpriceSpent(float value) { WriteFloat("analytics_ukPriceSpent", value); }

// The default text "Unknown" sends a missing key through the same ReadGender call as a stored one.
PersistentStorageProxy::EFacebookGender PersistentStorageProxy::FacebookGender() {
    const std::string_view text = prefs_.get_string_view("analytics_gender", "Unknown");
    if (std::optional<EFacebookGender> value = ReadGender(text)) return *value;
    StorageWarnUnreadable("analytics_gender", text);
    return EFacebookGender::Unknown;
}
// The name is stored and not the number, so what is saved does not depend on the order of the
// enum.
void PersistentStorageProxy::FacebookGender(EFacebookGender value) {
    prefs_.set_string("analytics_gender", AnalyticsAttributes::FacebookGender::Name(value));
}

// True until something is stored, while the other flags here start as false.
bool PersistentStorageProxy::StartTutorialActive() { return ReadFlag("analytics_startTutorialActive", true); }
void PersistentStorageProxy::StartTutorialActive(bool value) {
    WriteInt("analytics_startTutorialActive", value ? 1 : 0);
}
int PersistentStorageProxy::NumTutorialLevelsStarted() { return ReadInt("analytics_numTutorialLevelsStarted", 0); }
void PersistentStorageProxy::NumTutorialLevelsStarted(int value) {
    WriteInt("analytics_numTutorialLevelsStarted", value);
}
std::string PersistentStorageProxy::FloorReplayCount() { return prefs_.get_string("analytics_floorReplayCount", "0"); }
void PersistentStorageProxy::FloorReplayCount(std::string_view value) {
    prefs_.set_string("analytics_floorReplayCount", value);
}

// The list is read as a whole or not at all: one damaged number in one record gives an empty list
// and a warning. Empty text gives an empty list without one.
std::vector<PerkPurchaseTime> PersistentStorageProxy::CollectedPerks() {
    const std::string_view text = prefs_.get_string_view("analytics_collectedPerks");
    if (text.empty()) return {};
    const eng::Culture& culture = culture_ ? *culture_ : LocaleManager::CurrentCulture();
    if (std::optional<std::vector<PerkPurchaseTime>> perks = ReadCollectedPerks(text, culture))
        return std::move(*perks);
    StorageWarnUnreadable("analytics_collectedPerks", text);
    return {};
}
// A null pointer and an empty list are both stored as "0|", so they read back alike, as an empty
// list.
void PersistentStorageProxy::CollectedPerks(const std::vector<PerkPurchaseTime>* value) {
    prefs_.set_string("analytics_collectedPerks", WriteCollectedPerks(value));
}

float PersistentStorageProxy::EndlessNotificationPressed() {
    return ReadFloat("analytics_endlessNotificationPressed", 0);
}
void PersistentStorageProxy::EndlessNotificationPressed(float value) {
    WriteFloat("analytics_endlessNotificationPressed", value);
}
float PersistentStorageProxy::EndlessDistrictPressed() { return ReadFloat("analytics_endlessDistrictPressed", 0); }
void PersistentStorageProxy::EndlessDistrictPressed(float value) {
    WriteFloat("analytics_endlessDistrictPressed", value);
}

// Reads a count followed by three fields per record, with a bar after each: "2|a|1|2.5|b|3|4|"
// holds perk a with mission time 1 and endless time 2.5, and perk b with 3 and 4. Must stay in
// step with WriteCollectedPerks.
std::optional<std::vector<PerkPurchaseTime>> PersistentStorageProxy::ReadCollectedPerks(std::string_view text,
                                                                                        const eng::Culture& culture) {
    if (text.empty()) return std::vector<PerkPurchaseTime>{};
    // Without a bar the substr below takes the whole text, so "0" still reads as an empty list,
    // while "1" fails the bar check.
    size_t bar = text.find('|');
    const std::optional<int32_t> count = StorageWholeInt(text.substr(0, bar));
    // A negative count has to go before the casts to size_t, which would turn it into a huge
    // number.
    if (!count || *count < 0) return std::nullopt;
    // Each record takes three more bars, so the bars present bound the records it can hold.
    const size_t bars = size_t(std::count(text.begin(), text.end(), '|'));
    // "1|a|1|2|" has four bars and 4 / 3 is 1, so a count of 1 passes and 2 is refused. This keeps
    // a damaged count from driving the reserve below, and it ensures that next_piece finds a bar
    // before each field it starts.
    if (size_t(*count) > bars / 3) return std::nullopt;
    // Moves bar forward on each call, so the calls must follow the order of the fields. The last
    // field may lack its closing bar: "1|a|1|2" passes the check above, and the final piece runs
    // to the end of the text.
    auto next_piece = [&]() -> std::string_view {
        const size_t start = bar + 1;
        bar = text.find('|', start);
        return text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    };
    std::vector<PerkPurchaseTime> perks;
    perks.reserve(size_t(*count));
    for (int32_t n = 0; n < *count; ++n) {
        PerkPurchaseTime perk;
        perk.perkId = next_piece();
        // The two times are read in separate statements because the order of the calls decides
        // which field each one gets.
        const std::optional<float> mission = StorageFiniteFloat(next_piece(), culture);
        const std::optional<float> endless = StorageFiniteFloat(next_piece(), culture);
        if (!mission || !endless) return std::nullopt;
        perk.missionTime = *mission;
        perk.endlessModeTime = *endless;
        perks.push_back(std::move(perk));
    }
    // Text after the last counted record is ignored.
    return perks;
}

// The closing bar after each field gives 3n + 1 bars for n records, enough for the reader's check.
// Ids are written as they are, so an id must not contain a bar.
std::string PersistentStorageProxy::WriteCollectedPerks(const std::vector<PerkPurchaseTime>* perks) {
    if (!perks) return "0|";
    std::string text = std::to_string(perks->size());
    text += '|';
    for (const PerkPurchaseTime& perk : *perks) {
        text += perk.perkId;
        text += '|';
        // The number does not follow the device's culture, so a list saved under one language
        // reads the same under another.
        eng::append_round_trip(text, perk.missionTime);
        text += '|';
        eng::append_round_trip(text, perk.endlessModeTime);
        text += '|';
    }
    return text;
}

// Accepts a whole number from 0 to the largest tick count and marks the result as UTC. "-1", "12x"
// and a number too large for 64 bits all give nullopt; empty text gives the default DateTime
// instead.
std::optional<eng::DateTime> PersistentStorageProxy::ReadTicks(std::string_view text) {
    if (text.empty()) return eng::DateTime{};
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    if (ec != std::errc() || ptr != end || ticks < 0 || ticks > kStorageMaxTicks) return std::nullopt;
    return eng::DateTime{ticks, eng::DateTime::Kind::Utc};
}

// Only the ticks are kept and ReadTicks marks them as UTC, so the value passed in must already be
// UTC: a local 14:00 would come back as 14:00 UTC.
std::string PersistentStorageProxy::WriteTicks(eng::DateTime value) { return std::to_string(value.ticks); }

// The cast drops the fraction, so 59.9 seconds gives 59.
int32_t DateTimeProxy::SecondsSinceStartup() { return int32_t(engine_.clock().real_time_since_startup()); }
eng::DateTime DateTimeProxy::Now() { return engine_.wall().local_now(); }
eng::DateTime DateTimeProxy::UtcNow() { return engine_.wall().utc_now(); }

}  // namespace qs
