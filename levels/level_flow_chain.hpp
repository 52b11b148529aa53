#pragma once
// A nested list of steps run as one step: it completes when its own runner's last step does,
// and cancelling it cancels the inner step.
#include <memory>

#include "levels/level_flow.hpp"

namespace qs {

class FlowRunner;

class LevelFlowChain : public LevelFlow {
public:
    // Becomes the runner's completion receiver; the runner holds the chain only weakly.
    static std::shared_ptr<LevelFlowChain> Create(std::shared_ptr<FlowRunner> runner);

    std::shared_ptr<FlowRunner> flowRunner;

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
    void OnRunnerFinished() { InvokeCompleted(); }
};

// Waits for the time it is handed to add up to its duration.
class LevelFlowDelay : public LevelFlow {
public:
    explicit LevelFlowDelay(float delayDuration) : DelayDuration(delayDuration) {}

    float DelayDuration = 4;
    float CurrentTimeSpentWaiting = 0;
    bool Active = false;

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
};

}  // namespace qs
