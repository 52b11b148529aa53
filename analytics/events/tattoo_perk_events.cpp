#include "analytics/events/tattoo_perk_events.hpp"

#include "analytics/events/tutorial_action_events.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace qs {

PurchasedTattooPerkAnalyticsEvent::PurchasedTattooPerkAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName),
                     EventTexts({{"SessionID", v.SessionID},
                                 {"TattooPerkPurchased", v.TattooPerkPurchased},
                                 {"TattooBoughtPerkFor", v.TattooBoughtPerkFor},
                                 {"TattooSlotFilled", std::to_string(v.TattooSlotFilled)},
                                 {"TattooPerkSlotsRemaining", std::to_string(v.TattooPerkSlotsRemaining)},
                                 {"TimeSpentInMenu", AnalyticsTenthsText(v.TimeSpentInMenu)}})) {}

TattooPerksNoBuyAnalyticsEvent::TattooPerksNoBuyAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName),
                     EventTexts({{"SessionID", v.SessionID},
                                 {"TattooBoughtPerkFor", v.TattooBoughtPerkFor},
                                 {"TattooPerkSlotsRemaining", std::to_string(v.TattooPerkSlotsRemaining)},
                                 {"TimeSpentInMenu", AnalyticsTenthsText(v.TimeSpentInMenu)}})) {}

void TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    if (!gear) return;
    TattooPerksNoBuyAnalyticsEvent::Values event;
    event.SessionID = std::to_string(AnalyticsSubmitter::SessionID());
    event.TattooBoughtPerkFor = gear->GetCurrentGearID();
    if (CustomisationPlayer* player = gear->GetPlayer())
        event.TattooPerkSlotsRemaining = player->GetRemainingSlotsOnTattoo(event.TattooBoughtPerkFor);
    event.TimeSpentInMenu = UtcNow().seconds_since(gear->timeEnteredTattoos);
    AnalyticsSubmitter::Submit(TattooPerksNoBuyAnalyticsEvent(event));
}

void TattooPerkAnalyticsContainer::describe(eng::TypeBuilder<TattooPerkAnalyticsContainer>& b) {
    b.method("FireNoBuyAnalyticsEvent", &TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent);
}

}  // namespace qs
