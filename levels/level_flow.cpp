#include "levels/level_flow.hpp"

#include "engine/types/types.hpp"

namespace qs {

void LevelFlow::InvokeCompleted() {
    // Empty for a step nobody holds by shared pointer (built on the stack in a test, say).
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    Completed.raise();
}

void FlowPlayIntroCinematicParameters::describe(eng::TypeBuilder<FlowPlayIntroCinematicParameters>& b) {
    b.base<FlowParameters>();
}

}  // namespace qs
