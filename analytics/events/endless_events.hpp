/*
 * Pairs each moment of an endless run with a class that fixes the event's name at compile time and
 * takes its attributes through one constructor. An event is complete once constructed: the name
 * and attributes go to the AnalyticsEvent base, and the classes here add no data members or
 * setters of their own. The caller then passes a provider to Submit, which hands it to one of the
 * base's submit methods. Which of those methods an override picks decides how the event is
 * treated.
 */
#pragma once
#include <array>
// The endless run's start and end reports, the redemption of a mystery item collected in a run,
// and the purchase event class the game defines but never builds.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct EndlessModeStartedAnalyticsEvent : AnalyticsEvent {
    // The constructor copies this text into the base, so a change here renames the event, and
    // anything that looks the event up by name has to follow.
    static constexpr std::string_view EventName = "Endless.Started";
    // Attack power comes before defense power here, while FloorEnteredAnalyticsEvent and
    // StarsAchievedAnalyticsEvent put defense first.
    EndlessModeStartedAnalyticsEvent(
        AnalyticsAttributes::SessionID session, AnalyticsAttributes::PlayerClothesEquipped clothes,
        AnalyticsAttributes::PlayerTattooEquipped tattoos, AnalyticsAttributes::PlayerAttackPower attack,
        AnalyticsAttributes::PlayerDefensePower defense, AnalyticsAttributes::PerksActive perks,
        AnalyticsAttributes::CumulativeGameTime gameTime, AnalyticsAttributes::CumulativeMissionTime missionTime,
        AnalyticsAttributes::CumulativeEndlessModeTime endlessTime, AnalyticsAttributes::EndlessFirstTime firstTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// CashBagsCollectedCount and CashBagsCollectedTotal are separate attributes of this event, with
// the bonus bag count between them, so check which of the two a value belongs to.
struct EndlessModeFinishedAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Endless.Finished";
    EndlessModeFinishedAnalyticsEvent(
        AnalyticsAttributes::SessionID session, AnalyticsAttributes::EndlessWaveReached wave,
        AnalyticsAttributes::CashBagsCollectedCount cashBags, AnalyticsAttributes::BonusBagsCollectedCount bonusBags,
        AnalyticsAttributes::CashBagsCollectedTotal cashTotal, AnalyticsAttributes::ReviveCount revives,
        AnalyticsAttributes::EndlessFriendsOvertaken friendsOvertaken, AnalyticsAttributes::DidQuit quit,
        AnalyticsAttributes::CumulativeGameTime gameTime, AnalyticsAttributes::CumulativeMissionTime missionTime,
        AnalyticsAttributes::CumulativeEndlessModeTime endlessTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// A consumable redeemed that a run collected: the play totals when it was collected and now.
class EndlessModeRedeemMysteryItemEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Endless.Used_Mystery_Item";
    // Subtracting a collected total from the redeemed total of the same clock gives the play that
    // passed while the item was held: 300 at collection and 420 at redemption leave 120.
    EndlessModeRedeemMysteryItemEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::InventoryItem item,
                                      AnalyticsAttributes::FloorId floor,
                                      AnalyticsAttributes::PerkCollectedMissionTime collectedMissionTime,
                                      AnalyticsAttributes::PerkCollectedEndlessTime collectedEndlessTime,
                                      AnalyticsAttributes::PerkRedeemedMissionTime redeemedMissionTime,
                                      AnalyticsAttributes::PerkRedeemedEndlessTime redeemedEndlessTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// Never delivered.
struct EndlessPurchaseAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "EndlessPurchaseAnalyticsEvent";
    // The postfix is copied into the event's name during construction, so the text behind the view
    // only has to outlive this call.
    EndlessPurchaseAnalyticsEvent(std::string_view eventNamePostfix, AnalyticsAttributes::SessionID session);
    // Calls SubmitNone where the other events here call SubmitNamed; that choice alone keeps the
    // event from being delivered.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNone(provider); }
};

// "Endless.Wave_Completed": one wave's own figures, each against the last wave's end.
class EndlessWaveCompletedAnalyticsEvent : public AnalyticsEvent {
public:
    // The class does no subtraction itself. For a damage total of 25 at the last wave's end and 40
    // now, the builder of the event has to pass 15.
    static constexpr std::string_view EventName = "Endless.Wave_Completed";
    using Melee = AnalyticsAttributes::EnemyActualDamageCaused;
    using Ranged = AnalyticsAttributes::EnemyActualRangedDamageCaused;
    // The melee figures in enemy type order, BrokenWheel to FatBoss; the ranged ones for
    // KnifeLow, KnifeHigh, KnifeMixed, Barrel and FatBoss.
    EndlessWaveCompletedAnalyticsEvent(
        AnalyticsAttributes::SessionID session, AnalyticsAttributes::EndlessWaveReached wave,
        const std::array<Melee, 12>& melee, const std::array<Ranged, 5>& ranged,
        AnalyticsAttributes::PunchDamage punches, AnalyticsAttributes::KicksDamage kicks,
        AnalyticsAttributes::WeaponDamage weapons, AnalyticsAttributes::NumCombosExecuted combos,
        AnalyticsAttributes::HealthLost healthLost, AnalyticsAttributes::SmartBombsUsed smartBombsUsed,
        AnalyticsAttributes::SmartBombsRemaining smartBombsRemaining,
        AnalyticsAttributes::CashBagsCollectedCount cashBags, AnalyticsAttributes::BonusBagsCollectedCount bonusBags,
        AnalyticsAttributes::EndlessWaveTime waveTime, AnalyticsAttributes::VestChargesRemaining vestRemaining,
        AnalyticsAttributes::VestChargesUsed vestUsed);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Endless.Death": the player's answer to the revive offer, with what killed them.
class EndlessModeDiedAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Endless.Death";
    // The answer to the revive offer is a constructor argument, so the event can be built only
    // after the player has answered, not at the moment of death.
    EndlessModeDiedAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::EndlessWaveReached wave,
                                  AnalyticsAttributes::DidRevive didRevive, AnalyticsAttributes::Killer killer,
                                  AnalyticsAttributes::DiedFrom diedFrom, AnalyticsAttributes::EnemyMisses misses,
                                  AnalyticsAttributes::NumPunchesContacted punches,
                                  AnalyticsAttributes::NumKicksContacted kicks,
                                  AnalyticsAttributes::NumWeaponsContacted weapons,
                                  AnalyticsAttributes::EnemiesOnScreen enemiesOnScreen,
                                  AnalyticsAttributes::HealthAtWaveStart healthAtWaveStart);
    // Submit is const, so sending leaves the event's own name and attributes as the constructor
    // set them.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
