#pragma once
// The boss wave: spawns and counts as the linear wave does, but announces itself to the boss
// camera instead of the level: FlowStarted once its last boss is out, FlowStopped when it ends or
// is cancelled. Neither is per wave: one pair per engine, made empty, so raising is always safe.
#include "levels/level_flow_linear_wave.hpp"

namespace qs {

class LevelFlowBossWave : public EnemyWaveFlow {
public:
    LevelFlowBossWave() : EnemyWaveFlow({}, 1) {}
    LevelFlowBossWave(WaveEnemies bosses, int maxEnemiesOnscreen)
        : EnemyWaveFlow(std::move(bosses), maxEnemiesOnscreen) {}

    static eng::Event<>& FlowStarted();
    static eng::Event<>& FlowStopped();

    // Its limit stays its own: the floor's SpawnParameters bound the bosses.
    void Start() override { BeginWave(); }
    void Update(float deltaTime) override;
    void Cancel() override;

    void SpawnedOne(eng::Object*) {}
    void SpawnedAll();

protected:
    void OnWaveCleared() override { FlowStopped().raise(); }
};

}  // namespace qs
