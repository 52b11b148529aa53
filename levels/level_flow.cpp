#include "levels/level_flow.hpp"

#include "engine/types/types.hpp"

namespace qs {

std::shared_ptr<LevelFlow> FlowPlayIntroCinematicParameters::CreateFlow(std::function<void()> CompletedDelegate) {
    auto flow = std::make_shared<LevelFlowSkip>();
    flow->Completed.add(std::move(CompletedDelegate));
    return flow;
}

void FlowPlayIntroCinematicParameters::describe(eng::TypeBuilder<FlowPlayIntroCinematicParameters>& b) {
    b.base<FlowParameters>();
}

}  // namespace qs
