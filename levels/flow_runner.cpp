#include "levels/flow_runner.hpp"

#include "levels/level_flow.hpp"
#include "levels/level_flow_factory.hpp"

namespace qs {

FlowRunner::FlowRunner(std::vector<FlowParameters*> flows, LevelFlowFactory* factory)
    : CurrentFlow(std::make_shared<LevelFlowStub>()), LevelFlows(std::move(flows)), FlowFactory(factory) {}

void FlowRunner::InsertFlowParameters(int index, FlowParameters* parameters) {
    if (index < 0 || size_t(index) > LevelFlows.size()) return;
    LevelFlows.insert(LevelFlows.begin() + index, parameters);
}

void FlowRunner::Start() {
    CurrentFlowIndex = 0;
    while (size_t(CurrentFlowIndex) < LevelFlows.size() && !LevelFlows[size_t(CurrentFlowIndex)]) ++CurrentFlowIndex;
    StartFlow(CurrentFlowIndex);
}

FlowRunner::FlowResult FlowRunner::StartFlow(int flowIndex) {
    if (LevelFlows.empty()) return FlowResult::LevelFlowContainerEmpty;
    if (flowIndex < 0 || size_t(flowIndex) >= LevelFlows.size()) return FlowResult::LevelFlowContainerExceeded;
    FlowParameters* parameters = LevelFlows[size_t(flowIndex)];
    if (!parameters || !FlowFactory) return FlowResult::LevelFlowContainerNull;
    if (parameters->IsWave()) ++waveNum_;
    std::shared_ptr<LevelFlow> flow = FlowFactory->ConstructLevelFlow(parameters, [this] { OnFlowCompleted(); });
    if (!flow) return FlowResult::LevelFlowContainerNull;
    // Current before Start: a step may complete inside its own Start.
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
    if (size_t(CurrentFlowIndex) >= LevelFlows.size()) return;  // the list already ended
    FlowCompletedDelegate.raise(LevelFlows[size_t(CurrentFlowIndex)]);
    ++CurrentFlowIndex;
    while (size_t(CurrentFlowIndex) < LevelFlows.size() && !LevelFlows[size_t(CurrentFlowIndex)]) ++CurrentFlowIndex;
    if (size_t(CurrentFlowIndex) < LevelFlows.size())
        StartFlow(CurrentFlowIndex);
    else
        LastFlowComplete();
}

void FlowRunner::LastFlowComplete() {
    if (!CompletedDelegate) return;
    std::function<void()> done = std::move(CompletedDelegate);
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
    CurrentFlow = std::make_shared<LevelFlowStub>();
}

}  // namespace qs
