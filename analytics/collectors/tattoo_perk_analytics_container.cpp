/*
 * Reports a visit to the tattoo perks that ended without a purchase, reading the tattoo, its
 * remaining slots and the entry time from the gear shop at the moment of the call. Whether
 * something was bought is not checked here, so the caller decides when the event applies.
 */
#include "analytics/collectors/tattoo_perk_analytics_container.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/tattoo_perk_events.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace qs {

void TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    // A missing shop gives a null player too, so the one check below covers both cases, and past
    // it gear is known to be non-null.
    CustomisationPlayer* player = gear ? gear->GetPlayer() : nullptr;
    if (!player) {
        eng::Log::warning(gear ? "Tattoo perk exit not reported: the gear shop has no profile"
                               : "Tattoo perk exit not reported: no gear shop on CustomisationCentral");
        return;
    }
    namespace Attr = AnalyticsAttributes;
    const std::string& tattoo = gear->GetCurrentGearID();
    AnalyticsSubmitter::Submit(
        TattooPerksNoBuyAnalyticsEvent(Attr::SessionID::CurrentID(), Attr::TattooBoughtPerkFor(tattoo),
                                       Attr::TattooPerkSlotsRemaining(player->GetRemainingSlotsOnTattoo(tattoo)),
                                       Attr::TimeSpentInMenu(TimeSpanBetween(UtcNow(), gear->timeEnteredTattoos))));
}

void TattooPerkAnalyticsContainer::describe(eng::TypeBuilder<TattooPerkAnalyticsContainer>& b) {
    b.method("FireNoBuyAnalyticsEvent", &TattooPerkAnalyticsContainer::FireNoBuyAnalyticsEvent);
}

}  // namespace qs
