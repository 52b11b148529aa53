#pragma once
// The endless run's wave: a linear wave that first runs its setup steps (settings of the waves
// and the enemies' AI), one an update, and spawns only once the last of them has completed.
#include <memory>
#include <vector>

#include "engine/content/asset.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FlowRunner;

class FlowEndlessLinearWaveParameters : public FlowToLinearWaveParameters {
public:
    std::vector<eng::AssetRef<FlowParameters>> setupParameters;

    // Only the factory builds it: the setup runner needs it.
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) override;
    FlowRoute Route() const override { return FlowRoute::EndlessWave; }

    static void describe(eng::TypeBuilder<FlowEndlessLinearWaveParameters>& b);
};

class LevelFlowEndlessLinearWave : public LevelFlowLinearWave {
public:
    // An empty setup list leaves the wave out of setup from the start: it spawns from its first
    // update.
    LevelFlowEndlessLinearWave(WaveEnemies enemies, int maxEnemiesOnscreen,
                               std::vector<eng::AssetRef<FlowParameters>> setup, LevelFlowFactory& factory);

    std::vector<eng::AssetRef<FlowParameters>> setupWaves;
    std::shared_ptr<FlowRunner> setupRunner;
    bool isInSetup = true;

    // The setup runner's first step starts before the wave writes its own maximum, so only a
    // set-maximum step after the first overrides it.
    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
    void FinishSetup() { isInSetup = false; }
};

}  // namespace qs
