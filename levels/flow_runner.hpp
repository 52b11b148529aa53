#pragma once
// Runs a list of flow steps one at a time: each step is built when its turn comes and the next
// starts inside the completing step's call.
//
// Runners are held by shared pointer (Create makes them): a receiver of either delegate may
// drop the runner's owner, so the runner holds itself while it reports, and the callback it
// hands each step holds it weakly, so a step outliving its runner moves nothing.
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace qs {

class FlowParameters;
class LevelFlow;
class LevelFlowFactory;

class FlowRunner : public std::enable_shared_from_this<FlowRunner> {
    struct Token {
        explicit Token() = default;
    };

public:
    enum class FlowResult : int {
        LevelFlowContainerNull = 0,
        LevelFlowContainerEmpty = 1,
        LevelFlowContainerExceeded = 2,
        LevelFlowStartSuccess = 3,
    };
    using FlowList = std::vector<eng::AssetRef<FlowParameters>>;
    using CompletedHandler = eng::Delegate<void()>;
    using FlowCompletedHandler = eng::Event<FlowParameters*>::Handler;

    // Copies the list (entries may be empty); the factory must outlive the runner.
    static std::shared_ptr<FlowRunner> Create(FlowList flows, LevelFlowFactory* factory);
    // A runner with no list at all: it starts nothing.
    static std::shared_ptr<FlowRunner> Create(LevelFlowFactory* factory);
    FlowRunner(Token, std::optional<FlowList> flows, LevelFlowFactory* factory);
    FlowRunner(const FlowRunner&) = delete;
    FlowRunner& operator=(const FlowRunner&) = delete;

    std::shared_ptr<LevelFlow> CurrentFlow;
    int CurrentFlowIndex = 0;
    std::optional<FlowList> LevelFlows;
    CompletedHandler CompletedDelegate;
    eng::Event<FlowParameters*> FlowCompletedDelegate;
    LevelFlowFactory* FlowFactory = nullptr;

    void SetCompletedDelegate(CompletedHandler fn) { CompletedDelegate = std::move(fn); }
    void SetFlowCompletedDelegate(FlowCompletedHandler fn) { FlowCompletedDelegate.add(std::move(fn)); }
    void UnsetFlowCompletedDelegate(const FlowCompletedHandler& fn) { FlowCompletedDelegate.remove(fn); }
    // Inserts into this runner's own list; the authored one stays.
    void InsertFlowParameters(int index, FlowParameters* parameters);
    // Starts the first non-empty entry.
    void Start();
    FlowResult StartFlow(int flowIndex);
    void Update(float deltaTime);
    // Reports the current step, then starts the next non-empty one or ends the list. Past the
    // end of the list it does nothing.
    void OnFlowCompleted();
    // Fires CompletedDelegate and clears it, so the end is reported once per delegate set.
    void LastFlowComplete();
    void CancelCurrentFlow();
    // Cancels the current step and stands idle; Start runs the list again from its head.
    void ExitCleanly();
    int WaveNum() const { return waveNum_; }
    void SetWaveNum(int n) { waveNum_ = n; }

private:
    size_t EntryCount() const { return LevelFlows ? LevelFlows->size() : 0; }
    void SkipEmptyEntries();

    int waveNum_ = 0;
};

}  // namespace qs
