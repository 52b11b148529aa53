/*
 * Spawns bosses one by one through the inherited wave code and raises engine-wide events around
 * their presence.
 */
#include "levels/level_flow_boss_wave.hpp"

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct BossWaveAnnouncements {
    eng::Event<> started;
    eng::Event<> stopped;
};
}  // namespace

eng::Event<>& LevelFlowBossWave::FlowStarted() { return eng::engine_local<BossWaveAnnouncements>().started; }
eng::Event<>& LevelFlowBossWave::FlowStopped() { return eng::engine_local<BossWaveAnnouncements>().stopped; }

void LevelFlowBossWave::Update(float) {
    if (!ReadyToSpawn()) return;
    // Counted only once the boss is out, subscribed and pooled.
    const bool spawned = SpawnEnemyAt(CurrentSpawnIndex);
    // Advances even when the spawn failed, so the wave still reaches its total.
    ++CurrentSpawnIndex;
    if (CurrentSpawnIndex == TotalEnemiesToSpawn()) SpawnedAll();
    // A failed spawn counts as a defeat, after SpawnedAll so that the start is announced first.
    if (!spawned) CountDefeat();
}

void LevelFlowBossWave::Cancel() {
    if (!Ended()) FlowStopped().raise();
    StopWave();
}

void LevelFlowBossWave::SpawnedAll() {
    AllEnemiesSpawned = true;
    FlowStarted().raise();
}

}  // namespace qs
