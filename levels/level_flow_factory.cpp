#include "levels/level_flow_factory.hpp"

#include "levels/level_flow.hpp"

namespace qs {

std::shared_ptr<LevelFlow> LevelFlowFactory::ConstructLevelFlow(FlowParameters* parameters,
                                                                std::function<void()> CompletedDelegate) {
    if (!parameters) return nullptr;
    std::shared_ptr<LevelFlow> flow = parameters->CreateFlow(std::move(CompletedDelegate));
    if (flow) FlowConstructed.raise(flow.get());
    return flow;
}

}  // namespace qs
