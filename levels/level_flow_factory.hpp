#pragma once
// Builds flow steps from their parameters and announces each step it builds.
#include <functional>
#include <memory>

#include "engine/core/delegate.hpp"

namespace qs {

class FlowParameters;
class LevelFlow;

class LevelFlowFactory {
public:
    LevelFlowFactory(std::function<void()> waveStarted, std::function<void()> waveCompleted)
        : waveStartedEvent(std::move(waveStarted)), waveCompletedEvent(std::move(waveCompleted)) {}

    eng::Event<LevelFlow*> FlowConstructed;
    std::function<void()> waveStartedEvent;
    std::function<void()> waveCompletedEvent;

    // The step the parameters build, with the callback as its Completed, announced through
    // FlowConstructed. Chains and waves get their own forms as they land.
    std::shared_ptr<LevelFlow> ConstructLevelFlow(FlowParameters* parameters, std::function<void()> CompletedDelegate);
};

}  // namespace qs
