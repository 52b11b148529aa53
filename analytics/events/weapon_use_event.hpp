#pragma once
// The opening tutorial's report of one use of the gun, "Tutorial.Weapon_Usage": the session, the
// gun, then for each of the first five analytics enemy types the enemies tagged and, of those,
// the ones the tags would kill.
#include <array>
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

class WeaponUseAnalyticsEvent {
public:
    static constexpr std::string_view Name = "Tutorial.Weapon_Usage";
    // BrokenWheel, ToxicYouth, Ghoul, KnifeHigh and KnifeLow: the types the event reports.
    static constexpr int kReportedTypes = 5;

    std::string sessionId;
    std::string inventoryItem;
    std::array<int, kReportedTypes> enemiesHit{};
    std::array<int, kReportedTypes> enemiesKilled{};

    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
