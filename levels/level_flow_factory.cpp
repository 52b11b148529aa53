/*
 * Turns parameters into steps by switching on their route, and decides what is attached to each
 * step before the caller gets it. Waves pass through a helper that adds the level's callbacks and
 * then announces them; plain steps are announced here, and nested ones are returned as built. The
 * named endless methods reach the same results without asking for the route.
 */
#include "levels/level_flow_factory.hpp"

#include "levels/level_flow.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_flow_endless_wave.hpp"

namespace qs {

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructLevelFlow(FlowParameters* parameters,
                                                                Callback CompletedDelegate) {
    if (!parameters) return nullptr;
    std::shared_ptr<LevelFlow> flow;
    switch (parameters->Route()) {
        // Returning from the case skips the raise below, so a list-holding step goes unannounced.
        case FlowRoute::Nested: return parameters->CreateFlow(std::move(CompletedDelegate), *this);
        // Both wave helpers raise FlowConstructed themselves; a break here instead of the return
        // would announce the wave twice.
        case FlowRoute::EndlessWave: return ConstructEndlessWave(*parameters, std::move(CompletedDelegate));
        case FlowRoute::LinearWave: return ConstructLinearWave(*parameters, std::move(CompletedDelegate));
        case FlowRoute::Plain: flow = parameters->CreateFlow(std::move(CompletedDelegate)); break;
    }
    // A plain kind may build nothing, so listeners are told only of a real step, and before the
    // caller has had a chance to start it.
    if (flow) FlowConstructed.raise(flow.get());
    return flow;
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructLinearWave(FlowParameters& parameters,
                                                                 Callback CompletedDelegate) {
    std::shared_ptr<LevelFlow> flow = parameters.CreateFlow(std::move(CompletedDelegate));
    if (!flow) return nullptr;
    // CreateFlow has already been given the caller's delegate, and the wave callbacks go on before
    // the announcement. A listener that adds its own handler to Completed from FlowConstructed
    // therefore comes third, after the runner and the level.
    AddWaveCallbacks(*flow);
    FlowConstructed.raise(flow.get());
    return flow;
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructEndlessWave(FlowParameters& parameters,
                                                                  Callback CompletedDelegate) {
    std::shared_ptr<LevelFlow> flow = parameters.CreateFlow(std::move(CompletedDelegate), *this);
    if (!flow) return nullptr;
    AddWaveCallbacks(*flow);
    FlowConstructed.raise(flow.get());
    return flow;
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructEndlessFlowChain(FlowEndlessChainParameters& parameters,
                                                                       Callback CompletedDelegate) {
    return parameters.CreateFlow(std::move(CompletedDelegate), *this);
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructSortedEndlessFlowChain(
    FlowSortedEndlessChainParameters& parameters, Callback CompletedDelegate) {
    return parameters.CreateFlow(std::move(CompletedDelegate), *this);
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructEndlessFlowRunner(FlowEndlessRunnerParameters& parameters,
                                                                        Callback CompletedDelegate) {
    return parameters.CreateFlow(std::move(CompletedDelegate), *this);
}

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructEndlessLinearWave(FlowEndlessLinearWaveParameters& parameters,
                                                                        Callback CompletedDelegate) {
    // Goes straight to the shared helper, so the callbacks and the announcement match what
    // ConstructLevelFlow gives for the EndlessWave route.
    return ConstructEndlessWave(parameters, std::move(CompletedDelegate));
}

void LevelFlowFactory::AddWaveCallbacks(LevelFlow& flow) {
    // Passed without a move, since the same two members must serve each wave built later.
    flow.Started.add(waveStartedEvent);
    flow.Completed.add(waveCompletedEvent);
}

}  // namespace qs
