/*
 * Builds the endless-mode events: each constructor hands the AnalyticsEvent base a name and an
 * attribute list and does nothing more in its own body. The name is turned from a constexpr
 * string_view into an owning string on the way. AttributeListOf makes one heap-allocated slot per
 * argument in the order written, so the order inside that call, not the order of the parameters,
 * decides the order of the attributes. Arguments wrapped in std::move give their contents to the
 * slot; the others are copied into it.
 */
#include "analytics/events/endless_events.hpp"

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace Attr = AnalyticsAttributes;

// The moved parameters are spent once the list is built, so code added to the body must not read
// clothes, tattoos, attack, defense or perks.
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

// The collected pair goes before the redeemed pair, and each pair is mission time, then endless
// time.
EndlessModeRedeemMysteryItemEvent::EndlessModeRedeemMysteryItemEvent(
    Attr::SessionID session, Attr::InventoryItem item, Attr::FloorId floor,
    Attr::PerkCollectedMissionTime collectedMissionTime, Attr::PerkCollectedEndlessTime collectedEndlessTime,
    Attr::PerkRedeemedMissionTime redeemedMissionTime, Attr::PerkRedeemedEndlessTime redeemedEndlessTime)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(item), floor, collectedMissionTime, collectedEndlessTime,
                                     redeemedMissionTime, redeemedEndlessTime)) {}

// Both halves become std::string first because C++17 has no operator+ for a string and a
// string_view. No separator is added, so a postfix has to bring its own.
EndlessPurchaseAnalyticsEvent::EndlessPurchaseAnalyticsEvent(std::string_view eventNamePostfix, Attr::SessionID session)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(eventNamePostfix), AttributeListOf(session)) {}

// The arrays are spelled out index by index because AttributeListOf makes one slot per argument,
// and a whole array would end up as a single slot. That gives 2 + 12 + 5 + 12 = 31 slots. If an
// array grows, its new index must be added here too, or that figure is silently left out.
EndlessWaveCompletedAnalyticsEvent::EndlessWaveCompletedAnalyticsEvent(
    Attr::SessionID session, Attr::EndlessWaveReached wave, const std::array<Melee, 12>& m,
    const std::array<Ranged, 5>& r, Attr::PunchDamage punches, Attr::KicksDamage kicks, Attr::WeaponDamage weapons,
    Attr::NumCombosExecuted combos, Attr::HealthLost healthLost, Attr::SmartBombsUsed smartBombsUsed,
    Attr::SmartBombsRemaining smartBombsRemaining, Attr::CashBagsCollectedCount cashBags,
    Attr::BonusBagsCollectedCount bonusBags, Attr::EndlessWaveTime waveTime, Attr::VestChargesRemaining vestRemaining,
    Attr::VestChargesUsed vestUsed)
    : AnalyticsEvent(
          std::string(EventName),
          AttributeListOf(session, wave, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], r[0],
                          r[1], r[2], r[3], r[4], punches, kicks, weapons, combos, healthLost, smartBombsUsed,
                          smartBombsRemaining, cashBags, bonusBags, waveTime, vestRemaining, vestUsed)) {}

EndlessModeDiedAnalyticsEvent::EndlessModeDiedAnalyticsEvent(
    Attr::SessionID session, Attr::EndlessWaveReached wave, Attr::DidRevive didRevive, Attr::Killer killer,
    Attr::DiedFrom diedFrom, Attr::EnemyMisses misses, Attr::NumPunchesContacted punches, Attr::NumKicksContacted kicks,
    Attr::NumWeaponsContacted weapons, Attr::EnemiesOnScreen enemiesOnScreen, Attr::HealthAtWaveStart healthAtWaveStart)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, wave, didRevive, killer, std::move(diedFrom), misses, punches, kicks,
                                     weapons, enemiesOnScreen, healthAtWaveStart)) {}

}  // namespace qs
