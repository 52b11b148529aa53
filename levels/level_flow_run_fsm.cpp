#include "levels/level_flow_run_fsm.hpp"

#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
constexpr std::string_view kSequenceFinishedState = "Finished";

// The level manager's address is its token; outside a floor the token is nobody's.
const void* SequenceCinematicRequester() { return LevelManager::InstanceIfExists(); }
}  // namespace

LevelFlowRunFSM::LevelFlowRunFSM(eng::fsm::Fsm* machine) : fsm(machine) {
    if (machine) fsmObject_ = machine->object().ref();
}

void LevelFlowRunFSM::Start() {
    eng::fsm::Fsm* machine = fsm.get();
    if (!machine) return;
    held_ = true;
    // Released with the same token even if the manager is gone by then.
    requester_ = SequenceCinematicRequester();
    Singleton<CinematicMode>::Instance().SetCinematicMode(true, requester_);
    machine->send_event("StartFromFlow");
}

void LevelFlowRunFSM::Update(float) {
    if (ended_) return;
    // A machine gone from under the step can never finish.
    const eng::fsm::Fsm* machine = fsm.get();
    if (!machine || machine->current_state() == kSequenceFinishedState) Complete();
}

void LevelFlowRunFSM::Complete() {
    if (ended_) return;
    ended_ = true;
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
    Release();
}

void LevelFlowRunFSM::Cancel() {
    ended_ = true;
    Completed.clear();
    Release();
}

void LevelFlowRunFSM::DestroyFsm() {
    if (eng::Object* copy = fsmObject_.get()) copy->world().destroy(copy);
    fsmObject_ = {};
}

void LevelFlowRunFSM::Release() {
    DestroyFsm();
    if (!held_) return;
    held_ = false;
    Singleton<CinematicMode>::Instance().SetCinematicMode(false, requester_);
}

}  // namespace qs
