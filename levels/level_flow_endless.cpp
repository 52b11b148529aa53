#include "levels/level_flow_endless.hpp"

#include <stdexcept>

namespace qs {

std::shared_ptr<LevelFlow> FlowEndlessRunnerParameters::CreateFlow(CompletedCallback) {
    throw std::logic_error("Cannot create endless runner flow without a flow factory");
}

}  // namespace qs
