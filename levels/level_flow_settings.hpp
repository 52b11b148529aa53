#pragma once
// One-update steps that change what the following waves and the enemies' AI run under: each
// makes its change when it starts and completes at its first update.
#include <vector>

#include "levels/level_flow.hpp"
#include "levels/spawn_parameters.hpp"

namespace qs {

class LevelFlowSettingsStep : public LevelFlow {
public:
    void Update(float deltaTime) override;
    void Cancel() override {}
};

// The coordinator reads the parameters' own lists, which live as long as the loaded asset.
class LevelFlowSetEnemySpeeds : public LevelFlowSettingsStep {
public:
    explicit LevelFlowSetEnemySpeeds(const std::vector<float>* speeds) : Speeds(speeds) {}
    const std::vector<float>* Speeds = nullptr;
    void Start() override;
};

class LevelFlowSetEnemyTimings : public LevelFlowSettingsStep {
public:
    explicit LevelFlowSetEnemyTimings(const std::vector<float>* timings) : Timings(timings) {}
    const std::vector<float>* Timings = nullptr;
    void Start() override;
};

class LevelFlowSetSpawnSide : public LevelFlowSettingsStep {
public:
    explicit LevelFlowSetSpawnSide(SpawnParameters::SpawnSide sides) : SpawnSides(sides) {}
    SpawnParameters::SpawnSide SpawnSides = SpawnParameters::SpawnSide::SpawnBoth;
    void Start() override;
};

// A step kept for authored lists that name it: it never completes by itself.
class LevelFlowCutscene : public LevelFlow {
public:
    void Start() override {}
    void Update(float) override {}
    void Cancel() override {}
};

class LevelFlowSetMaxEnemies : public LevelFlowSettingsStep {
public:
    explicit LevelFlowSetMaxEnemies(int maxEnemies) : MaxEnemies(maxEnemies) {}
    int MaxEnemies = 6;
    void Start() override;
};

}  // namespace qs
