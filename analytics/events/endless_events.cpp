#include "analytics/events/endless_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace Attr = AnalyticsAttributes;

EndlessModeStartedAnalyticsEvent::EndlessModeStartedAnalyticsEvent(
    Attr::SessionID session, Attr::PlayerClothesEquipped clothes, Attr::PlayerTattooEquipped tattoos,
    Attr::PlayerAttackPower attack, Attr::PlayerDefensePower defense, Attr::PerksActive perks,
    Attr::CumulativeGameTime gameTime, Attr::CumulativeMissionTime missionTime,
    Attr::CumulativeEndlessModeTime endlessTime, Attr::EndlessFirstTime firstTime)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, std::move(clothes), std::move(tattoos),
                                                             std::move(attack), std::move(defense), std::move(perks),
                                                             gameTime, missionTime, endlessTime, firstTime)) {}

EndlessModeFinishedAnalyticsEvent::EndlessModeFinishedAnalyticsEvent(
    Attr::SessionID session, Attr::EndlessWaveReached wave, Attr::CashBagsCollectedCount cashBags,
    Attr::BonusBagsCollectedCount bonusBags, Attr::CashBagsCollectedTotal cashTotal, Attr::ReviveCount revives,
    Attr::EndlessFriendsOvertaken friendsOvertaken, Attr::DidQuit quit, Attr::CumulativeGameTime gameTime,
    Attr::CumulativeMissionTime missionTime, Attr::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, wave, cashBags, bonusBags, cashTotal, revives, friendsOvertaken, quit,
                                     gameTime, missionTime, endlessTime)) {}

EndlessModeRedeemMysteryItemEvent::EndlessModeRedeemMysteryItemEvent(
    Attr::SessionID session, Attr::InventoryItem item, Attr::FloorId floor,
    Attr::PerkCollectedMissionTime collectedMissionTime, Attr::PerkCollectedEndlessTime collectedEndlessTime,
    Attr::PerkRedeemedMissionTime redeemedMissionTime, Attr::PerkRedeemedEndlessTime redeemedEndlessTime)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(item), floor, collectedMissionTime, collectedEndlessTime,
                                     redeemedMissionTime, redeemedEndlessTime)) {}

EndlessPurchaseAnalyticsEvent::EndlessPurchaseAnalyticsEvent(std::string_view eventNamePostfix, Attr::SessionID session)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(eventNamePostfix), AttributeListOf(session)) {}

}  // namespace qs
