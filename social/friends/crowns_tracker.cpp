/*
 * Counts crowns per player id and keeps them, with the last award's time and the show flag, under
 * three preference keys. Creation loads the state, and both an award and a change of the flag save
 * it at once. ReadSaved and WriteSaved do the text conversion on values passed in, so they work
 * without a tracker. AwardCrown does not check the week itself: a caller that wants one crown per
 * week asks LastCrownAwardedThisWeek first.
 */
#include "social/friends/crowns_tracker.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/reader.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {

eng::Prefs* CrownsPrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

// A stored count: a whole number within 32 bits, or a text holding one. Counts were always
// written as integers, so anything else (2.5, 1e12, true, an object) is not one of ours.
std::optional<int32_t> StoredCount(const nlohmann::json& value) {
    // The limits are held in 64 bits so that a value is compared before it is narrowed: 3000000000
    // is refused instead of wrapping to a negative count.
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // above the signed 64-bit range would come out wrong through int64_t.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > uint64_t(highest)) return std::nullopt;
        return int32_t(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < lowest || v > highest) return std::nullopt;
        return int32_t(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range is checked before the cast, which would be undefined for a value that does not
        // fit. 3.0 passes and gives 3, while 2.5 differs from its truncation and is refused.
        if (!(v >= double(lowest) && v <= double(highest)) || std::trunc(v) != v) return std::nullopt;
        return int32_t(v);
    }
    if (value.is_string()) return SaveText::ReadInt(value.get_ref<const std::string&>());
    return std::nullopt;
}

}  // namespace

void FriendProgressCrownsTracker::ReadSaved(const eng::Prefs& prefs, CrownMap& crowns, eng::DateTime& lastAwarded,
                                            bool& shouldShow) {
    // Cleared before parsing, so an absent or unreadable text leaves no crowns rather than the
    // earlier ones.
    crowns.clear();
    std::string error;
    // Members are judged one by one: {"a": 2, "b": 2.5} keeps a and drops b.
    if (const std::optional<nlohmann::json> stored = eng::parse_json(prefs.get_string_view(PlayerCrownDataKey), error);
        stored && stored->is_object()) {
        for (auto member = stored->begin(); member != stored->end(); ++member)
            if (const std::optional<int32_t> count = StoredCount(member.value()))
                crowns.insert_or_assign(member.key(), *count);
    }
    lastAwarded = SaveText::ReadDate(prefs.get_string_view(LastCrownAwardedTimestampKey)).value_or(eng::DateTime{});
    shouldShow = SaveText::ReadBool(prefs.get_string_view(ShouldShowCrownKey, "False")).value_or(false);
}

void FriendProgressCrownsTracker::WriteSaved(eng::Prefs& prefs, const CrownMap& crowns,
                                             const eng::DateTime& lastAwarded, bool shouldShow) {
    // Made an object explicitly, because a default JSON value is null and an empty map would be
    // written as that instead of {}.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, count] : crowns) object[id] = count;
    // Ids come from the social network; replacing ill-formed UTF-8 keeps the dump from throwing.
    prefs.set_string(PlayerCrownDataKey, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    prefs.set_string(LastCrownAwardedTimestampKey, SaveText::Date(lastAwarded));
    prefs.set_string(ShouldShowCrownKey, SaveText::Bool(shouldShow));
}

void FriendProgressCrownsTracker::on_create() { Load(); }

void FriendProgressCrownsTracker::Load() {
    if (const eng::Prefs* prefs = CrownsPrefs()) {
        ReadSaved(*prefs, playerCrowns, lastCrownAwardedTimestamp, shouldShowCrown);
        return;
    }
    // Without preferences the tracker goes back to the defaults, so no state from before the call
    // survives a load.
    playerCrowns.clear();
    lastCrownAwardedTimestamp = eng::DateTime{};
    shouldShowCrown = false;
}

void FriendProgressCrownsTracker::Save() {
    eng::Prefs* prefs = CrownsPrefs();
    if (!prefs) return;
    WriteSaved(*prefs, playerCrowns, lastCrownAwardedTimestamp, shouldShowCrown);
    prefs->save();
}

void FriendProgressCrownsTracker::AwardCrown(std::string_view playerID) {
    // The first crown inserts the id with a count of 1; a count already at the 32-bit maximum
    // stays there instead of overflowing, though the award is still stamped and shown.
    auto it = playerCrowns.find(playerID);
    if (it == playerCrowns.end())
        playerCrowns.emplace(std::string(playerID), 1);
    else if (it->second < std::numeric_limits<int32_t>::max())
        ++it->second;
    // Stamped with the same clock that LastCrownAwardedThisWeek reads, so the device's own offset
    // cannot put the two in different weeks.
    lastCrownAwardedTimestamp = FriendTrackerProxy::serverNow();
    shouldShowCrown = true;
    Save();
}

int32_t FriendProgressCrownsTracker::GetCrownCountForPlayer(std::string_view playerID) const {
    auto it = playerCrowns.find(playerID);
    return it == playerCrowns.end() ? 0 : it->second;
}

// With 168-hour weeks, 100 hours after the epoch gives 0 and 200 hours gives 1. The cut toward
// zero means that 100 hours before the epoch also gives 0.
int64_t FriendProgressCrownsTracker::WeekIndex(const eng::DateTime& t) {
    return FriendTrackerProxy::PeriodIndex(t, FriendTrackerProxy::WeeklyLeaderboardStartDate(),
                                           FriendTrackerProxy::WeeklyLeaderboardResetPeriod);
}

bool FriendProgressCrownsTracker::LastCrownAwardedThisWeek() const {
    return WeekIndex(FriendTrackerProxy::serverNow()) == WeekIndex(lastCrownAwardedTimestamp);
}

void FriendProgressCrownsTracker::SetShouldShowCrown(bool show) {
    shouldShowCrown = show;
    Save();
}

void FriendProgressCrownsTracker::describe(eng::TypeBuilder<FriendProgressCrownsTracker>& b) {
    using T = FriendProgressCrownsTracker;
    // The property is set through SetShouldShowCrown, so a change made by name is saved as well.
    b.property("ShouldShowCrown", &T::ShouldShowCrown, &T::SetShouldShowCrown)
        .method("Load", &T::Load)
        .method("Save", &T::Save);
}

FriendProgressCrownsTracker* FriendProgressCrownsTrackerFactory::ConstructCrownsTracker(eng::Object& owner) const {
    return owner.add<FriendProgressCrownsTracker>();
}

}  // namespace qs
