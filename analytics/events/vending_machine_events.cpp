/*
 * Turns a snapshot of the run into an opening or closing record. The snapshot is only read during
 * construction, so the caller may reuse it afterwards.
 */
#include "analytics/events/vending_machine_events.hpp"

#include <string>

#include "analytics/events/event_attributes.hpp"

namespace qs {

// Twelve attributes, one for each snapshot member; a new member must be added to both lists to
// reach both records.
VendingMachineOpenAnalyticsEvent::VendingMachineOpenAnalyticsEvent(const VendingMachineSnapshot& s)
    : AnalyticsEvent(
          std::string(EventName),
          AttributeListOf(s.sessionID, s.endlessWaveTime, s.endlessWaveReached, s.currentHealth, s.currentShield,
                          s.smartBombsRemaining, s.vestChargesRemaining, s.vestChargesUsed, s.totalCurrentCurrency,
                          s.comulativeGameTime, s.comulativeEndlessModeTime, s.playerLevel)) {}

// Thirteen attributes: the opening's twelve in the same order, with purchases put in second place.
VendingMachineCloseAnalyticsEvent::VendingMachineCloseAnalyticsEvent(
    const VendingMachineSnapshot& s, AnalyticsAttributes::VendingMachinePurchaseAmount purchases)
    : AnalyticsEvent(
          std::string(EventName),
          AttributeListOf(s.sessionID, purchases, s.endlessWaveTime, s.endlessWaveReached, s.currentHealth,
                          s.currentShield, s.smartBombsRemaining, s.vestChargesRemaining, s.vestChargesUsed,
                          s.totalCurrentCurrency, s.comulativeGameTime, s.comulativeEndlessModeTime, s.playerLevel)) {}

}  // namespace qs
