// The friends' stored states come from the device and may be anything: the crowns counted per
// friend with the last award and the panel flag, the daily gifts' slots and gifted friends, and
// the social login history (its own key, or the profile text it was once kept in). Each reader
// must take what it can and default the rest, and what it then writes must read back to itself:
// a second save equals the first. The first byte picks the reader; the rest is the stored text,
// split at line breaks where a reader has several keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/locale/locale.hpp"
#include "engine/prefs/prefs.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/network/facebook_login_history.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> SplitLines(const std::string& text, size_t count) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < count) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    parts.resize(count);
    return parts;
}

std::string Stored(const eng::Prefs& prefs, std::string_view key) { return prefs.get_string(key, "<absent>"); }

void FuzzCrowns(const std::string& text) {
    const std::vector<std::string> keys = SplitLines(text, 3);
    eng::MemoryPrefs stored;
    stored.set_string(qs::FriendProgressCrownsTracker::PlayerCrownDataKey, keys[0]);
    stored.set_string(qs::FriendProgressCrownsTracker::LastCrownAwardedTimestampKey, keys[1]);
    stored.set_string(qs::FriendProgressCrownsTracker::ShouldShowCrownKey, keys[2]);
    eng::MemoryPrefs first;
    eng::MemoryPrefs second;
    for (eng::MemoryPrefs* out : {&first, &second}) {
        const eng::Prefs& in = out == &first ? static_cast<const eng::Prefs&>(stored) : first;
        qs::FriendProgressCrownsTracker::CrownMap crowns;
        eng::DateTime lastAwarded;
        bool shouldShow = false;
        qs::FriendProgressCrownsTracker::ReadSaved(in, crowns, lastAwarded, shouldShow);
        qs::FriendProgressCrownsTracker::WriteSaved(*out, crowns, lastAwarded, shouldShow);
    }
    for (std::string_view key : {qs::FriendProgressCrownsTracker::PlayerCrownDataKey,
                                 qs::FriendProgressCrownsTracker::LastCrownAwardedTimestampKey,
                                 qs::FriendProgressCrownsTracker::ShouldShowCrownKey})
        check(Stored(first, key) == Stored(second, key));
}

void FuzzGifts(const std::string& text) {
    qs::DailyGiftState state;
    state.Read(text);
    const std::string written = state.Write();
    qs::DailyGiftState again;
    std::string versionError;
    again.Read(written, &versionError);
    check(versionError.empty());  // the writer's own version always reads without a complaint
    check(again.Write() == written);
}

void FuzzHistory(const std::string& text, bool fromProfile, const eng::Culture& culture) {
    eng::MemoryPrefs stored;
    if (fromProfile) {
        stored.set_string(qs::FacebookLoginHistory::CustomisationPlayerPrefKey, text);
    } else {
        stored.set_string(qs::FacebookLoginHistory::FacebookHistoryUpgradedPrefKey, "True");
        stored.set_string(qs::FacebookLoginHistory::FacebookHistoryPrefKey, text);
    }
    qs::FacebookLoginHistory history;
    history.Load(stored, culture);
    check(Stored(stored, qs::FacebookLoginHistory::FacebookHistoryUpgradedPrefKey) == "True");
    const std::string written = Stored(stored, qs::FacebookLoginHistory::FacebookHistoryPrefKey);
    check(written == history.HistoryText());
    qs::FacebookLoginHistory again;
    check(again.ReadHistoryText(written, culture));
    check(again.HistoryText() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::set_sink([](const eng::LogRecord&) {}), true);
    (void)quiet;
    static const eng::Culture us = *eng::Culture::get("en-US");
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: FuzzCrowns(text); break;
        case 1: FuzzGifts(text); break;
        case 2: FuzzHistory(text, (data[0] & 0x10) != 0, eng::Culture::invariant()); break;
        default: FuzzHistory(text, (data[0] & 0x10) != 0, us); break;
    }
    return 0;
}
