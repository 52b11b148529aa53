/*
 * Finds the state machine beside it once, on creation, and sends it the same event for each
 * finished step; with no machine, the error is logged then and later reports are dropped.
 */
#include "levels/flow_finish_reporter.hpp"

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

void FlowFinishReporter::on_create() {
    fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    if (!fsm) eng::Log::error("FlowFinishReporter has no state machine on its object to report to", &object());
}

void FlowFinishReporter::OnFlowFinish(FlowParameters*) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("FlowFinished");
}

void FlowFinishReporter::describe(eng::TypeBuilder<FlowFinishReporter>& b) { b.field("fsm", &FlowFinishReporter::fsm); }

}  // namespace qs
