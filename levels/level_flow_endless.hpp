#pragma once
// The endless run's steps: a runner over three wave chains, each wave followed by a vending step
// and a section change. The easy and medium chains play their waves in order, the hard chain
// shuffled, and then the hard chain again, reshuffled, for as long as the run lasts. A start perk
// fast-forwards the chains past the waves it skips.
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EndlessAnalyticsSubmitter;
class EndlessBootstrapper;
class EndlessEnemyScaleUpMonitor;
class FlowEndlessChainParameters;
class FlowEndlessNextSectionParameters;
class FlowFinishReporter;
class FlowRunner;
class FlowSortedEndlessChainParameters;
class PlayerController;
class Randomizer;
class VendingMachineWaveIdentifierParameters;

// A runner template that lacks the component the run needs; the run is not built.
class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FlowEndlessRunnerParameters : public FlowParameters {
public:
    eng::AssetRef<FlowSortedEndlessChainParameters> easyChain;
    eng::AssetRef<FlowSortedEndlessChainParameters> mediumChain;
    eng::AssetRef<FlowEndlessChainParameters> hardChain;
    eng::AssetRef<FlowParameters> introEvent;  // played before the first wave actually played
    eng::AssetRef<VendingMachineWaveIdentifierParameters> waveIdentifiers;
    int scalePerWave = 0;
    float healthMultiplierStep = 0;
    float damageMultiplierStep = 0;
    eng::TemplateRef EnemyScaleMonitorPrefab;
    eng::TemplateRef EnemyAnalyticsSubmitterPrefab;
    eng::TemplateRef FlowFinishReporterPrefab;
    int randomSeed = 0;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) override;
    FlowRoute Route() const override { return FlowRoute::Nested; }
    // Spreads the player's start modifier over the chains: each skips its share of waves, and the
    // chain holding the start wave plays the intro. Every chain is reset first, so a run after a
    // run that started further in plays from the head.
    void PickStartWaveAndModify();

    static void describe(eng::TypeBuilder<FlowEndlessRunnerParameters>& b);
};

// The two chain kinds hold the same data; the runner writes its part into the loaded assets,
// the factory's only way to them.
class FlowSortedEndlessChainParameters : public FlowParameters {
public:
    std::vector<eng::AssetRef<FlowParameters>> Flows;
    // Holds the vending step, placed after every wave.
    eng::AssetRef<FlowParameters> VendingMachineFlowParameters;
    std::vector<eng::AssetRef<FlowEndlessNextSectionParameters>> CutsceneFlows;
    eng::AssetRef<FlowParameters> IntroEvent;
    std::shared_ptr<Randomizer> RandomGen;
    eng::Ref<EndlessEnemyScaleUpMonitor> monitor;
    eng::Ref<EndlessAnalyticsSubmitter> analytics;
    eng::Ref<FlowFinishReporter> finishReporter;
    int StartWave = 0;  // waves of this chain to skip
    bool InsertCutscene = false;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) override;
    FlowRoute Route() const override { return FlowRoute::Nested; }

    static void describe(eng::TypeBuilder<FlowSortedEndlessChainParameters>& b);
};

// Its waves are shuffled each time it is built, from the run's seeded source.
class FlowEndlessChainParameters : public FlowParameters {
public:
    std::vector<eng::AssetRef<FlowParameters>> Flows;
    std::vector<eng::AssetRef<FlowEndlessNextSectionParameters>> CutsceneFlows;
    // Holds the vending step, placed after every wave.
    eng::AssetRef<FlowParameters> VendingMachineFlowParameters;
    eng::Ref<PlayerController> playerController;  // not used
    eng::AssetRef<FlowParameters> IntroEvent;
    std::shared_ptr<Randomizer> RandomGen;
    eng::Ref<EndlessEnemyScaleUpMonitor> monitor;
    eng::Ref<EndlessAnalyticsSubmitter> analytics;
    eng::Ref<FlowFinishReporter> finishReporter;
    int StartWave = 0;
    bool InsertCutscene = false;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) override;
    FlowRoute Route() const override { return FlowRoute::Nested; }

    static void describe(eng::TypeBuilder<FlowEndlessChainParameters>& b);
};

// Plays the three chains, then the hard chain again and again; it never completes.
class LevelFlowEndlessRunner : public LevelFlow {
public:
    std::vector<eng::AssetRef<FlowParameters>> Flows;  // the hard chain
    std::shared_ptr<LevelFlow> CurrentFlow = std::make_shared<LevelFlowStub>();
    std::shared_ptr<FlowRunner> flowRunner;
    LevelFlowFactory* flowFactory = nullptr;
    eng::Ref<EndlessEnemyScaleUpMonitor> enemyScaleMonitor;
    eng::Ref<EndlessAnalyticsSubmitter> analytics;  // not set

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
    // The last list is done: the hard chain again, from its first wave, without the intro.
    void OnRunnerFinished();
    // The runner's completion receiver, holding the step weakly.
    eng::Delegate<void()> RunnerFinishedHandler();
};

// Both chain kinds: the runner of one chain's waves, vending steps and section changes, which
// waits for the street's first lay-out and then skips the waves before its start wave.
class LevelFlowEndlessChainBase : public LevelFlow {
public:
    std::vector<eng::AssetRef<FlowParameters>> Flows;  // not filled
    std::shared_ptr<LevelFlow> CurrentFlow = std::make_shared<LevelFlowStub>();
    std::shared_ptr<FlowRunner> flowRunner;
    eng::AssetRef<FlowParameters> IntroFlow;
    eng::Ref<EndlessAnalyticsSubmitter> analytics;
    eng::Ref<EndlessBootstrapper> bootstrapper;
    eng::Ref<FlowFinishReporter> flowFinishReporter;
    int startWave = 0;
    bool insertCutscene = false;
    bool fastForwardDone = false;

    // The runner starts in the fast-forward, once the street is laid.
    void Start() override {}
    void Update(float deltaTime) override;
    void Cancel() override;
    void FastForward();
    void OnRunnerFinished() { InvokeCompleted(); }
};

class LevelFlowSortedEndlessChain final : public LevelFlowEndlessChainBase {};
class LevelFlowEndlessChain final : public LevelFlowEndlessChainBase {};

}  // namespace qs
