/*
 * Packs one use of the gun into twelve attributes: the session, the gun and five pairs of counts.
 */
#include "analytics/events/weapon_use_event.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

// Each enemy type gives its Hit and then its Killed. All five Hits share one type, so passing
// ghoulHit where toxicYouthHit belongs still compiles.
WeaponUseAnalyticsEvent::WeaponUseAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                                 AnalyticsAttributes::InventoryItem gun, Hit brokenWheelHit,
                                                 Killed brokenWheelKilled, Hit toxicYouthHit, Killed toxicYouthKilled,
                                                 Hit ghoulHit, Killed ghoulKilled, Hit knifeHighHit,
                                                 Killed knifeHighKilled, Hit knifeLowHit, Killed knifeLowKilled)
    : AnalyticsEvent(
          std::string(EventName),
          AttributeListOf(session, gun, brokenWheelHit, brokenWheelKilled, toxicYouthHit, toxicYouthKilled, ghoulHit,
                          ghoulKilled, knifeHighHit, knifeHighKilled, knifeLowHit, knifeLowKilled)) {}

}  // namespace qs
