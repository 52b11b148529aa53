#pragma once
// The opening tutorial's report of one use of the gun, "Tutorial.Weapon_Usage": the session, the
// gun, then for each of the first five analytics enemy types the enemies tagged and, of those,
// the ones the tags would kill.
#include <array>
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

class WeaponUseAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Tutorial.Weapon_Usage";
    // BrokenWheel, ToxicYouth, Ghoul, KnifeHigh and KnifeLow: the types the event reports.
    static constexpr int kReportedTypes = 5;
    struct Values {
        std::string sessionId;
        std::string inventoryItem;
        std::array<int, kReportedTypes> enemiesHit{};
        std::array<int, kReportedTypes> enemiesKilled{};
    };
    explicit WeaponUseAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
