/*
 * Builds the purchase report: the caller's postfix goes behind a fixed "purchase." prefix, and the
 * finished name goes to the base class with nine typed attributes.
 */
#include "analytics/events/iap_analytics_event.hpp"

#include <string>

#include "analytics/events/event_attributes.hpp"

namespace qs {

// A literal and a string_view have no operator+, hence the std::string copy before the join;
// "IAP_Cancelled" becomes "purchase.IAP_Cancelled".
IAPAnalyticsEvent::IAPAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                     AA::LocalCurrency localCurrency, AA::LocalCost localCost, AA::PlayerLevel level,
                                     AA::CampaignProgress progress, AA::TimeOfDay timeOfDay,
                                     AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                     AA::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent("purchase." + std::string(eventNamePostfix),
                     AttributeListOf(session, std::move(localCurrency), localCost, level, progress, timeOfDay, gameTime,
                                     missionTime, endlessTime)) {}

}  // namespace qs
