#include "analytics/events/tattoo_perk_events.hpp"

#include "analytics/events/tutorial_action_events.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace qs {

AnalyticsEvent PurchasedTattooPerkAnalyticsEvent::ToEvent() const {
    return {std::string(Name),
            {{"SessionID", SessionID},
             {"TattooPerkPurchased", TattooPerkPurchased},
             {"TattooBoughtPerkFor", TattooBoughtPerkFor},
             {"TattooSlotFilled", std::to_string(TattooSlotFilled)},
             {"TattooPerkSlotsRemaining", std::to_string(TattooPerkSlotsRemaining)},
             {"TimeSpentInMenu", AnalyticsTenthsText(TimeSpentInMenu)}}};
}

AnalyticsEvent TattooPerksNoBuyAnalyticsEvent::ToEvent() const {
    return {std::string(Name),
            {{"SessionID", SessionID},
             {"TattooBoughtPerkFor", TattooBoughtPerkFor},
             {"TattooPerkSlotsRemaining", std::to_string(TattooPerkSlotsRemaining)},
             {"TimeSpentInMenu", AnalyticsTenthsText(TimeSpentInMenu)}}};
}

void TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    if (!gear) return;
    TattooPerksNoBuyAnalyticsEvent event;
    event.SessionID = AnalyticsSubmitter::SessionID();
    event.TattooBoughtPerkFor = gear->GetCurrentGearID();
    if (CustomisationPlayer* player = gear->GetPlayer())
        event.TattooPerkSlotsRemaining = player->GetRemainingSlotsOnTattoo(event.TattooBoughtPerkFor);
    event.TimeSpentInMenu = UtcNow().seconds_since(gear->timeEnteredTattoos);
    AnalyticsSubmitter::Submit(event.ToEvent());
}

void TattooPerkAnalyticsContainer::describe(eng::TypeBuilder<TattooPerkAnalyticsContainer>& b) {
    b.method("FireNoBuyAnalyticsEvent", &TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent);
}

}  // namespace qs
