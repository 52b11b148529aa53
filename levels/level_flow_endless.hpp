#pragma once
// The endless run's steps: a runner over three wave chains, each wave followed by a vending step
// and a section change.
#include <memory>

#include "engine/content/asset.hpp"
#include "levels/level_flow.hpp"

namespace qs {

class FlowSortedEndlessChainParameters;
class FlowEndlessChainParameters;
class VendingMachineWaveIdentifierParameters;

class FlowEndlessRunnerParameters : public FlowParameters {
public:
    eng::AssetRef<FlowSortedEndlessChainParameters> easyChain;
    eng::AssetRef<FlowSortedEndlessChainParameters> mediumChain;
    eng::AssetRef<FlowEndlessChainParameters> hardChain;
    eng::AssetRef<FlowParameters> introEvent;
    eng::AssetRef<VendingMachineWaveIdentifierParameters> waveIdentifiers;
    int scalePerWave = 0;
    float healthMultiplierStep = 0;
    float damageMultiplierStep = 0;
    eng::TemplateRef EnemyScaleMonitorPrefab;
    eng::TemplateRef EnemyAnalyticsSubmitterPrefab;
    eng::TemplateRef FlowFinishReporterPrefab;
    int randomSeed = 0;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    FlowRoute Route() const override { return FlowRoute::Nested; }
};

}  // namespace qs
