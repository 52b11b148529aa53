/*
 * Builds the floor, combat and tattoo perk events by giving the AnalyticsEvent base a finished
 * name and an ordered attribute list. Events with a variable name join prefix and postfix through
 * Named; the others use their fixed EventName. Most constructors only pass on values worked out by
 * their caller. The exception in approach is ForEquippedTattoo, which reads the player's profile
 * and the clock itself, fills three local slots, and then goes through the ordinary constructor.
 * The order of arguments inside each AttributeListOf call is the order of the attributes in the
 * event.
 */
#include "analytics/events/floor_events.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_attributes.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {
// Joins the two parts with nothing between them: "Rewards.Stars_Achieved" and "_3" give
// "Rewards.Stars_Achieved_3", and an empty postfix leaves the prefix alone. The result owns its
// text, so neither view has to outlive the call.
std::string Named(std::string_view prefix, std::string_view postfix) {
    std::string name(prefix);
    name += postfix;
    return name;
}
}  // namespace

// Takes a FloorNumber, as the three completion events with a postfix do; the events without one
// that name a floor take a FloorId instead.
FloorEnteredAnalyticsEvent::FloorEnteredAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                                       AA::FloorNumber floorNumber, AA::CampaignProgress progress,
                                                       AA::PlayerDefensePower defensePower,
                                                       AA::PlayerAttackPower attackPower, AA::PlayerLevel level)
    : AnalyticsEvent(
          Named(NamePrefix, eventNamePostfix),
          AttributeListOf(session, floorNumber, progress, std::move(defensePower), std::move(attackPower), level)) {}

// Has the same fifteen attributes in the same order as the first-time event below. The two differ
// in name prefix and in the Tier override, so a change to one list probably needs the same change
// in the other.
FloorCompletedTierOneAnalyticsEvent::FloorCompletedTierOneAnalyticsEvent(
    std::string_view eventNamePostfix, AA::SessionID session, AA::FloorNumber floorNumber, AA::SuccessfulEvades evades,
    AA::StrikesReceived strikes, AA::ReviveCount revives, AA::TimeTaken timeTaken, AA::FloorSuccess success,
    AA::SecondaryObjectivesCompleted objectives, AA::PerksActive perks, AA::ItemsUsed items,
    AA::NumEnemiesKilled killed, AA::ScoreAchieved score, AA::CumulativeGameTime gameTime,
    AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(Named(NamePrefix, eventNamePostfix),
                     AttributeListOf(session, floorNumber, evades, strikes, revives, timeTaken, std::move(success),
                                     std::move(objectives), std::move(perks), std::move(items), killed, score, gameTime,
                                     missionTime, endlessTime)) {}

// Sixteen slots: the tier-one list plus the smart bomb count, which sits between the enemies
// killed and the score. Attributes after it are therefore one place later than in the tier-one and
// first-time events.
FloorCompletedAnalyticsEvent::FloorCompletedAnalyticsEvent(
    std::string_view eventNamePostfix, AA::SessionID session, AA::FloorNumber floorNumber, AA::SuccessfulEvades evades,
    AA::StrikesReceived strikes, AA::ReviveCount revives, AA::TimeTaken timeTaken, AA::FloorSuccess success,
    AA::SecondaryObjectivesCompleted objectives, AA::PerksActive perks, AA::ItemsUsed items,
    AA::NumEnemiesKilled killed, AA::NumSmartBombUsed smartBombs, AA::ScoreAchieved score,
    AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(Named(NamePrefix, eventNamePostfix),
                     AttributeListOf(session, floorNumber, evades, strikes, revives, timeTaken, std::move(success),
                                     std::move(objectives), std::move(perks), std::move(items), killed, smartBombs,
                                     score, gameTime, missionTime, endlessTime)) {}

FloorCompletedFirstTimeAnalyticsEvent::FloorCompletedFirstTimeAnalyticsEvent(
    std::string_view eventNamePostfix, AA::SessionID session, AA::FloorNumber floorNumber, AA::SuccessfulEvades evades,
    AA::StrikesReceived strikes, AA::ReviveCount revives, AA::TimeTaken timeTaken, AA::FloorSuccess success,
    AA::SecondaryObjectivesCompleted objectives, AA::PerksActive perks, AA::ItemsUsed items,
    AA::NumEnemiesKilled killed, AA::ScoreAchieved score, AA::CumulativeGameTime gameTime,
    AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(Named(NamePrefix, eventNamePostfix),
                     AttributeListOf(session, floorNumber, evades, strikes, revives, timeTaken, std::move(success),
                                     std::move(objectives), std::move(perks), std::move(items), killed, score, gameTime,
                                     missionTime, endlessTime)) {}

// Uses its own order rather than that of the other completion events: the objectives follow the
// session directly, and the floor, success and score come last.
FloorCompletedAllAnalyticsEvent::FloorCompletedAllAnalyticsEvent(
    AA::SessionID session, AA::SecondaryObjectivesCompleted objectives, AA::CampaignProgress progress,
    AA::PlayerLevel level, AA::PerksActive perks, AA::PlayerGunEquipped gun, AA::PlayerTattooEquipped tattoos,
    AA::PlayerClothesEquipped clothes, AA::FloorId floor, AA::FloorSuccess success, AA::ScoreAchieved score)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(objectives), progress, level, std::move(perks), std::move(gun),
                                     std::move(tattoos), std::move(clothes), floor, std::move(success), score)) {}

// The star count travels only in the name's postfix; no attribute repeats it.
StarsAchievedAnalyticsEvent::StarsAchievedAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                                         AA::FloorId floor, AA::ScoreAchieved score,
                                                         AA::PlayerLevel level, AA::PlayerDefensePower defensePower,
                                                         AA::PlayerAttackPower attackPower)
    : AnalyticsEvent(Named(NamePrefix, eventNamePostfix),
                     AttributeListOf(session, floor, score, level, std::move(defensePower), std::move(attackPower))) {}

// Twelve parameters share one type, so the compiler cannot catch two that are swapped. Knife high
// comes before knife low here.
MeleeDamageAnalyticsEvent::MeleeDamageAnalyticsEvent(AA::SessionID session, AA::FloorId floor,
                                                     AA::EnemyDamageCaused brokenWheel,
                                                     AA::EnemyDamageCaused toxicYouth, AA::EnemyDamageCaused ghoul,
                                                     AA::EnemyDamageCaused knifeHigh, AA::EnemyDamageCaused knifeLow,
                                                     AA::EnemyDamageCaused knifeMixed, AA::EnemyDamageCaused barrel,
                                                     AA::EnemyDamageCaused samurai, AA::EnemyDamageCaused albino,
                                                     AA::EnemyDamageCaused voodoo, AA::EnemyDamageCaused baller,
                                                     AA::EnemyDamageCaused fatBoss)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, floor, brokenWheel, toxicYouth, ghoul, knifeHigh, knifeLow, knifeMixed,
                                     barrel, samurai, albino, voodoo, baller, fatBoss)) {}

// Knife low comes before knife high, the reverse of the melee event, so arguments copied from one
// call to the other would land under the wrong enemy.
RangedDamageAnalyticsEvent::RangedDamageAnalyticsEvent(AA::SessionID session, AA::FloorId floor,
                                                       AA::EnemyDamageCaused knifeLow, AA::EnemyDamageCaused knifeHigh,
                                                       AA::EnemyDamageCaused knifeMixed, AA::EnemyDamageCaused barrel,
                                                       AA::EnemyDamageCaused fatBoss)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, floor, knifeLow, knifeHigh, knifeMixed, barrel, fatBoss)) {}

ComboListAnalyticsEvent::ComboListAnalyticsEvent(AA::SessionID session, AA::FloorId floor, AA::ComboList combos)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, floor, std::move(combos))) {}

CombatEquipmentUsedEvent::CombatEquipmentUsedEvent(AA::SessionID session, AA::VestChargesRemaining remaining,
                                                   AA::VestChargesAtStart atStart)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, remaining, atStart)) {}

// After four general attributes come three groups of item, time left and applicability, one group
// per perk slot, for 4 + 3 × 3 = 13 slots. The groups stay whole so that a reader can match the
// three values of one perk.
TattooPerksUsedAnalyticsEvent::TattooPerksUsedAnalyticsEvent(
    AA::SessionID session, AA::GameMode mode, AA::PlayerTattooEquipped tattoos,
    AA::TattooPerkSlotsRemaining slotsRemaining, AA::TattooPerkItem item1, AA::TattooPerkTimeRemaining time1,
    AA::PerkAppliesToGameMode applies1, AA::TattooPerkItem item2, AA::TattooPerkTimeRemaining time2,
    AA::PerkAppliesToGameMode applies2, AA::TattooPerkItem item3, AA::TattooPerkTimeRemaining time3,
    AA::PerkAppliesToGameMode applies3)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, mode, std::move(tattoos), slotsRemaining, std::move(item1), time1,
                                     applies1, std::move(item2), time2, applies2, std::move(item3), time3, applies3)) {}

// Gathers everything into local slots first and builds the event once at the end, so a missing
// profile, an empty slot and a full one all take the same path and send the same number of
// attributes.
TattooPerksUsedAnalyticsEvent TattooPerksUsedAnalyticsEvent::ForEquippedTattoo(AA::GameMode::Mode mode) {
    // These defaults are what an unfilled slot reports: an empty id, no time left and not
    // applicable.
    struct Slot {
        std::string perkId;
        TimeSpan left{0};
        bool applies = false;
    };
    // The size matches the three groups the constructor takes. A larger array would be filled by
    // the loop, but its extra slots would not reach the event.
    std::array<Slot, 3> slots;
    int slotsRemaining = 0;
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) {
        slotsRemaining = profile->GetRemainingSlotsOnEquippedTattoo();
        // Read once before the loop so that all three perks are measured against the same moment.
        const eng::DateTime now = UtcNow();
        for (int i = 0; i < int(slots.size()); ++i) {
            const std::shared_ptr<CustomisationPlayer::TimeBasedUpgrade> perk =
                profile->GetUpgradeOnEquippedTattooAtIndex(i);
            // A missing perk, or one without its upgrade, keeps the slot's defaults. Skipping
            // rather than stopping matters because a later index may still hold a perk; the order
            // of the two tests keeps a null perk from being dereferenced.
            if (!perk || !perk->upgrade) continue;
            // A reference, so the writes below reach the array; a copy would lose them.
            Slot& slot = slots[size_t(i)];
            slot.perkId = perk->upgrade->uniqueID;
            // A perk that ran out before the floor reports no time left, never a negative one.
            slot.left = TimeSpanFromSeconds(std::max(0.0, double(perk->expireTime.seconds_since(now))));
            using Availability = CustomisationPlayer::UpgradeBase::Mode;
            // A perk made for both modes applies either way. A tower-only perk applies to a tower
            // floor and not to an endless run, and any mode other than Tower is treated here as
            // endless.
            const Availability available = perk->upgrade->ModeAvailable;
            const Availability wanted = mode == AA::GameMode::Mode::Tower ? Availability::Tower : Availability::Endless;
            slot.applies = available == Availability::Both || available == wanted;
        }
    }
    // The number given to each attribute is the array index plus one, so slots[0] is reported as
    // perk 1 and slots[2] as perk 3. The tattoo ids come from AnalyticsSubmitter, outside the
    // profile check above, so they are asked for even when there is no profile.
    return TattooPerksUsedAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::GameMode(mode),
        AA::PlayerTattooEquipped(TextListOf(AnalyticsSubmitter::EquippedTattooSwrveIDs())),
        AA::TattooPerkSlotsRemaining(slotsRemaining), AA::TattooPerkItem(slots[0].perkId, 1),
        AA::TattooPerkTimeRemaining(slots[0].left, 1), AA::PerkAppliesToGameMode(slots[0].applies, 1),
        AA::TattooPerkItem(slots[1].perkId, 2), AA::TattooPerkTimeRemaining(slots[1].left, 2),
        AA::PerkAppliesToGameMode(slots[1].applies, 2), AA::TattooPerkItem(slots[2].perkId, 3),
        AA::TattooPerkTimeRemaining(slots[2].left, 3), AA::PerkAppliesToGameMode(slots[2].applies, 3));
}

}  // namespace qs
