/*
 * Keeps a run's score, hit chain and multiplier, and decides which endless enemies carry item bags
 * and what bags are worth. Level start hooks the manager to the local player and to enemy spawns;
 * strikes and deaths then flow through AddScore and AddHit, where hits landed quickly enough climb
 * the Multipliers ladder, and timers or a change in the player's health bring it back down.
 * Separately, each linear wave built by the bound LevelFlowFactory advances waveNumber, which
 * drives bag chances and cash amounts. A carrier chosen when the wave is built waits in
 * bonusBagGiveIndex until the matching enemy spawns. Level exit undoes the player and enemy hooks,
 * while a single-mode scene load wipes the run's totals.
 */
#include "goals/score_manager.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "core/localization.hpp"
#include "core/rv_maths.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/pickup_set.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_mgr.hpp"
#include "hud/hud_values_updater.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

using ScoreFlowHandler = eng::Event<LevelFlow*>::Handler;
using ScoreLevelHandler = eng::Event<>::Handler;
using ScoreHealthHandler = eng::Event<CombatHealth*>::Handler;
using ScoreHealthChangeHandler = eng::Event<CombatHealth*, float>::Handler;
using ScoreContactHandler = eng::Event<CombatContactPtr>::Handler;
using ScoreEnemyHandler = eng::Event<EnemyController*>::Handler;

// Hit stamps are differences on this one clock; as doubles they keep short gaps exact even when
// the clock's reading is large.
double ScoreRealNow() { return eng::Engine::current().clock().real_time_d(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void ScoreManager::on_create() {
    SingletonBehaviour<ScoreManager>::on_create();
    // A rung needing fewer than one hit would read before the first stamp: it needs one.
    for (const MultiplierLevel& level : Multipliers)
        if (level.HitCount < 1) {
            // The level itself is left as authored; AddHit raises its HitCount to 1 whenever it
            // reads it. The loop stops at the first such level, so one warning stands for all.
            eng::Log::warning(
                "a multiplier level asks for " + std::to_string(level.HitCount) + " hits: it is reached by 1",
                &object());
            break;
        }
    // AddHit keeps no more stamps than the ladder's largest HitCount, so ladders asking for up to
    // 30 hits never reallocate this list.
    m_CurrentLevelHitTimes.reserve(30);
    // The callback holds a Ref instead of a bare pointer, so it can test whether the manager still
    // exists before touching it.
    eng::Ref<ScoreManager> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode mode) {
        // Scenery added to a run in play must not wipe its score and bags.
        if (mode != eng::LoadMode::Single) return;
        if (ScoreManager* scores = self.get()) {
            scores->ResetEverything();
            scores->player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
        }
    });
    SubscribeToLevel();
}

// Creation may already have subscribed; the second call then returns at once.
void ScoreManager::on_start() {
    // Made before the level manager on its host, it subscribes once the manager is there.
    SubscribeToLevel();
}

void ScoreManager::SubscribeToLevel() {
    // A live reference means the three handlers are already added, and adding them again would run
    // each one twice per event. If the level manager held before has gone, the reference is dead
    // and a new one can be taken up.
    if (levelManager_.alive()) return;
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return;
    levelManager_ = eng::Ref<LevelManager>(levels);
    levels->LevelStarted.add(ScoreLevelHandler::bind(this, &ScoreManager::OnLevelStarted));
    levels->LevelExit.add(ScoreLevelHandler::bind(this, &ScoreManager::OnLevelExit));
    // Clearing a level ends the hit count but leaves the multiplier as it stands.
    levels->LevelCleared.add(ScoreLevelHandler::bind(this, &ScoreManager::ResetTotalHits));
}

void ScoreManager::on_destroy() {
    // Ids from 0 up are live registrations; -1 marks none.
    if (sceneLoadedId_ >= 0) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
    // Player and enemy hooks are undone first. If the level was already left, this call only drops
    // the current flow again.
    OnLevelExit();
    if (LevelManager* levels = levelManager_.get()) {
        // Removal works by binding the same object and method again, so each bind here must match
        // its counterpart in SubscribeToLevel exactly.
        levels->LevelStarted.remove(ScoreLevelHandler::bind(this, &ScoreManager::OnLevelStarted));
        levels->LevelExit.remove(ScoreLevelHandler::bind(this, &ScoreManager::OnLevelExit));
        levels->LevelCleared.remove(ScoreLevelHandler::bind(this, &ScoreManager::ResetTotalHits));
    }
    levelManager_ = {};
}

void ScoreManager::ResetEverything() {
    m_CurrentScore = 0;
    // Both wave counters go back to 0 together because RelativeChance uses their difference;
    // resetting one alone would skew the gap since the last bag.
    whiteBagLastDropped = 0;
    waveNumber = 0;
    ScoreReset.raise(0.0f);
    ResetTotalHits();
    ResetMultiplier();
    PurgeBonuses(BonusType::Custom);
    PurgeBonuses(BonusType::Money);
    totalCashCollected = 0;
}

// Applied at each level start. Without a container, or for a figure it does not supply, the value
// already in the field stays.
void ScoreManager::ApplyTuningValues() {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainer();
    if (!tuning) return;
    // Remote figures are outside input: a negative one would make a bag take coins away.
    if (const std::optional<float> base = tuning->ArcadeCashBagBaseValueMultiplier()) {
        // Written as a test for >= 0, this also turns away a NaN, which a test for < 0 would let
        // through.
        if (*base >= 0)
            CashBagBaseValueMultiplier = *base;
        else
            eng::Log::warning("ArcadeCashBagBaseValueMultiplier " + std::to_string(*base) +
                                  " is negative: the authored figure stands",
                              &object());
    }
    if (const std::optional<int> increase = tuning->ArcadeCashBagIncreaseModifier()) {
        if (*increase >= 0)
            CashIncreaseByWave = float(*increase);
        else
            eng::Log::warning("ArcadeCashBagIncreaseModifier " + std::to_string(*increase) +
                                  " is negative: the authored figure stands",
                              &object());
    }
}

// Tuning is refreshed on every start, but the listeners go in once until OnLevelExit clears the
// flag, so repeated starts cannot double the score of each strike.
void ScoreManager::OnLevelStarted() {
    ApplyTuningValues();
    if (callbacksInstalled_) return;
    callbacksInstalled_ = true;
    PlayerController::AddLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &ScoreManager::RegisterPlayerCallbacks),
        PlayerController::PlayerHandler::bind(this, &ScoreManager::UnregisterPlayerCallbacks));
    EnemyController::EnemySpawned().add(ScoreEnemyHandler::bind(this, &ScoreManager::RegisterEnemyCallbacks));
    // Each spawn is heard twice: once to listen for the enemy's death, once to see whether it is
    // the wave's bag carrier.
    EnemyController::EnemySpawned().add(ScoreEnemyHandler::bind(this, &ScoreManager::AssessBonusPickupPotential));
    EnemyController::EnemyDestroyed().add(ScoreEnemyHandler::bind(this, &ScoreManager::UnregisterEnemyCallbacks));
}

void ScoreManager::OnLevelExit() {
    // Dropped even when no callbacks are installed, since flows can be recorded through Bind
    // without a level start.
    currentLevelFlow.reset();
    if (!callbacksInstalled_) return;
    callbacksInstalled_ = false;
    PlayerController::RemoveLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &ScoreManager::RegisterPlayerCallbacks),
        PlayerController::PlayerHandler::bind(this, &ScoreManager::UnregisterPlayerCallbacks));
    // The argument is ignored: the references kept at registration say what to detach, so null
    // serves here.
    UnregisterPlayerCallbacks(nullptr);
    EnemyController::EnemySpawned().remove(ScoreEnemyHandler::bind(this, &ScoreManager::RegisterEnemyCallbacks));
    EnemyController::EnemySpawned().remove(ScoreEnemyHandler::bind(this, &ScoreManager::AssessBonusPickupPotential));
    EnemyController::EnemyDestroyed().remove(ScoreEnemyHandler::bind(this, &ScoreManager::UnregisterEnemyCallbacks));
    // Enemies still standing would otherwise score their deaths after the level is left.
    for (const eng::Ref<CombatHealth>& heard : heardEnemies_)
        if (CombatHealth* health = heard.get())
            health->Died.remove(ScoreHealthHandler::bind(this, &ScoreManager::OnEnemyDied));
    heardEnemies_.clear();
}

void ScoreManager::RegisterPlayerCallbacks(PlayerController* controller) {
    if (!controller) return;
    // Detaching first means one player is heard at a time, and the same player announced again is
    // not subscribed twice.
    UnregisterPlayerCallbacks(nullptr);
    eng::Object& o = controller->object();
    // Health and strikes are looked up separately; a player lacking one of them is still heard
    // through the other.
    if (CombatHealth* health = o.get<CombatHealth>()) {
        health->HealthChanged.add(ScoreHealthChangeHandler::bind(this, &ScoreManager::OnPlayerHealthChanged));
        playerHealth_ = eng::Ref<CombatHealth>(health);
    }
    if (CombatStrikeController* strikes = o.get<CombatStrikeController>()) {
        strikes->StrikeImpacted.add(ScoreContactHandler::bind(this, &ScoreManager::OnStrikeImpacted));
        playerStrikes_ = eng::Ref<CombatStrikeController>(strikes);
    }
}

void ScoreManager::UnregisterPlayerCallbacks(PlayerController*) {
    if (CombatHealth* health = playerHealth_.get())
        health->HealthChanged.remove(ScoreHealthChangeHandler::bind(this, &ScoreManager::OnPlayerHealthChanged));
    if (CombatStrikeController* strikes = playerStrikes_.get())
        strikes->StrikeImpacted.remove(ScoreContactHandler::bind(this, &ScoreManager::OnStrikeImpacted));
    playerHealth_ = {};
    playerStrikes_ = {};
}

// Neither the amount nor its sign is looked at: each change the event reports ends the hit chain
// and the multiplier.
void ScoreManager::OnPlayerHealthChanged(CombatHealth*, float) {
    ResetTotalHits();
    ResetMultiplier();
}

// Points come before the hit, so the strike that earns a higher multiplier is itself scored at the
// old one. With Damage 10, PlayerStrikeMultiplier 2 and a current multiplier of 1 it gives 20,
// even if AddHit then moves the multiplier to 2. A missing contact or attack scores nothing but
// still counts as a hit.
void ScoreManager::OnStrikeImpacted(CombatContactPtr contact) {
    const CombatAttack* attack = contact ? contact->Attack() : nullptr;
    AddScore((attack ? attack->Damage : 0.0f) * PlayerStrikeMultiplier);
    AddHit();
}

void ScoreManager::RegisterEnemyCallbacks(EnemyController* enemy) {
    CombatHealth* health = enemy ? enemy->object().get<CombatHealth>() : nullptr;
    if (!health) return;
    const ScoreHealthHandler died = ScoreHealthHandler::bind(this, &ScoreManager::OnEnemyDied);
    // Removing before adding leaves exactly one subscription when the same enemy is announced more
    // than once.
    health->Died.remove(died);
    health->Died.add(died);
    // Enemies that vanished without being unregistered are pruned here, so the list does not grow
    // with dead references over a long level.
    std::erase_if(heardEnemies_, [](const eng::Ref<CombatHealth>& h) { return !h.alive(); });
    if (std::none_of(heardEnemies_.begin(), heardEnemies_.end(),
                     [health](const eng::Ref<CombatHealth>& h) { return h.get() == health; }))
        heardEnemies_.push_back(eng::Ref<CombatHealth>(health));
}

void ScoreManager::UnregisterEnemyCallbacks(EnemyController* enemy) {
    CombatHealth* health = enemy ? enemy->object().get<CombatHealth>() : nullptr;
    if (!health) return;
    health->Died.remove(ScoreHealthHandler::bind(this, &ScoreManager::OnEnemyDied));
    std::erase_if(heardEnemies_, [health](const eng::Ref<CombatHealth>& h) { return !h.alive() || h.get() == health; });
}

// A death adds points, scaled again by the current multiplier inside AddScore, but no hit. Enemies
// without parameters score nothing.
void ScoreManager::OnEnemyDied(CombatHealth* health) {
    const EnemyController* enemy = health ? health->object().get<EnemyController>() : nullptr;
    if (!enemy || !enemy->EnemyParameters) return;
    AddScore(enemy->EnemyParameters->ScoreOnDeath * EnemyDeathMultiplier);
}

// The profile is looked up on first use and again whenever the kept reference has died. It can
// still be null, so callers test it.
CustomisationPlayer* ScoreManager::CustPlayer() const {
    if (!m_CustPlayer.alive())
        m_CustPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    return m_CustPlayer.get();
}

// ---------------------------------------------------------------------------------------------
// Score, hits and the multiplier

void ScoreManager::Bind(LevelFlowFactory& factory) {
    factory.FlowConstructed.add(ScoreFlowHandler::bind(this, &ScoreManager::OnFlowConstructed));
}

void ScoreManager::UnBind(LevelFlowFactory& factory) {
    factory.FlowConstructed.remove(ScoreFlowHandler::bind(this, &ScoreManager::OnFlowConstructed));
}

void ScoreManager::AddScore(float points) {
    // With a multiplier of 3, 12.5 points give a gain of 37.5. The score keeps the fraction,
    // ScoreAdded carries the new total instead of the gain, and the bus event carries the gain
    // rounded down, 37, as a float inside the std::any.
    const float gain = m_CurrentMultiplier * points;
    // A strike that does no damage still counts as a hit, but scores and tells nothing.
    if (gain == 0) return;
    m_CurrentScore += gain;
    ScoreAdded.raise(m_CurrentScore);
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(
            std::make_shared<GameplayEvent>(GameplayEvent::Type::AddScore, std::any(std::floor(gain)), 0));
}

// The level looked at is the next one to earn, not the one held. With an empty ladder the hit is
// still counted and announced, but no timer or window applies.
void ScoreManager::AddHit() {
    const bool hasLevel = m_NextMultiplierLevel >= 0 && size_t(m_NextMultiplierLevel) < Multipliers.size();
    const MultiplierLevel* level = hasLevel ? &Multipliers[size_t(m_NextMultiplierLevel)] : nullptr;
    if (level) {
        // Each hit restarts the countdown that ends the chain. A Timeout of 0 or less starts none,
        // so the count then stands until something else resets it.
        cancel_invoke("ResetTotalHits");
        if (level->Timeout > 0) invoke("ResetTotalHits", level->Timeout);
    }
    ++m_TotalHitCount;
    HitAdded.raise(m_TotalHitCount);
    if (!level) return;
    // Only the oldest of the last HitCount stamps is ever read, so no more are kept than the
    // ladder's largest HitCount: the list never grows past its first capacity in a long chain.
    size_t kept = 1;
    // For HitCounts of 5, 10 and 20, kept is 20. With 20 stamps stored, the oldest goes, 19 stay,
    // and the push below brings the list back to 20.
    for (const MultiplierLevel& rung : Multipliers) kept = std::max(kept, size_t(std::max(1, rung.HitCount)));
    if (m_CurrentLevelHitTimes.size() >= kept)
        m_CurrentLevelHitTimes.erase(m_CurrentLevelHitTimes.begin(),
                                     m_CurrentLevelHitTimes.end() - std::ptrdiff_t(kept - 1));
    const double now = ScoreRealNow();
    m_CurrentLevelHitTimes.push_back(now);
    const size_t needed = size_t(std::max(1, level->HitCount));
    // Looks back over the last needed hits, this one included. With HitCount 3 and Time 2, hits at
    // 10.0, 10.9 and 11.8 span 1.8 and pass; a third hit at 12.0 spans exactly 2 and fails. For
    // HitCount 1 the hit is compared with itself, so a positive Time passes at once.
    if (m_CurrentLevelHitTimes.size() >= needed &&
        now - m_CurrentLevelHitTimes[m_CurrentLevelHitTimes.size() - needed] < double(level->Time))
        MoveToNextMultiplierLevel();
}

void ScoreManager::MoveToNextMultiplierLevel() {
    if (Multipliers.empty()) return;
    const int last = int(Multipliers.size()) - 1;
    // At the top of the ladder the next level is the top itself, so earning it again renews its
    // timeout without raising the multiplier.
    MoveToMultiplierLevel(std::clamp(m_NextMultiplierLevel, 0, last));
}

// An index outside the ladder is ignored. Of four levels, moving to 1 makes 2 the next target,
// while moving to 3 keeps 3 as the target.
void ScoreManager::MoveToMultiplierLevel(int i) {
    if (i < 0 || size_t(i) >= Multipliers.size()) return;
    const MultiplierLevel& level = Multipliers[size_t(i)];
    cancel_invoke("TimeoutMultiplier");
    if (level.Timeout > 0) invoke("TimeoutMultiplier", level.Timeout);
    m_CurrentMultiplier = level.Multiplier;
    // Each level needs fresh hits; without this, the stamps that earned one level would count
    // towards the next.
    m_CurrentLevelHitTimes.clear();
    m_NextMultiplierLevel = std::min(i + 1, int(Multipliers.size()) - 1);
    MultiplierIncreased.raise(m_CurrentMultiplier);
}

void ScoreManager::ResetTotalHits() {
    // The level manager is given the final length of the chain, so this has to come before the
    // count is zeroed.
    if (LevelManager* levels = LevelManager::InstanceIfExists()) levels->OnHitCountReset(m_TotalHitCount);
    m_TotalHitCount = 0;
    HitsReset.raise(0);
    const ChallengeMgr* challenges = ExistingInstance<ChallengeMgr>();
    if (challenges && challenges->IsChallengeMode)
        if (EventDistributor* bus = EventDistributor::Instance())
            bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::ComboReset, std::any(), 0));
}

// Falls back to the profile's own starting multiplier when the ladder has a level with exactly
// that value, otherwise to 1 with the first level as the target. With levels 2, 3 and 4 and a
// modifier of 2, the chain restarts at 2 and aims for 3.
void ScoreManager::ResetMultiplier() {
    const CustomisationPlayer* profile = player.get();
    const float modifier = profile ? profile->GetMultiplierModifier() : 1.0f;
    int own = -1;
    for (size_t i = 0; i < Multipliers.size(); ++i)
        if (Multipliers[i].Multiplier == modifier) {
            // The comparison is exact and the first match wins, so a modifier between two levels,
            // such as 2.5 between 2 and 3, counts as no match.
            own = int(i);
            break;
        }
    if (profile && own >= 0) {
        // This raises MultiplierIncreased, so listeners hear that first and MultiplierReset after
        // it.
        MoveToMultiplierLevel(own);
    } else {
        m_CurrentMultiplier = 1;
        m_NextMultiplierLevel = 0;
    }
    m_CurrentLevelHitTimes.clear();
    MultiplierReset.raise(m_CurrentMultiplier);
}

// Runs when a level's timeout passes without the level being earned again or another taking its
// place.
void ScoreManager::TimeoutMultiplier() {
    ResetMultiplier();
    ResetTotalHits();
}

// ---------------------------------------------------------------------------------------------
// Endless item bags

LevelFlowLinearWave* ScoreManager::CurrentWave() const {
    // Only linear waves are ever held.
    return static_cast<LevelFlowLinearWave*>(currentLevelFlow.lock().get());
}

float ScoreManager::BaseChance() const {
    // Avoids dividing by zero. The -1 makes the product with RelativeChance zero or less, and a
    // draw from 0 up is never below that, so no bag is chosen by chance.
    if (probabilityWidth == 0) return -1;
    return RVMaths::GeneralisedLogisticFunction(probabilityMin, probabilityMax, 1.0f / probabilityWidth, 1, 1,
                                                probabilityMidPoint, float(waveNumber));
}

// Eases the chance from 0 to 1 as waves pass since the last bag. With an interval of 2 to 6, a gap
// of 3 gives x = 0.25 and a chance of about 0.16, a gap of 4 gives 0.5, and 6 or more gives 1. If
// the two limits are equal or swapped, one of the early returns is taken, so the division never
// sees zero.
float ScoreManager::RelativeChance() const {
    const int d = waveNumber - whiteBagLastDropped;
    if (d < minBagInterval) return 0;
    if (d >= maxBagInterval) return 1;
    const float x = float(d - minBagInterval) / float(maxBagInterval - minBagInterval);
    return x * x * (3 - 2 * x);
}

int ScoreManager::PickBagCarrier(const LevelFlowLinearWave& wave) const {
    const std::vector<std::string> enemies = wave.EnemiesInWave();
    std::vector<float> weights(enemies.size(), 0.0f);
    float sum = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const auto loot = FindEnemyLoot(enemies[i]);
        weights[i] = loot && loot->itemChance > 0 ? float(loot->itemChance) : 0.0f;
        sum += weights[i];
    }
    const float target = sum * PickupDrawValue();
    float running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // An enemy without a chance never carries the bag, even on a draw of 0.
        if (weights[i] <= 0) continue;
        running += weights[i];
        if (running >= target) return int(i);
    }
    // Reached when no enemy in the wave has a chance; the caller then chooses no bag.
    return -1;
}

void ScoreManager::OnFlowConstructed(LevelFlow* flow) {
    auto* wave = dynamic_cast<LevelFlowLinearWave*>(flow);
    if (!wave) return;
    // Linear waves of every level type are counted, from 1; other flows neither advance the number
    // nor replace the current wave.
    ++waveNumber;
    // Held weakly, so the manager does not keep a finished wave alive and CurrentWave gives null
    // once it is gone.
    currentLevelFlow = wave->weak_from_this();
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const bool endless = levels && levels->CurrentLevelType() == LevelType::Endless;
    const CustomisationPlayer* profile = CustPlayer();
    const bool firstRun = profile && profile->EndlessHighestLevel() <= 0;
    // A profile with no endless level reached yet gets its bag on the second wave without a draw,
    // carried by the enemy at index 1.
    if (firstRun && endless && waveNumber == 2) {
        bonusBagGiveIndex = 1;
        whiteBagLastDropped = waveNumber;
    } else if (endless) {
        // With a base chance of 0.4 and a relative chance of 0.5 the product is 0.2, so a draw of
        // 0.15 goes on to the limits below and 0.2 itself does not.
        const float chance = BaseChance() * RelativeChance();
        if (!(PickupDrawValue() < chance)) return;
        const PickupPool* pool = ExistingInstance<PickupPool>();
        const int lying = pool ? pool->GetPickupAvailableCount() : 0;
        // Bags on the ground and item bonuses already collected share one limit. Being turned away
        // here leaves whiteBagLastDropped alone, so the gap, and with it RelativeChance, goes on
        // growing.
        if (lying + GetTotalBonusTypeCount(BonusType::Custom) >= MaxItemBonuses) return;
        const int carrier = PickBagCarrier(*wave);
        if (carrier < 0) return;
        bonusBagGiveIndex = carrier;
        whiteBagLastDropped = waveNumber;
    } else {
        bonusBagGiveIndex = -1;
    }
}

void ScoreManager::AssessBonusPickupPotential(EnemyController* enemy) {
    const LevelFlowLinearWave* wave = CurrentWave();
    // Before the wave's first spawn its index reads -1, the same as no bag chosen: an enemy
    // starting then (scene-placed, or spawned by another step) carries no bag of the wave's.
    if (!enemy || !wave || bonusBagGiveIndex < 0 || bonusBagGiveIndex != wave->GetSpawnedEnemyIndex()) return;
    // The loop runs over a local copy of the list, so it does not depend on what Pickup does to
    // the object's components.
    const std::vector<eng::Component*> components = enemy->object().components();
    for (eng::Component* component : components) {
        auto* pickups = dynamic_cast<PickupComponent*>(component);
        const PickupSetDef* def = pickups ? pickups->defaultPickup.get() : nullptr;
        if (def && Localization::AssetName(*def) == "Pickup_Bonuses") pickups->Pickup(forcedWhiteBag.get());
    }
    // One choice serves one enemy: the index is cleared even when no component took the bag.
    bonusBagGiveIndex = -1;
}

// Boundaries must ascend, and a wave equal to a boundary is already in the next tier. With 5, 10
// and 20, wave 4 is tier 1, wave 5 is tier 2 and wave 10 is tier 3; from 20 on, the result stays
// at the number of boundaries, 3.
int ScoreManager::TierOfWave(int wave) const {
    if (TierBoundaries.empty()) return 1;
    for (size_t i = 0; i < TierBoundaries.size(); ++i)
        if (TierBoundaries[i] > wave) return int(i) + 1;
    return int(TierBoundaries.size());
}

// Gathers the eligible items with their weight for the tier, then draws one in proportion to
// weight. Null means no catalogue, a tier outside 1 to 3, or nothing eligible.
std::shared_ptr<catalogue::ConsumableType> ScoreManager::SelectBonus(int tier) const {
    if (!KnownFreeItems || tier < 1 || tier > 3) return nullptr;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    struct Candidate {
        std::shared_ptr<catalogue::ConsumableType> item;
        float weight;
    };
    std::vector<Candidate> candidates;
    float sum = 0;
    std::string weapon;
    for (const auto& group : *KnownFreeItems) {
        if (!group) continue;
        for (const auto& item : group->consumables) {
            if (!item) continue;
            const float weight = tier == 1   ? item->itemBagChance_Tier1
                                 : tier == 2 ? item->itemBagChance_Tier2
                                             : item->itemBagChance_Tier3;
            // Also drops a NaN weight, which would otherwise spoil the sum and every comparison
            // after it.
            if (!(weight > 0)) continue;
            const bool unlimited = std::find(PossibleUnlimitedItems.begin(), PossibleUnlimitedItems.end(),
                                             item->uniqueTag) != PossibleUnlimitedItems.end();
            // Items listed as unlimited may be drawn again while one is held; the profile test
            // below still applies to them.
            if (!unlimited && collectedBonuses.CheckForOwnedBonus(item->uniqueTag)) continue;
            if (profile) {
                // An item's effect is its slot's, whichever group lists it.
                const auto effect = catalogue::ConsumableGroup::GetEffectFromSlot(item->slot, weapon);
                if (profile->HasTemporaryUpgrade(effect, item.get()) || profile->HasFoundUpgrade(item.get())) continue;
            }
            candidates.push_back({item, weight});
            sum += weight;
        }
    }
    if (candidates.empty()) return nullptr;
    const float target = sum * PickupDrawValue();
    float running = 0;
    for (const Candidate& c : candidates) {
        running += c.weight;
        if (running >= target) return c.item;
    }
    // Covers a target that the running total does not reach.
    return candidates.back().item;
}

// The first item with the tag wins and is returned without the weight or ownership tests of
// SelectBonus. An unknown tag falls back to a tier 2 draw, which may give null.
std::shared_ptr<catalogue::ConsumableType> ScoreManager::SelectBonusWithUniqueTag(std::string_view tag) const {
    if (KnownFreeItems)
        for (const auto& group : *KnownFreeItems) {
            if (!group) continue;
            for (const auto& item : group->consumables)
                if (item && item->uniqueTag == tag) return item;
        }
    return SelectBonus(2);
}

void ScoreManager::AssignItemPickups() {
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const int wave = levels ? levels->GetWaveNumberFromBinder() : 0;
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // The teaser is assigned before the loop, so it takes its place ahead of the randomly drawn
    // items.
    if (profile && profile->EndlessHighestLevel() <= 0)
        collectedBonuses.AssignItemPickup(SelectBonusWithUniqueTag(endlessTeaserBagUniqueTag));
    const int tier = TierOfWave(wave);
    // Each pass draws a new item; the first one AssignItemPickup refuses ends the loop.
    while (collectedBonuses.AssignItemPickup(SelectBonus(tier))) {
    }
}

// The first usable entry wins, so catalogue order matters: an endless-only entry placed before a
// general one for the same enemy replaces it in endless runs and is passed over elsewhere.
std::shared_ptr<catalogue::EnemyLoot> ScoreManager::FindEnemyLoot(std::string_view enemyType) const {
    if (!KnownLootDrops) return nullptr;
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const bool endless = levels && levels->CurrentLevelType() == LevelType::Endless;
    for (const auto& loot : *KnownLootDrops) {
        if (!loot || (loot->itemEndlessModeOnly && !endless)) continue;
        if (loot->enemyType == enemyType) return loot;
    }
    return nullptr;
}

bool ScoreManager::GetDropResult(std::string_view enemyType) const {
    const auto loot = FindEnemyLoot(enemyType);
    if (!loot) return false;
    const float roll = std::nearbyint(PickupDrawValue() * 100.0f);  // the default mode rounds half to even
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const float multiplier = profile ? profile->GetCashBagDropRateMultiplier() : 1.0f;
    // The comparison is strict. A dropRate of 30 with a multiplier of 1.5 gives 45, so a roll of
    // 44 drops a bag and a roll of 45 does not.
    return float(loot->dropRate) * multiplier > roll;
}

std::optional<PickupBonus> ScoreManager::DetermineDropType(std::string_view enemyType) const {
    const auto loot = FindEnemyLoot(enemyType);
    if (!loot) return std::nullopt;
    // Carries the catalogue's base amount; the multipliers and the wave increase are applied when
    // the bag is collected, in GivePickupBonus.
    return PickupBonus(BonusType::Money, loot->baseCashAmount);
}

int ScoreManager::GetCashAmountResult(int baseValue) const {
    const CustomisationPlayer* profile = CustPlayer();
    const float contents = profile ? profile->GetCashBagContentsMultiplier() : 1.0f;
    const int scaled = catalogue::TruncateToInt(CashBagBaseValueMultiplier * float(baseValue));
    // A bag dropped before any linear wave (a floor opening on a boss wave) is on no wave after
    // the first: counting it as one below would take a wave's increase off, down to a negative
    // amount that takes coins away.
    const int wavesAfterFirst = std::max(0, waveNumber - 1);
    // The base is cut to a whole number before the profile's multiplier. With baseValue 15 and
    // CashBagBaseValueMultiplier 1.5, 22.5 becomes 22; contents of 1.5 make it 33, and on wave 4
    // an increase of 2 adds 6, giving 39.
    return catalogue::TruncateToInt(float(scaled) * contents + CashIncreaseByWave * float(wavesAfterFirst));
}

void ScoreManager::GivePickupBonus(PickupBonus bonus, eng::Object* pickupObject) {
    // Type and value are read before the bonus is moved from in AddBonus below.
    const bool money = bonus.awardType == BonusType::Money;
    const int value = bonus.awardValue;
    collectedBonuses.AddBonus(std::move(bonus));
    HUDValuesUpdater* hud = hudUpdater.get();
    // The bonus is on record by now; what follows, paying coins included, runs only while a HUD is
    // held.
    if (!hud) return;
    int amount = 0;
    if (money) {
        amount = GetCashAmountResult(value);
        if (CustomisationPlayer* profile = CustPlayer()) profile->AddCoinEarned(amount);
        // Added as doubles and then saturated, so a very large total stops at the limit of int
        // instead of overflowing.
        totalCashCollected = catalogue::SaturatedInt(double(totalCashCollected) + double(amount));
    }
    hud->PickupCollected(GetTotalBonusTypeCount(BonusType::XP) + GetTotalBonusTypeCount(BonusType::Custom),
                         GetTotalBonusType(BonusType::Money), amount, pickupObject);
}

void ScoreManager::MultiplierLevel::describe(eng::TypeBuilder<MultiplierLevel>& b) {
    b.field("Time", &MultiplierLevel::Time)
        .field("Timeout", &MultiplierLevel::Timeout)
        .field("HitCount", &MultiplierLevel::HitCount)
        .field("Multiplier", &MultiplierLevel::Multiplier);
}

// ResetTotalHits and TimeoutMultiplier are the two methods that invoke and cancel_invoke name by
// string in this class, so a rename has to change those strings as well as the entries here.
void ScoreManager::describe(eng::TypeBuilder<ScoreManager>& b) {
    b.field("MaxItemBonuses", &ScoreManager::MaxItemBonuses)
        .field("PossibleUnlimitedItems", &ScoreManager::PossibleUnlimitedItems)
        .field("TierBoundaries", &ScoreManager::TierBoundaries)
        .field("probabilityMin", &ScoreManager::probabilityMin)
        .field("probabilityMax", &ScoreManager::probabilityMax)
        .field("probabilityWidth", &ScoreManager::probabilityWidth)
        .field("probabilityMidPoint", &ScoreManager::probabilityMidPoint)
        .field("minBagInterval", &ScoreManager::minBagInterval)
        .field("maxBagInterval", &ScoreManager::maxBagInterval)
        .field("CashIncreaseByWave", &ScoreManager::CashIncreaseByWave)
        .field("CashBagBaseValueMultiplier", &ScoreManager::CashBagBaseValueMultiplier)
        .field("forcedWhiteBag", &ScoreManager::forcedWhiteBag)
        .field("EnemyDeathMultiplier", &ScoreManager::EnemyDeathMultiplier)
        .field("PlayerStrikeMultiplier", &ScoreManager::PlayerStrikeMultiplier)
        .field("Multipliers", &ScoreManager::Multipliers)
        .field("endlessTeaserBagUniqueTag", &ScoreManager::endlessTeaserBagUniqueTag)
        .method("ResetTotalHits", &ScoreManager::ResetTotalHits)
        .method("TimeoutMultiplier", &ScoreManager::TimeoutMultiplier)
        .property("CurrentScore", &ScoreManager::CurrentScore)
        .property("CurrentTotalHitCount", &ScoreManager::CurrentTotalHitCount)
        .property("CurrentMultiplier", &ScoreManager::CurrentMultiplier);
}

}  // namespace qs
