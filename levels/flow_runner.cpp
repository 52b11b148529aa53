/*
 * Runs a list of steps one at a time. Start builds the first through the factory, Update drives
 * it, and its completion callback leads to OnFlowCompleted, which announces it and starts the next
 * until LastFlowComplete. Steps can finish inside their own calls, so these methods hold local
 * shared pointers while control passes through outside code.
 */
#include "levels/flow_runner.hpp"

#include "levels/level_flow.hpp"
#include "levels/level_flow_factory.hpp"

namespace qs {

std::shared_ptr<FlowRunner> FlowRunner::Create(FlowList flows, LevelFlowFactory* factory) {
    return std::make_shared<FlowRunner>(Token{}, std::move(flows), factory);
}

std::shared_ptr<FlowRunner> FlowRunner::Create(LevelFlowFactory* factory) {
    return std::make_shared<FlowRunner>(Token{}, std::nullopt, factory);
}

FlowRunner::FlowRunner(Token, std::optional<FlowList> flows, LevelFlowFactory* factory)
    : CurrentFlow(std::make_shared<LevelFlowStub>()), LevelFlows(std::move(flows)), FlowFactory(factory) {}

// An index equal to the size appends; one outside the list is ignored. CurrentFlowIndex stays as
// it is, so a step inserted just after the running one comes next.
void FlowRunner::InsertFlowParameters(int index, FlowParameters* parameters) {
    if (!LevelFlows || index < 0 || size_t(index) > LevelFlows->size()) return;
    LevelFlows->insert(LevelFlows->begin() + index, eng::AssetRef<FlowParameters>(parameters));
}

// StartFlow refuses an empty entry, which would leave the run standing still. In a list of A,
// empty, B, finishing A moves the index from 0 to 1 and then here to 2.
void FlowRunner::SkipEmptyEntries() {
    while (size_t(CurrentFlowIndex) < EntryCount() && !(*LevelFlows)[size_t(CurrentFlowIndex)]) ++CurrentFlowIndex;
}

void FlowRunner::Start() {
    CurrentFlowIndex = 0;
    SkipEmptyEntries();
    StartFlow(CurrentFlowIndex);
}

FlowRunner::FlowResult FlowRunner::StartFlow(int flowIndex) {
    if (!LevelFlows) return FlowResult::LevelFlowContainerNull;
    if (LevelFlows->empty()) return FlowResult::LevelFlowContainerEmpty;
    if (flowIndex < 0 || size_t(flowIndex) >= LevelFlows->size()) return FlowResult::LevelFlowContainerExceeded;
    FlowParameters* parameters = (*LevelFlows)[size_t(flowIndex)].get();
    if (!parameters || !FlowFactory) return FlowResult::LevelFlowContainerNull;
    if (parameters->IsWave()) ++waveNum_;
    // The step is owned by the runner, so a strong pointer in its callback would keep both alive
    // for good. A completion that arrives after the runner has gone does nothing.
    std::weak_ptr<FlowRunner> weak = weak_from_this();
    std::shared_ptr<LevelFlow> flow = FlowFactory->ConstructLevelFlow(parameters, [weak] {
        if (std::shared_ptr<FlowRunner> runner = weak.lock()) runner->OnFlowCompleted();
    });
    if (!flow) return FlowResult::LevelFlowContainerNull;
    // Current before Start: a step may complete inside its own Start, and `flow` holds it while
    // the runner moves on.
    CurrentFlow = flow;
    flow->Start();
    return FlowResult::LevelFlowStartSuccess;
}

void FlowRunner::Update(float deltaTime) {
    // The step may complete and be replaced inside its own Update.
    std::shared_ptr<LevelFlow> flow = CurrentFlow;
    if (flow) flow->Update(deltaTime);
}

void FlowRunner::OnFlowCompleted() {
    if (size_t(CurrentFlowIndex) >= EntryCount()) return;
    // A handler may drop the last outside reference to the runner; this keeps it alive until the
    // method returns.
    const std::shared_ptr<FlowRunner> self = shared_from_this();
    // Raised before the index moves, so handlers receive the finished step and can still insert
    // the one to follow.
    FlowCompletedDelegate.raise((*LevelFlows)[size_t(CurrentFlowIndex)].get());
    ++CurrentFlowIndex;
    SkipEmptyEntries();
    if (size_t(CurrentFlowIndex) < EntryCount())
        StartFlow(CurrentFlowIndex);
    else
        LastFlowComplete();
}

void FlowRunner::LastFlowComplete() {
    if (CompletedDelegate.empty()) return;
    const std::shared_ptr<FlowRunner> self = shared_from_this();
    // Taken out before the call, so it runs once and may itself set a new handler.
    const CompletedHandler done = std::move(CompletedDelegate);
    CompletedDelegate = nullptr;
    done();
}

void FlowRunner::CancelCurrentFlow() {
    std::shared_ptr<LevelFlow> flow = CurrentFlow;
    if (flow) flow->Cancel();
}

void FlowRunner::ExitCleanly() {
    waveNum_ = 0;
    std::shared_ptr<LevelFlow> flow = CurrentFlow;
    if (flow) flow->Cancel();
    // Set last, so the stub replaces whatever Cancel left current, and later updates reach only
    // the stub.
    CurrentFlow = std::make_shared<LevelFlowStub>();
}

}  // namespace qs
