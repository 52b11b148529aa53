#pragma once
// The opening tutorial's report of one use of the gun, "Tutorial.Weapon_Usage": the session, the
// gun, then for each of the first five analytics enemy types the enemies tagged and, of those,
// the ones the tags would kill.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

class WeaponUseAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Tutorial.Weapon_Usage";
    // BrokenWheel, ToxicYouth, Ghoul, KnifeHigh and KnifeLow: the types the event reports.
    static constexpr int kReportedTypes = 5;
    using Hit = AnalyticsAttributes::EnemyTypeHit;
    using Killed = AnalyticsAttributes::EnemyTypeKilled;
    WeaponUseAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::InventoryItem gun,
                            Hit brokenWheelHit, Killed brokenWheelKilled, Hit toxicYouthHit, Killed toxicYouthKilled,
                            Hit ghoulHit, Killed ghoulKilled, Hit knifeHighHit, Killed knifeHighKilled, Hit knifeLowHit,
                            Killed knifeLowKilled);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
