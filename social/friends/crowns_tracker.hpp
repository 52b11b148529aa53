#pragma once
// The weekly crowns counted on this device: how many each player (by network id) has won, when
// the last one was awarded on the service's clock, and whether the crown panel still has to
// show it. The hub awards at most one crown per weekly leaderboard period.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/content/asset.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Prefs;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FriendProgressCrownsTracker : public eng::Behaviour {
public:
    using CrownMap = std::map<std::string, int32_t, std::less<>>;

    static constexpr std::string_view PlayerCrownDataKey = "PlayerCrownData";
    static constexpr std::string_view LastCrownAwardedTimestampKey = "LastCrownAwardedDate";
    static constexpr std::string_view ShouldShowCrownKey = "ShouldShowCrown";

    CrownMap playerCrowns;
    eng::DateTime lastCrownAwardedTimestamp;  // the service's clock; the minimum: never awarded
    bool shouldShowCrown = false;

    // Loads when it wakes, so a tracker added to the hub holds the saved state at once.
    void on_create() override;

    void Load();
    // Writes the three keys and stores them.
    void Save();

    // One more crown for the network id, stamped with the service's time; the panel then shows it.
    void AwardCrown(std::string_view playerID);
    int32_t GetCrownCountForPlayer(std::string_view playerID) const;
    bool LastCrownAwardedThisWeek() const;

    bool ShouldShowCrown() const { return shouldShowCrown; }
    void SetShouldShowCrown(bool show);  // saves

    // The weekly leaderboard period a moment falls in: whole hours since the leaderboard epoch,
    // then whole periods, both cut toward zero.
    static int64_t WeekIndex(const eng::DateTime& t);

    // The stored state without a tracker, for readers of the raw keys. Reading takes from each key
    // what it can and gives the defaults for the rest: counts from a JSON object's members that
    // hold a 32-bit integer (as a number or as text), the minimum date for an absent or unreadable
    // one, false for anything but a boolean text. Writing sets the three keys and stores nothing.
    static void ReadSaved(const eng::Prefs& prefs, CrownMap& crowns, eng::DateTime& lastAwarded, bool& shouldShow);
    static void WriteSaved(eng::Prefs& prefs, const CrownMap& crowns, const eng::DateTime& lastAwarded,
                           bool shouldShow);

    static void describe(eng::TypeBuilder<FriendProgressCrownsTracker>& b);
};

// The editor's choice of crowns tracker for the hub.
class FriendProgressCrownsTrackerFactory : public eng::Asset {
public:
    FriendProgressCrownsTracker* ConstructCrownsTracker(eng::Object& owner) const;
};

}  // namespace qs
