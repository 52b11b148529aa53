#pragma once
// Runs a list of flow steps one at a time: each step is built when its turn comes and the next
// starts inside the completing step's call.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/delegate.hpp"

namespace qs {

class FlowParameters;
class LevelFlow;
class LevelFlowFactory;

class FlowRunner {
public:
    enum class FlowResult : int {
        LevelFlowContainerNull = 0,
        LevelFlowContainerEmpty = 1,
        LevelFlowContainerExceeded = 2,
        LevelFlowStartSuccess = 3,
    };

    // Copies the list (entries may be null); the factory must outlive the runner.
    FlowRunner(std::vector<FlowParameters*> flows, LevelFlowFactory* factory);

    std::shared_ptr<LevelFlow> CurrentFlow;
    int CurrentFlowIndex = 0;
    std::vector<FlowParameters*> LevelFlows;
    std::function<void()> CompletedDelegate;
    eng::Event<FlowParameters*> FlowCompletedDelegate;
    LevelFlowFactory* FlowFactory = nullptr;

    void SetCompletedDelegate(std::function<void()> fn) { CompletedDelegate = std::move(fn); }
    // Inserts into this runner's own list; the authored one stays.
    void InsertFlowParameters(int index, FlowParameters* parameters);
    void Start();
    FlowResult StartFlow(int flowIndex);
    void Update(float deltaTime);
    // Reports the current step, then starts the next non-empty one or ends the list.
    void OnFlowCompleted();
    void LastFlowComplete();
    void CancelCurrentFlow();
    // Cancels the current step and stands idle; Start runs the list again from its head.
    void ExitCleanly();
    int WaveNum() const { return waveNum_; }
    void SetWaveNum(int n) { waveNum_ = n; }

private:
    int waveNum_ = 0;
};

}  // namespace qs
