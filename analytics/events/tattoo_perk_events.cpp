/*
 * Builds the tattoo page's two reports by packing typed attributes into one list and giving it,
 * with the event's name, to the AnalyticsEvent base.
 */
#include "analytics/events/tattoo_perk_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

// perk and tattoo are moved into the list, so neither parameter may be read after that.
PurchasedTattooPerkAnalyticsEvent::PurchasedTattooPerkAnalyticsEvent(
    AA::SessionID session, AA::TattooPerkPurchased perk, AA::TattooBoughtPerkFor tattoo, AA::TattooSlotFilled slot,
    AA::TattooPerkSlotsRemaining slotsRemaining, AA::TimeSpentInMenu timeInMenu)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(perk), std::move(tattoo), slot, slotsRemaining, timeInMenu)) {}

// Four attributes against the purchase's six: with nothing bought there is no perk or filled slot.
TattooPerksNoBuyAnalyticsEvent::TattooPerksNoBuyAnalyticsEvent(AA::SessionID session, AA::TattooBoughtPerkFor tattoo,
                                                               AA::TattooPerkSlotsRemaining slotsRemaining,
                                                               AA::TimeSpentInMenu timeInMenu)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, std::move(tattoo), slotsRemaining, timeInMenu)) {}

}  // namespace qs
