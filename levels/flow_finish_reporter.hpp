#pragma once
// Tells the visual state machine on its own object of every step a runner reports finished.
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FlowParameters;

class FlowFinishReporter : public eng::Behaviour {
public:
    eng::Ref<eng::fsm::Fsm> fsm;  // the machine of its own object, found when created

    void on_create() override;
    // "FlowFinished" to the machine, whichever step finished.
    void OnFlowFinish(FlowParameters* parameters);

    static void describe(eng::TypeBuilder<FlowFinishReporter>& b);
};

}  // namespace qs
