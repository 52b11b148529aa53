/*
 * Counts what happens in a level and turns the counts into analytics events when a floor ends or
 * an endless run starts or finishes. Combat callbacks raise the counters and the per-enemy tables;
 * the first contact is also reported at once. Both floor endings read the floor, times and score
 * once into a FloorEnd, so their events agree, then send the general, combat and tutorial events
 * in a fixed order. The endless collector reads the same counters by difference, so
 * ResetTierOneLevelAnalytics belongs between levels, not inside a run.
 */
#include "analytics/collectors/level_analytics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <type_traits>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/endless_events.hpp"
#include "analytics/events/event_attributes.hpp"
#include "analytics/events/floor_events.hpp"
#include "analytics/events/tutorial_events.hpp"
#include "analytics/events/tutorial_first_action_event.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/core/log.hpp"
#include "frontend/frontend_utils.hpp"
#include "goals/objective_manager.hpp"
#include "goals/score_manager.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/progress_records.hpp"

namespace qs {

// The result indexes the eight-slot kick tables, so whatever comes in, it lies from 0 to 7: FloorE
// gives 3, and a stray value of 9 or -1 gives 7.
std::size_t LevelAnalytics::Slot(KickDirection d) {
    const int i = static_cast<int>(d);
    // A direction outside the table counts only in the total.
    return (i >= 0 && i < AnalyticsAttributes::NumKicksExecuted::kDirectionCount) ? std::size_t(i)
                                                                                  : std::size_t(KickDirection::All);
}

namespace {
// Damage sums stop at the integer limits: a long level of huge hits must not overflow.
void Add(int32_t& total, int32_t amount) { total = profile::SaturatingAdd(total, amount); }
}  // namespace

// Raises the made and damage counters; landed hits are counted apart in OnPlayerHitEnemy. Smart
// bombs add nothing here because OnPlayerUsedSmartBomb counts them.
void LevelAnalytics::OnPlayerAttacked(ActionType kind, KickDirection direction, int32_t damage) {
    switch (kind) {
        case ActionType::Weapon:
            PlayerWeaponSwings += 1;
            Add(PlayerWeaponDamage, damage);
            break;
        case ActionType::Kick: {
            // A NormalNE kick for 30 damage raises slots 1 and 7 by one in the made table and by
            // 30 in the damage table, so slot 7 can be read as the total without summing.
            const std::size_t at = Slot(direction);
            const std::size_t all = std::size_t(KickDirection::All);
            // A kick of no particular direction (All) therefore counts twice in the total.
            PlayerKicksMade[at] += 1;
            PlayerKicksMade[all] += 1;
            Add(PlayerKicksDamage[at], damage);
            Add(PlayerKicksDamage[all], damage);
            break;
        }
        case ActionType::Punch:
            PlayerPunchesMade += 1;
            Add(PlayerPunchesDamage, damage);
            break;
        case ActionType::SmartBomb: break;
    }
}

// Sends one event, then stays silent until the level reset clears the flag. The flag is set before
// the submit, so a hit arriving from inside it cannot send a second event. Without a level manager
// the time is 0.
void LevelAnalytics::ReportFirstContact(ActionType kind, KickDirection direction) {
    if (FirstContactMade) return;
    FirstContactMade = true;
    LevelManager* manager = LevelManager::InstanceIfExists();
    const double elapsed = manager ? double(manager->LevelTime().ElapsedFloatTime()) : 0.0;
    namespace A = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(TutorialFirstActionAnalyticsEvent(A::SessionID::CurrentID(),
                                                                 A::TimeTilFirstContact(TimeSpanFromSeconds(elapsed)),
                                                                 A::FirstContactType(kind, direction)));
}

void LevelAnalytics::OnPlayerUsedSmartBomb() {
    ++PlayerSmartBombs;
    // A bomb has no direction, so All stands in for one. Using a bomb can be the first contact
    // even if it hits nothing.
    ReportFirstContact(ActionType::SmartBomb, KickDirection::All);
}

void LevelAnalytics::OnPlayerHitEnemy(ActionType kind, KickDirection direction) {
    ReportFirstContact(kind, direction);
    switch (kind) {
        case ActionType::Weapon: PlayerWeaponHit += 1; break;
        case ActionType::Kick:
            PlayerKicksHit[Slot(direction)] += 1;
            PlayerKicksHit[std::size_t(KickDirection::All)] += 1;
            break;
        case ActionType::Punch: PlayerPunchesHit += 1; break;
        case ActionType::SmartBomb: break;
    }
}

// Only killing blows count. Kills by gun are a subset of EnemiesKilled, and a contact without an
// attack still counts as a kill.
void LevelAnalytics::OnEnemyContacted(const CombatContact& contact) {
    if (!contact.CausedDeath) return;
    EnemiesKilled += 1;
    const CombatAttack* attack = contact.Attack();
    if (attack && attack->WasGun) EnemiesKilledByGun += 1;
}

// Guards the per-type tables: callers must check here before indexing. Each unknown type is logged
// once, and the level reset does not clear the list of warned types, so the warning does not
// return on later floors with the same collector.
bool LevelAnalytics::InTables(EnemyType type) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < AnalyticsAttributes::EnemyTypeHit::kTypeCount) return true;
    if (std::find(warnedTypes_.begin(), warnedTypes_.end(), i) == warnedTypes_.end()) {
        warnedTypes_.push_back(i);
        eng::Log::warning(
            fmt::format("LevelAnalytics: enemy type {} is outside the tables; its hits count only "
                        "as hits taken",
                        i));
    }
    return false;
}

namespace {

// The attacker's enemy type: a projectile's thrower, or the enemy's authored type. None for an
// attacker of neither kind.
std::optional<LevelAnalytics::EnemyType> AttackerType(const eng::Object* attacker, bool& ranged) {
    ranged = false;
    if (!attacker) return std::nullopt;
    // The projectile is tried first, because its thrower is the enemy to report. A bridge without
    // a projectile falls through to the enemy check below, with ranged still false.
    if (const ProjectileBridge* bridge = attacker->get<ProjectileBridge>()) {
        if (const Projectile* projectile = bridge->Projectile()) {
            ranged = true;
            return projectile->ThrowerType();
        }
    }
    if (const EnemyController* enemy = attacker->get<EnemyController>())
        if (const EnemyParameters* parameters = enemy->EnemyParameters.get()) return parameters->AnalyticsEnemyType;
    return std::nullopt;
}

}  // namespace

void LevelAnalytics::OnPlayerHitByEnemy(const eng::Object* attacker) {
    // Raised before the type is known, so hits by unknown attackers still count as strikes
    // received and the total can exceed the sum of the two tables.
    PlayerHitByEnemy += 1;
    bool ranged = false;
    const std::optional<EnemyType> type = AttackerType(attacker, ranged);
    if (!type || !InTables(*type)) return;
    // These tables count hits, not damage, in spite of their names; the damage sums are kept by
    // OnPlayerHitByEnemyActualDamage.
    EnemyTable& table = ranged ? EnemyRangedDamage : EnemyMeleeDamage;
    table[std::size_t(*type)] += 1;
}

// Keeps two sums per enemy type: the total takes the damage of each hit, the actual leaves out
// hits the vest negated. A hit of 12.7 adds 12 to both, or 12 to the total alone when vestNegated
// is set. Hit counts are not touched, as OnPlayerHitByEnemy raises those.
void LevelAnalytics::OnPlayerHitByEnemyActualDamage(const CombatContact& contact, bool vestNegated) {
    const CombatAttack* attack = contact.Attack();
    bool ranged = false;
    const std::optional<EnemyType> type = AttackerType(contact.Attacker.get(), ranged);
    if (type && attack && InTables(*type)) {
        const std::size_t at = std::size_t(*type);
        // The fraction is cut off; what no counter holds is held to its range.
        const int32_t damage = catalogue::TruncateToInt(attack->Damage);
        Add((ranged ? EnemyRangedTotalDamage : EnemyMeleeTotalDamage)[at], damage);
        if (!vestNegated) Add((ranged ? EnemyRangedActualDamage : EnemyMeleeActualDamage)[at], damage);
        // Left unchanged when the attacker has no known type, so a death report names the last
        // enemy that could be identified.
        lastAttacker = *type;
    }
    // Independent of the attacker's type: the first tag alone is recorded, and an attack without
    // tags keeps the previous one.
    const AttackParameters* parameters = attack ? attack->AttackParameters : nullptr;
    if (parameters && !parameters->TagsNew.empty())
        if (const AttackTag* tag = parameters->TagsNew.front().get()) lastAttackTag = Localization::AssetName(*tag);
}

// Writes one number per combo slot in order, zeros included, so a slot's position in the text
// identifies it, as in "2, 0, 1".
std::string LevelAnalytics::GetComboList() const {
    std::string list;
    for (std::size_t i = 0; i < PlayerCombos.size(); ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(PlayerCombos[i]);
    }
    return list;
}

// Joins without a separator, so "ab" and "cd" give "abcd"; an empty list gives empty text.
std::string LevelAnalytics::BuildAnalyticsAttackStringFromList(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text;
    return joined;
}

namespace {

namespace A = AnalyticsAttributes;

// A floor's end is read from these once; every event of the group carries the same values.
struct FloorEnd {
    // Zero-based indices; one is added only where they go into event text or attributes, while the
    // star and replay calls take them as they are.
    int district = 0, tower = 0, floor = 0;
    std::string postfix;
    int32_t timeTaken = 0;  // whole seconds on the floor timer
    int32_t score = 0;
    int32_t revives = 0;
    // Set by the two callers after BeginFloorEnd: a star count such as "3Star", or "Timeout" or
    // "Death".
    std::string success;
    std::vector<std::string> items;
    A::CumulativeGameTime gameTime{TimeSpan{}};
    A::CumulativeMissionTime missionTime{TimeSpan{}};
    A::CumulativeEndlessModeTime endlessTime{TimeSpan{}};
};

// The times are taken before the floor is added to the mission total, so the floor counts once.
FloorEnd BeginFloorEnd(const HistoricalLevelDataContainer& history, const CurrentLevelDataContainer& current) {
    FloorEnd end;
    // The floor in play, or the one last recorded as played when no floor is current.
    const CurrentLevelData& played = history.justPlayedLevel;
    // All three must be present, otherwise all three come from the history, so a floor id is not
    // mixed from two sources.
    const bool inPlay = current.currentDistrictParams && current.currentTowerParams && current.currentFloorIdx >= 0;
    end.district = inPlay ? current.currentDistrictParams->Index : played.DistrictIndex;
    end.tower = inPlay ? current.currentTowerParams->TowerIndex : played.TowerIndex;
    end.floor = inPlay ? current.currentFloorIdx : played.FloorIndex;
    end.postfix = AnalyticsEventNames::FloorPostfix(end.district + 1, end.tower + 1).TextValue();
    end.gameTime = A::CumulativeGameTime::CurrentCumulativeTime();
    end.missionTime = A::CumulativeMissionTime::CurrentCumulativeTime();
    end.endlessTime = A::CumulativeEndlessModeTime::CurrentCumulativeTime();
    LevelManager* manager = LevelManager::InstanceIfExists();
    if (manager) {
        // This submits the play time as well as reading the timer, so BeginFloorEnd must run once
        // per floor end.
        AnalyticsSubmitter::SubmitPlaytimeEnd(manager->LevelTime().ElapsedFloatTime());
        end.timeTaken = manager->LevelTime().ElapsedTime();
        end.revives = manager->NumRevivesApplied;
    }
    if (const ScoreManager* scores = ScoreManager::Instance())
        end.score = catalogue::FloorToInt(scores->CurrentScore());
    end.items = AnalyticsSubmitter::EquippedItemSwrveIDs();
    return end;
}

A::FloorId FloorIdOf(const FloorEnd& end, bool endless) {
    // Indices 0, 1 and 9 become 1, 2 and 10, which read as "D01_T02_F10".
    return A::FloorId(end.district + 1, end.tower + 1, end.floor + 1, endless);
}

A::CampaignProgress LatestCompletedProgress(const HistoricalLevelDataContainer& history) {
    const CurrentLevelData& latest = history.LatestCompletedLevel;
    return A::CampaignProgress(latest.DistrictIndex + 1, latest.TowerIndex + 1, latest.FloorIndex + 1);
}

// Sent for completed and failed floors alike; the success text tells them apart.
void SubmitFloorCompleted(const LevelAnalytics& a, const FloorEnd& end) {
    AnalyticsSubmitter::Submit(FloorCompletedAnalyticsEvent(
        end.postfix, A::SessionID::CurrentID(), A::FloorNumber(end.floor + 1), A::SuccessfulEvades(a.PlayerEvades),
        A::StrikesReceived(a.PlayerHitByEnemy), A::ReviveCount(end.revives),
        A::TimeTaken(TimeSpanFromSeconds(end.timeTaken)), A::FloorSuccess(end.success),
        A::SecondaryObjectivesCompleted({}), A::PerksActive(TextListOf(AnalyticsSubmitter::EquippedPerkSwrveIDs())),
        A::ItemsUsed(TextListOf(end.items)), A::NumEnemiesKilled(AnalyticsSubmitter::EnemiesKilled()),
        A::NumSmartBombUsed(a.PlayerSmartBombs), A::ScoreAchieved(end.score), end.gameTime, end.missionTime,
        end.endlessTime));
}

void SubmitFloorCompletedAny(const HistoricalLevelDataContainer& history, const FloorEnd& end) {
    AnalyticsSubmitter::Submit(FloorCompletedAllAnalyticsEvent(
        A::SessionID::CurrentID(), A::SecondaryObjectivesCompleted({}), LatestCompletedProgress(history),
        A::PlayerLevel::CurrentLevel(), A::PerksActive(TextListOf(AnalyticsSubmitter::EquippedPerkSwrveIDs())),
        A::PlayerGunEquipped(AnalyticsSubmitter::EquippedGunSwrveID()),
        A::PlayerTattooEquipped(TextListOf(AnalyticsSubmitter::EquippedTattooSwrveIDs())),
        A::PlayerClothesEquipped(TextListOf(AnalyticsSubmitter::EquippedClothingSwrveIDs())), FloorIdOf(end, false),
        A::FloorSuccess(end.success), A::ScoreAchieved(end.score)));
}

// Both floor ends send the same tutorial statistics; then the play counts towards the floor's
// replays and the tutorial may be over.
template <class Event>
void SubmitTutorialFloorEnd(const LevelAnalytics& a, const FloorEnd& end) {
    // Nothing below applies outside the starting tutorial, and that includes the replay count and
    // the completion check.
    if (!AnalyticsSubmitter::StartTutorialActive()) return;
    LevelManager* manager = LevelManager::InstanceIfExists();
    // Read before ReplayFloor below, so the event gives the plays before this one.
    const int replays = manager ? manager->GetFloorReplayCount(end.district, end.tower, end.floor) : 0;
    const auto all = LevelAnalytics::KickDirection::All;
    AnalyticsSubmitter::Submit(Event(TutorialFloorStatistics{
        A::SessionID::CurrentID(), FloorIdOf(end, false), A::NumPunchesExecuted(a.PlayerPunchesMade),
        A::NumPunchesContacted(a.PlayerPunchesHit), A::NumKicksExecuted(a.KicksMade(all), all),
        A::NumKicksContacted(a.PlayerKicksHitTotal(), all), A::NumWeaponSwings(a.PlayerWeaponSwings),
        A::NumWeaponsContacted(a.PlayerWeaponHit), A::NumCombosExecuted(a.PlayerCombosComplete),
        A::StrikesReceived(a.PlayerHitByEnemy), A::NumEnemyStrikesMissed(a.EnemyMisses),
        A::SuccessfulEvades(a.PlayerEvades), A::FloorReplayCount(replays),
        A::TimeTaken(TimeSpanFromSeconds(end.timeTaken)), end.gameTime, end.missionTime, end.endlessTime}));
    // Decided at compile time from the event type: a completed tutorial floor also sends its
    // progress, a failed one does not.
    if constexpr (std::is_same_v<Event, TutorialFloorCompletedAnalyticsEvent>) {
        using K = LevelAnalytics::KickDirection;
        // Progress needs hits by direction, so the calls below read the separate slots and leave
        // out the total in slot 7.
        auto kicks = [&](K d) { return A::NumKicksContacted(a.PlayerKicksHit[std::size_t(d)], d); };
        AnalyticsSubmitter::Submit(TutorialFloorProgressAnalyticsEvent(
            A::SessionID::CurrentID(), A::FloorEnteredCount(AnalyticsSubmitter::NumTutorialLevelsStarted()),
            FloorIdOf(end, false), A::NumPunchesContacted(a.PlayerPunchesHit), kicks(K::NormalE), kicks(K::NormalNE),
            kicks(K::NormalSE), kicks(K::FloorE), kicks(K::FloorNE), kicks(K::AerialE), kicks(K::AerialSE),
            A::NumJumps(a.PlayerJumps), A::NumCrouches(a.PlayerCrouches), A::NumCombosExecuted(a.PlayerCombosComplete),
            A::NumSmartBombUsed(a.PlayerSmartBombs), A::NumWeaponsContacted(a.PlayerWeaponHit)));
    }
    // Both calls come after the events: the first changes the replay count reported above, and the
    // second may end the tutorial state tested at the top.
    if (manager) manager->ReplayFloor(end.district, end.tower, end.floor);
    AnalyticsSubmitter::CheckTutorialComplete();
}

}  // namespace

// Refreshes the vest fields just before they are sent. Whatever cannot be found keeps its earlier
// value, which is 0 after a reset.
void LevelAnalytics::GetVestCounts() {
    if (const PlayerController* player = PlayerController::LocalPlayer())
        if (const PlayerStrikeReceiver* receiver = player->object().get<PlayerStrikeReceiver>()) {
            int durability = 0;
            receiver->GetLiveVestCondition(VestChargesRemaining, durability);
        }
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        TotalVestCharges = profile->GetEquippedVestHealthCap();
}

// Sends the per-enemy hit tables, the combos and the vest condition for the floor last played. It
// reads that floor from the history rather than from FloorEnd, so the history must already name it
// when a floor end is reported. Without a manager the indices stay 0 and the id reads
// "D01_T01_F01".
void LevelAnalytics::SendCombatCounts() {
    ++CombatCountsSent;
    int d = 0, t = 0, f = 0;
    bool endless = false;
    if (LevelManager* manager = LevelManager::InstanceIfExists()) {
        const HistoricalLevelDataContainer& history = *manager->HistoricalContainer();
        d = history.justPlayedLevel.DistrictIndex;
        t = history.justPlayedLevel.TowerIndex;
        f = history.justPlayedLevel.FloorIndex;
        endless = history.LastCompletedLevel.IsEndless;
    }
    const A::FloorId floor(d + 1, t + 1, f + 1, endless);
    using E = EnemyType;
    // The figures are numbers of hits from OnPlayerHitByEnemy, even though the event and attribute
    // speak of damage.
    auto melee = [&](E type) { return A::EnemyDamageCaused(type, EnemyMeleeDamage[std::size_t(type)]); };
    auto ranged = [&](E type) { return A::EnemyDamageCaused(type, EnemyRangedDamage[std::size_t(type)]); };
    AnalyticsSubmitter::Submit(MeleeDamageAnalyticsEvent(
        A::SessionID::CurrentID(), floor, melee(E::BrokenWheel), melee(E::ToxicYouth), melee(E::Ghoul),
        melee(E::KnifeHigh), melee(E::KnifeLow), melee(E::KnifeMixed), melee(E::Barrel), melee(E::Samurai),
        melee(E::Albino), melee(E::Voodoo), melee(E::Baller), melee(E::FatBoss)));
    AnalyticsSubmitter::Submit(RangedDamageAnalyticsEvent(A::SessionID::CurrentID(), floor, ranged(E::KnifeLow),
                                                          ranged(E::KnifeHigh), ranged(E::KnifeMixed),
                                                          ranged(E::Barrel), ranged(E::FatBoss)));
    AnalyticsSubmitter::Submit(ComboListAnalyticsEvent(A::SessionID::CurrentID(), floor, A::ComboList(GetComboList())));
    // Must come before the equipment event, which reads the two fields this fills.
    GetVestCounts();
    AnalyticsSubmitter::Submit(CombatEquipmentUsedEvent(A::SessionID::CurrentID(),
                                                        A::VestChargesRemaining(VestChargesRemaining),
                                                        A::VestChargesAtStart(TotalVestCharges)));
}

// Order matters: BeginFloorEnd gathers the values, the star text and the weapon entry complete
// them, and only then are events built. The tutorial step comes last because it updates the replay
// count and may end the tutorial.
void LevelAnalytics::OnFloorComplete(const HistoricalLevelDataContainer& history,
                                     const CurrentLevelDataContainer& current, bool firstCompletion) {
    ++FloorsCompleted;
    LastFirstCompletion = firstCompletion;
    FloorEnd end = BeginFloorEnd(history, current);
    LevelManager* manager = LevelManager::InstanceIfExists();
    const bool perfect = !(manager && manager->WasPlayerHitThisLevel());
    // The timer's whole seconds are multiplied by 1000 after widening to 64 bits, so a long time
    // cannot overflow: 95 becomes 95000.
    const int stars = FrontendUtils::CalculateStarCount(end.district, end.tower, end.floor, end.score,
                                                        int64_t(end.timeTaken) * 1000, perfect);
    end.success = std::to_string(stars) + "Star";
    // The weapon's rounds go in as one entry: smart bombs used plus the rounds left, then the
    // weapon's single round.
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
        profile && profile->HasEquippedWeapon()) {
        const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
        const std::optional<std::string> round =
            map ? map->GetSingleAmmoSwrveID(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel())
                : std::nullopt;
        const int64_t rounds = int64_t(PlayerSmartBombs) + profile->GetEquippedWeaponAmmo();
        // Two bombs used and five rounds left give "7x" followed by the round's id; without an id
        // the entry is just "7x". It must be added before the events below, which read the items
        // from end.
        end.items.push_back(std::to_string(rounds) + "x" + round.value_or(""));
    }
    // The tier-one and first-time events take the same arguments, so one lambda builds either. The
    // tag carries only a type, from which the event to build is read; end is captured by reference
    // and must be complete before the first call.
    const auto floorEvent = [&](auto tag) {
        using Event = typename decltype(tag)::type;
        return Event(end.postfix, A::SessionID::CurrentID(), A::FloorNumber(end.floor + 1),
                     A::SuccessfulEvades(PlayerEvades), A::StrikesReceived(PlayerHitByEnemy),
                     A::ReviveCount(end.revives), A::TimeTaken(TimeSpanFromSeconds(end.timeTaken)),
                     A::FloorSuccess(end.success), A::SecondaryObjectivesCompleted({}),
                     A::PerksActive(TextListOf(AnalyticsSubmitter::EquippedPerkSwrveIDs())),
                     A::ItemsUsed(TextListOf(end.items)), A::NumEnemiesKilled(AnalyticsSubmitter::EnemiesKilled()),
                     A::ScoreAchieved(end.score), end.gameTime, end.missionTime, end.endlessTime);
    };
    AnalyticsSubmitter::Submit(floorEvent(std::type_identity<FloorCompletedTierOneAnalyticsEvent>{}));
    SubmitFloorCompleted(*this, end);
    if (firstCompletion)
        AnalyticsSubmitter::Submit(floorEvent(std::type_identity<FloorCompletedFirstTimeAnalyticsEvent>{}));
    SubmitFloorCompletedAny(history, end);
    AnalyticsSubmitter::Submit(StarsAchievedAnalyticsEvent(
        "_" + std::to_string(stars), A::SessionID::CurrentID(), FloorIdOf(end, false), A::ScoreAchieved(end.score),
        A::PlayerLevel::CurrentLevel(), A::PlayerDefensePower(AnalyticsSubmitter::DefensePowerSwrveID()),
        A::PlayerAttackPower(AnalyticsSubmitter::AttackPowerSwrveID())));
    SendCombatCounts();
    SubmitTutorialFloorEnd<TutorialFloorCompletedAnalyticsEvent>(*this, end);
}

// Follows the completion path but sends no star, tier-one or first-time event, and adds no weapon
// entry to the items.
void LevelAnalytics::OnIndexBasedLevelFailed(const HistoricalLevelDataContainer& history,
                                             const CurrentLevelDataContainer& current, bool timeRanOut) {
    ++FloorsFailed;
    LastFailedByTimeOut = timeRanOut;
    FloorEnd end = BeginFloorEnd(history, current);
    end.success = timeRanOut ? "Timeout" : "Death";
    // A failed floor's score also takes in the objective manager's rewards for the level, and the
    // sum stops at the integer limits. This must come before the two submits below, which both
    // send the score.
    if (const ObjectiveManager* objectives = ObjectiveManager::Instance())
        end.score = profile::SaturatingAdd(end.score, objectives->GetThisLevelsRewards());
    SubmitFloorCompleted(*this, end);
    SubmitFloorCompletedAny(history, end);
    SendCombatCounts();
    SubmitTutorialFloorEnd<TutorialFloorFailedAnalyticsEvent>(*this, end);
}

void LevelAnalytics::OnEndlessModeLevelStarted(const HistoricalLevelDataContainer&, const CurrentLevelDataContainer&) {
    ++EndlessRunsStarted;
    // A missing profile counts as a first run, as does a highest endless level of 0.
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    AnalyticsSubmitter::Submit(EndlessModeStartedAnalyticsEvent(
        A::SessionID::CurrentID(), A::PlayerClothesEquipped(TextListOf(AnalyticsSubmitter::EquippedClothingSwrveIDs())),
        A::PlayerTattooEquipped(TextListOf(AnalyticsSubmitter::EquippedTattooSwrveIDs())),
        A::PlayerAttackPower(AnalyticsSubmitter::AttackPowerSwrveID()),
        A::PlayerDefensePower(AnalyticsSubmitter::DefensePowerSwrveID()),
        A::PerksActive(TextListOf(AnalyticsSubmitter::EquippedPerkSwrveIDs())),
        A::CumulativeGameTime::CurrentCumulativeTime(), A::CumulativeMissionTime::CurrentCumulativeTime(),
        A::CumulativeEndlessModeTime::CurrentCumulativeTime(),
        A::EndlessFirstTime(!profile || profile->EndlessHighestLevel() == 0)));
    AnalyticsSubmitter::Submit(TattooPerksUsedAnalyticsEvent::ForEquippedTattoo(A::GameMode::Mode::Endless));
}

void LevelAnalytics::OnEndlessModeLevelFinished(const FrontendEndlessReportCard& card, bool didQuit) {
    ++EndlessRunsFinished;
    LastEndlessReport = card;
    LastEndlessQuit = didQuit;
    LevelManager* manager = LevelManager::InstanceIfExists();
    // Must come before the event below, which reads the stored endless total. With 300 seconds
    // stored and a run of 120, the event reports 420; adding the floor timer again would give 540.
    if (manager) AnalyticsSubmitter::SubmitEndlessModeEnd(float(manager->LevelTime().ElapsedTime()));
    // The stored total already holds this run: the current-time form would add the floor timer
    // a second time.
    AnalyticsSubmitter::Submit(EndlessModeFinishedAnalyticsEvent(
        A::SessionID::CurrentID(), A::EndlessWaveReached(card.WaveReached),
        A::CashBagsCollectedCount(card.CashBagsCount), A::BonusBagsCollectedCount(card.BonusBagsCount),
        A::CashBagsCollectedTotal(card.CashCollected), A::ReviveCount(manager ? manager->NumRevivesApplied : 0),
        A::EndlessFriendsOvertaken(0), A::DidQuit(didQuit), A::CumulativeGameTime::CurrentCumulativeTime(),
        A::CumulativeMissionTime::CurrentCumulativeTime(),
        A::CumulativeEndlessModeTime(TimeSpanFromSeconds(AnalyticsSubmitter::TotalEndlessModeTimeSec()))));
}

// Clears the level's counters, tables, vest fields and first-contact flag, and the pause counters
// held by the submitter. The last attacker and attack tag, the floor and run counts and the warned
// types stay. A new per-level counter must be cleared here, or it carries over into the next
// floor.
void LevelAnalytics::ResetTierOneLevelAnalytics() {
    PlayerPunchesMade = 0;
    PlayerKicksMade = {};
    PlayerWeaponSwings = 0;
    PlayerPunchesDamage = 0;
    PlayerKicksDamage = {};
    PlayerWeaponDamage = 0;
    PlayerEvades = 0;
    EnemyMisses = 0;
    PlayerJumps = 0;
    PlayerCrouches = 0;
    PlayerSmartBombs = 0;
    HighestCombo = 0;
    PlayerPunchesHit = 0;
    PlayerKicksHit = {};
    PlayerWeaponHit = 0;
    PlayerHitByEnemy = 0;
    EnemiesKilledByGun = 0;
    EnemiesKilled = 0;
    PlayerCombosComplete = 0;
    PlayerCombos = {};
    EnemyMeleeDamage = {};
    EnemyRangedDamage = {};
    EnemyMeleeTotalDamage = {};
    EnemyRangedTotalDamage = {};
    EnemyMeleeActualDamage = {};
    EnemyRangedActualDamage = {};
    FirstContactMade = false;
    VestChargesRemaining = 0;
    TotalVestCharges = 0;
    AnalyticsSubmitter::ResetPauseCounters();
    ++TierOneResets;
}

}  // namespace qs
