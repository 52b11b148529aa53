/*
 * Two steps: one runs a whole runner as a single step, the other waits out a duration.
 */
#include "levels/level_flow_chain.hpp"

#include "levels/flow_runner.hpp"

namespace qs {

std::shared_ptr<LevelFlowChain> LevelFlowChain::Create(std::shared_ptr<FlowRunner> runner) {
    auto chain = std::make_shared<LevelFlowChain>();
    chain->flowRunner = std::move(runner);
    const std::weak_ptr<LevelFlowChain> weak = chain;
    // The chain owns the runner and the runner keeps this callback, so a strong pointer here would
    // make a cycle that never frees either.
    chain->flowRunner->SetCompletedDelegate([weak] {
        if (const std::shared_ptr<LevelFlowChain> alive = weak.lock()) alive->OnRunnerFinished();
    });
    return chain;
}

void LevelFlowChain::Start() { flowRunner->Start(); }

void LevelFlowChain::Update(float deltaTime) { flowRunner->Update(deltaTime); }

void LevelFlowChain::Cancel() {
    // Cleared first, so nothing raised while the runner stops reaches the listeners.
    Completed.clear();
    flowRunner->ExitCleanly();
}

void LevelFlowDelay::Start() {
    CurrentTimeSpentWaiting = 0;
    Active = true;
}

void LevelFlowDelay::Update(float deltaTime) {
    if (!Active) return;
    CurrentTimeSpentWaiting += deltaTime;
    // Without a listener the step keeps waiting, and clearing Completed afterwards stops a second
    // raise.
    if (CurrentTimeSpentWaiting < DelayDuration || Completed.empty()) return;
    // The runner drops this step inside the raise.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

void LevelFlowDelay::Cancel() {
    Completed.clear();
    Active = false;
}

}  // namespace qs
