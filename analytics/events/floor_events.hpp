#pragma once
// The analytics events a campaign floor's start submits: "Floor.Entered" with the floor's
// postfix, and "tattoo.perks_used".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"

namespace qs {

// "_D01_T03": district and tower counted from 1, two digits at least.
std::string FloorPostfix(int district, int tower);

class FloorEnteredAnalyticsEvent {
public:
    static constexpr std::string_view Name = "Floor.Entered";

    std::string postfix;  // of the floor being played
    std::string sessionId;
    int floorNumber = 1;  // counted from 1
    CampaignProgress progress;
    std::string defensePowerId;
    std::string attackPowerId;
    int playerLevel = 1;

    RecordedAnalyticsEvent ToEvent() const;
};

class TattooPerksUsedAnalyticsEvent {
public:
    static constexpr std::string_view Name = "tattoo.perks_used";
    enum class GameMode : int { Tower = 0, Endless = 1 };

    struct Slot {
        std::string perkId;          // empty when the slot holds no time-based perk
        int64_t secondsLeft = 0;     // never below 0
        bool appliesToMode = false;  // the perk serves the game mode
    };

    std::string sessionId;
    GameMode gameMode = GameMode::Tower;
    std::vector<std::string> tattooIds;
    int slotsRemaining = 0;
    std::array<Slot, 3> slots;  // perk slots 1 to 3

    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
