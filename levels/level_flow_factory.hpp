#pragma once
// Builds flow steps from their parameters, each kind by its route: list-holding kinds get the
// factory for their nested runners, linear waves get the level's wave callbacks, and every step
// but the list-holding ones is announced through FlowConstructed.
#include <memory>

#include "engine/core/delegate.hpp"

namespace qs {

class FlowEndlessChainParameters;
class FlowEndlessLinearWaveParameters;
class FlowEndlessRunnerParameters;
class FlowParameters;
class FlowSortedEndlessChainParameters;
class LevelFlow;

class LevelFlowFactory {
public:
    using Callback = eng::Delegate<void()>;

    LevelFlowFactory(Callback waveStarted, Callback waveCompleted)
        : waveStartedEvent(std::move(waveStarted)), waveCompletedEvent(std::move(waveCompleted)) {}

    eng::Event<LevelFlow*> FlowConstructed;
    Callback waveStartedEvent;
    Callback waveCompletedEvent;

    // The step the parameters build, with the callback as its Completed; null for none.
    std::shared_ptr<LevelFlow> ConstructLevelFlow(FlowParameters* parameters, Callback CompletedDelegate);
    // A linear wave's step: the wave callbacks follow the runner's on Started and Completed, so
    // a wave's completion advances the runner before the level hears of it.
    std::shared_ptr<LevelFlow> ConstructLinearWave(FlowParameters& parameters, Callback CompletedDelegate);
    // The endless kinds, each as ConstructLevelFlow builds it: the runner and the chains get the
    // factory and are not announced; the endless wave gets the factory and the wave callbacks,
    // and is announced.
    std::shared_ptr<LevelFlow> ConstructEndlessFlowChain(FlowEndlessChainParameters& parameters,
                                                         Callback CompletedDelegate);
    std::shared_ptr<LevelFlow> ConstructSortedEndlessFlowChain(FlowSortedEndlessChainParameters& parameters,
                                                               Callback CompletedDelegate);
    std::shared_ptr<LevelFlow> ConstructEndlessFlowRunner(FlowEndlessRunnerParameters& parameters,
                                                          Callback CompletedDelegate);
    std::shared_ptr<LevelFlow> ConstructEndlessLinearWave(FlowEndlessLinearWaveParameters& parameters,
                                                          Callback CompletedDelegate);

private:
    void AddWaveCallbacks(LevelFlow& flow);
    std::shared_ptr<LevelFlow> ConstructEndlessWave(FlowParameters& parameters, Callback CompletedDelegate);
};

}  // namespace qs
