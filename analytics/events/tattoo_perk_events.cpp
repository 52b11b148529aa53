#include "analytics/events/tattoo_perk_events.hpp"

#include "analytics/events/event_attribute_array.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

PurchasedTattooPerkAnalyticsEvent::PurchasedTattooPerkAnalyticsEvent(
    AA::SessionID session, AA::TattooPerkPurchased perk, AA::TattooBoughtPerkFor tattoo, AA::TattooSlotFilled slot,
    AA::TattooPerkSlotsRemaining slotsRemaining, AA::TimeSpentInMenu timeInMenu)
    : AnalyticsEvent(std::string(EventName),
                     AttributeArray(session, std::move(perk), std::move(tattoo), slot, slotsRemaining, timeInMenu)) {}

TattooPerksNoBuyAnalyticsEvent::TattooPerksNoBuyAnalyticsEvent(AA::SessionID session, AA::TattooBoughtPerkFor tattoo,
                                                               AA::TattooPerkSlotsRemaining slotsRemaining,
                                                               AA::TimeSpentInMenu timeInMenu)
    : AnalyticsEvent(std::string(EventName), AttributeArray(session, std::move(tattoo), slotsRemaining, timeInMenu)) {}

void TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    if (!gear) return;
    const std::string tattoo = gear->GetCurrentGearID();
    CustomisationPlayer* player = gear->GetPlayer();
    AnalyticsSubmitter::Submit(TattooPerksNoBuyAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::TattooBoughtPerkFor(tattoo),
        AA::TattooPerkSlotsRemaining(player ? player->GetRemainingSlotsOnTattoo(tattoo) : 0),
        AA::TimeSpentInMenu(TimeSpanFromSeconds(UtcNow().seconds_since(gear->timeEnteredTattoos)))));
}

void TattooPerkAnalyticsContainer::describe(eng::TypeBuilder<TattooPerkAnalyticsContainer>& b) {
    b.method("FireNoBuyAnalyticsEvent", &TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent);
}

}  // namespace qs
