#include "analytics/events/tattoo_perk_events.hpp"

#include "analytics/events/event_attributes.hpp"
#include "analytics/events/tutorial_action_events.hpp"

namespace qs {

PurchasedTattooPerkAnalyticsEvent::PurchasedTattooPerkAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName),
                     EventTexts({{"SessionID", v.SessionID},
                                 {"TattooPerkPurchased", v.TattooPerkPurchased},
                                 {"TattooBoughtPerkFor", v.TattooBoughtPerkFor},
                                 {"TattooSlotFilled", std::to_string(v.TattooSlotFilled)},
                                 {"TattooPerkSlotsRemaining", std::to_string(v.TattooPerkSlotsRemaining)},
                                 {"TimeSpentInMenu", AnalyticsTenthsText(v.TimeSpentInMenu)}})) {}

TattooPerksNoBuyAnalyticsEvent::TattooPerksNoBuyAnalyticsEvent(
    AnalyticsAttributes::SessionID session, AnalyticsAttributes::TattooBoughtPerkFor tattoo,
    AnalyticsAttributes::TattooPerkSlotsRemaining slotsRemaining, AnalyticsAttributes::TimeSpentInMenu timeSpent)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, std::move(tattoo), slotsRemaining, timeSpent)) {}

}  // namespace qs
