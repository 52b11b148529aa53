#pragma once
// The analytics events of a campaign floor and its combat: the floor entered, completed or lost,
// the stars won, the damage taken by enemy type, the combos used, the vest's charges, and the
// tattoo perks taken into a floor or an endless run. Each takes its name's variable part first
// (where it has one), then one attribute per slot in the event's order.
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

// "Floor.Entered" + the floor postfix.
class FloorEnteredAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Floor.Entered";
    FloorEnteredAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::FloorNumber floorNumber,
                               AA::CampaignProgress progress, AA::PlayerDefensePower defensePower,
                               AA::PlayerAttackPower attackPower, AA::PlayerLevel level);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Floor.CompletedTierOne" + the floor postfix: the one tier-one event.
class FloorCompletedTierOneAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Floor.CompletedTierOne";
    FloorCompletedTierOneAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                        AA::FloorNumber floorNumber, AA::SuccessfulEvades evades,
                                        AA::StrikesReceived strikes, AA::ReviveCount revives, AA::TimeTaken timeTaken,
                                        AA::FloorSuccess success, AA::SecondaryObjectivesCompleted objectives,
                                        AA::PerksActive perks, AA::ItemsUsed items, AA::NumEnemiesKilled killed,
                                        AA::ScoreAchieved score, AA::CumulativeGameTime gameTime,
                                        AA::CumulativeMissionTime missionTime,
                                        AA::CumulativeEndlessModeTime endlessTime);
    StatTier Tier() const override { return StatTier::TierOne; }
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Floor.Completed" + the floor postfix, sent for a lost floor too.
class FloorCompletedAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Floor.Completed";
    FloorCompletedAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::FloorNumber floorNumber,
                                 AA::SuccessfulEvades evades, AA::StrikesReceived strikes, AA::ReviveCount revives,
                                 AA::TimeTaken timeTaken, AA::FloorSuccess success,
                                 AA::SecondaryObjectivesCompleted objectives, AA::PerksActive perks,
                                 AA::ItemsUsed items, AA::NumEnemiesKilled killed, AA::NumSmartBombUsed smartBombs,
                                 AA::ScoreAchieved score, AA::CumulativeGameTime gameTime,
                                 AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Floor.Completed_First_Time" + the floor postfix.
class FloorCompletedFirstTimeAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Floor.Completed_First_Time";
    FloorCompletedFirstTimeAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                          AA::FloorNumber floorNumber, AA::SuccessfulEvades evades,
                                          AA::StrikesReceived strikes, AA::ReviveCount revives, AA::TimeTaken timeTaken,
                                          AA::FloorSuccess success, AA::SecondaryObjectivesCompleted objectives,
                                          AA::PerksActive perks, AA::ItemsUsed items, AA::NumEnemiesKilled killed,
                                          AA::ScoreAchieved score, AA::CumulativeGameTime gameTime,
                                          AA::CumulativeMissionTime missionTime,
                                          AA::CumulativeEndlessModeTime endlessTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Floor.Completed_Any": every floor's end, won or lost, with what the player wore.
class FloorCompletedAllAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Floor.Completed_Any";
    FloorCompletedAllAnalyticsEvent(AA::SessionID session, AA::SecondaryObjectivesCompleted objectives,
                                    AA::CampaignProgress progress, AA::PlayerLevel level, AA::PerksActive perks,
                                    AA::PlayerGunEquipped gun, AA::PlayerTattooEquipped tattoos,
                                    AA::PlayerClothesEquipped clothes, AA::FloorId floor, AA::FloorSuccess success,
                                    AA::ScoreAchieved score);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Rewards.Stars_Achieved" + "_" and the star count.
class StarsAchievedAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Rewards.Stars_Achieved";
    StarsAchievedAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::FloorId floor,
                                AA::ScoreAchieved score, AA::PlayerLevel level, AA::PlayerDefensePower defensePower,
                                AA::PlayerAttackPower attackPower);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Combat.Melee_Damage": the melee hits taken from each enemy type, in type order.
class MeleeDamageAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Combat.Melee_Damage";
    MeleeDamageAnalyticsEvent(AA::SessionID session, AA::FloorId floor, AA::EnemyDamageCaused brokenWheel,
                              AA::EnemyDamageCaused toxicYouth, AA::EnemyDamageCaused ghoul,
                              AA::EnemyDamageCaused knifeHigh, AA::EnemyDamageCaused knifeLow,
                              AA::EnemyDamageCaused knifeMixed, AA::EnemyDamageCaused barrel,
                              AA::EnemyDamageCaused samurai, AA::EnemyDamageCaused albino, AA::EnemyDamageCaused voodoo,
                              AA::EnemyDamageCaused baller, AA::EnemyDamageCaused fatBoss);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Combat.Ranged_Damage": the projectile hits taken from each thrower type.
class RangedDamageAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Combat.Ranged_Damage";
    RangedDamageAnalyticsEvent(AA::SessionID session, AA::FloorId floor, AA::EnemyDamageCaused knifeLow,
                               AA::EnemyDamageCaused knifeHigh, AA::EnemyDamageCaused knifeMixed,
                               AA::EnemyDamageCaused barrel, AA::EnemyDamageCaused fatBoss);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Combat.Combo_List": the level's per-combo counts.
class ComboListAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Combat.Combo_List";
    ComboListAnalyticsEvent(AA::SessionID session, AA::FloorId floor, AA::ComboList combos);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "Combat.Equipment_Used": the vest's charges left of those it started with.
class CombatEquipmentUsedEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Combat.Equipment_Used";
    CombatEquipmentUsedEvent(AA::SessionID session, AA::VestChargesRemaining remaining, AA::VestChargesAtStart atStart);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "tattoo.perks_used": the equipped tattoo's three perk slots as a floor or a run starts.
class TattooPerksUsedAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "tattoo.perks_used";
    TattooPerksUsedAnalyticsEvent(AA::SessionID session, AA::GameMode mode, AA::PlayerTattooEquipped tattoos,
                                  AA::TattooPerkSlotsRemaining slotsRemaining, AA::TattooPerkItem item1,
                                  AA::TattooPerkTimeRemaining time1, AA::PerkAppliesToGameMode applies1,
                                  AA::TattooPerkItem item2, AA::TattooPerkTimeRemaining time2,
                                  AA::PerkAppliesToGameMode applies2, AA::TattooPerkItem item3,
                                  AA::TattooPerkTimeRemaining time3, AA::PerkAppliesToGameMode applies3);
    // The event of the profile's equipped tattoo now, for a floor or run of that mode; the slots
    // read empty without a profile.
    static TattooPerksUsedAnalyticsEvent ForEquippedTattoo(AA::GameMode::Mode mode);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
