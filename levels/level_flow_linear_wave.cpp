/*
 * Spawns a wave's enemies one by one, follows their deaths and completes once the defeats reach
 * the size of the list. Update asks ReadyToSpawn, takes the next index and calls SpawnEnemyAt;
 * each death comes back through the enemy's Died event to OnEnemyDied and on to CountDefeat. A
 * failed spawn enters the same count directly. FinishWave and StopWave both set ended_, after
 * which nothing more spawns.
 */
#include "levels/level_flow_linear_wave.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/world/world.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "levels/spawn_parameters.hpp"

namespace qs {

namespace {

using WaveDeathHandler = eng::Event<CombatHealth*>::Handler;

// The level manager holds the between-waves token by its own address. Without one (a wave run
// outside a floor) the token is nobody's, and only another wave releases it.
const void* WaveCinematicRequester() { return LevelManager::InstanceIfExists(); }

// Equal to the handler the wave gave an enemy, so it can be taken back.
WaveDeathHandler WaveDeathHandlerKey(const EnemyWaveFlow* wave) {
    // Equality rests on the key, the wave's address, so the empty body only fills the handler's
    // shape.
    return WaveDeathHandler(eng::DelegateKey(wave), [](CombatHealth*) {});
}

}  // namespace

EnemyWaveFlow::EnemyWaveFlow(WaveEnemies enemies, int maxEnemiesOnscreen)
    : EnemyToSpawn(std::move(enemies)),
      MaxEnemiesOnscreen(maxEnemiesOnscreen),
      totalEnemiesToSpawn_(EnemyToSpawn.Count()) {
    // Spawning then adds to lists sized already.
    Enemies.Enemies.reserve(size_t(totalEnemiesToSpawn_));
    heard_.reserve(size_t(totalEnemiesToSpawn_));
}

EnemyWaveFlow::~EnemyWaveFlow() { LeaveDeathEvents(); }

std::vector<std::string> EnemyWaveFlow::EnemiesInWave() const {
    std::vector<std::string> names;
    names.reserve(EnemyToSpawn.Enemies.size());
    for (const eng::TemplateRef& enemy : EnemyToSpawn.Enemies) names.push_back(enemy ? enemy->root().name : "");
    return names;
}

void EnemyWaveFlow::BeginWave() {
    totalEnemiesDefeated_ = 0;
    CurrentSpawnIndex = 0;
    AllEnemiesSpawned = false;
    ended_ = false;
    PlayerObject = eng::Ref<PlayerController>(PlayerController::LocalPlayer());
    Singleton<CinematicMode>::Instance().SetCinematicMode(false, WaveCinematicRequester());
}

bool EnemyWaveFlow::ReadyToSpawn() {
    if (ended_) return false;
    if (totalEnemiesToSpawn_ == 0) {
        // Nothing to wait for: a floor must not hang on an empty list.
        FinishWave();
        return false;
    }
    // Everything is spawned; from here only deaths move the wave on.
    if (CurrentSpawnIndex >= totalEnemiesToSpawn_) return false;
    const SpawnParameters* settings = SpawnParameters::Instance();
    // The setting is read on each call, so a change to it takes effect in the middle of a wave.
    // With a maximum of 3 and 8 enemies, indexes 0 to 2 spawn on three updates, and index 3 waits
    // until a death takes one out of the pool.
    if (Enemies.Count() >= (settings ? settings->MaxEnemiesOnscreen : MaxEnemiesOnscreen)) return false;
    if (!PlayerObject) PlayerObject = eng::Ref<PlayerController>(PlayerController::LocalPlayer());
    return PlayerObject.alive();
}

// Needs a live PlayerObject, which ReadyToSpawn has just checked; calling it without that check
// could dereference a missing player.
bool EnemyWaveFlow::SpawnEnemyAt(int index) {
    const eng::Template* enemyTemplate = EnemyToSpawn.GetEnemy(index);
    eng::Object* spawned =
        enemyTemplate ? enemyFactory.SpawnEnemy(*enemyTemplate, index, PlayerObject->object()) : nullptr;
    auto* health = spawned ? spawned->get<CombatHealth>() : nullptr;
    auto* enemy = spawned ? spawned->get<EnemyController>() : nullptr;
    if (!health || !enemy) {
        eng::Log::error(
            fmt::format("Wave enemy {} of index {} has no CombatHealth or EnemyController and counts as "
                        "defeated",
                        enemyTemplate ? enemyTemplate->name() : std::string("(none)"), index));
        if (spawned) spawned->world().destroy(spawned);
        return false;
    }
    const std::weak_ptr<LevelFlow> weakWave = weak_from_this();
    // The key lets the handler be removed later by WaveDeathHandlerKey, while the weak pointer
    // makes a death after the wave is gone do nothing.
    health->Died.add(WaveDeathHandler(eng::DelegateKey(this), [weakWave](CombatHealth* dying) {
        if (const std::shared_ptr<LevelFlow> wave = weakWave.lock())
            static_cast<EnemyWaveFlow&>(*wave).OnEnemyDied(dying);
    }));
    heard_.emplace_back(health);
    Enemies.Add(enemy);
    return true;
}

void EnemyWaveFlow::OnEnemyDied(CombatHealth* health) {
    if (!health) return;
    // Left before counting, so the same enemy dying again does not reach the wave twice.
    health->Died.remove(WaveDeathHandlerKey(this));
    std::erase(heard_, eng::Ref<CombatHealth>(health));
    OnEnemyDefeated(health->object().get<EnemyController>(), health->object());
}

void EnemyWaveFlow::OnEnemyDefeated(EnemyController* enemy, const eng::Object& object) {
    // Only an enemy still in the pool counts; otherwise one reported twice could end the wave with
    // others alive.
    if (!Enemies.RemoveEnemy(enemy)) {
        Log->Error(fmt::format("ENEMY {} (EnemyController) Failed to remove from enemies pool", object.name()));
        return;
    }
    CountDefeat();
}

void EnemyWaveFlow::CountDefeat() {
    ++totalEnemiesDefeated_;
    // Failed spawns and deaths add to one total: with 5 entries of which one has no template, 4
    // deaths and 1 failure make 5 and finish the wave.
    if (totalEnemiesDefeated_ >= totalEnemiesToSpawn_) FinishWave();
}

void EnemyWaveFlow::FinishWave() {
    if (ended_) return;
    // The runner drops this step inside Completed.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    // Set before any callback runs, so a call that comes back here during completion returns at
    // once.
    ended_ = true;
    OnWaveCleared();
    // Must precede InvokeCompleted: a wave started from inside Completed releases this hold in
    // BeginWave, and taking it afterwards would leave that wave in cinematic mode.
    Singleton<CinematicMode>::Instance().SetCinematicMode(true, WaveCinematicRequester());
    InvokeCompleted();
    Completed.clear();
}

void EnemyWaveFlow::StopWave() {
    ended_ = true;
    // The events are left before the enemies are destroyed, so no death raised by the destruction
    // is counted as a defeat.
    LeaveDeathEvents();
    Enemies.DestroyAll();
    Completed.clear();
}

void EnemyWaveFlow::LeaveDeathEvents() {
    // A wave outliving its engine has no enemies left to leave.
    if (!eng::HandleTable::current()) {
        heard_.clear();
        return;
    }
    const WaveDeathHandler key = WaveDeathHandlerKey(this);
    for (const eng::Ref<CombatHealth>& health : heard_)
        if (CombatHealth* alive = health.get()) alive->Died.remove(key);
    heard_.clear();
}

void LevelFlowLinearWave::Start() {
    if (SpawnParameters* settings = SpawnParameters::Instance()) settings->MaxEnemiesOnscreen = MaxEnemiesOnscreen;
    BeginWave();
    // Raised last, so listeners see the counters reset and the player already looked up.
    Started.raise();
}

void LevelFlowLinearWave::Update(float) {
    if (!ReadyToSpawn()) return;
    // The index moves on before the spawn is tried, so a broken entry is counted once and not
    // retried on the next update.
    const int index = CurrentSpawnIndex++;
    if (!SpawnEnemyAt(index)) CountDefeat();
}

void LevelFlowLinearWave::Cancel() { StopWave(); }

}  // namespace qs
