#pragma once
// A scripted sequence: a copy of a template whose state machine is told "StartFromFlow" and runs
// with the fight held for the level manager, until the machine reaches its state "Finished".
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "levels/level_flow.hpp"

namespace qs {

class LevelFlowRunFSM : public LevelFlow {
public:
    // A machine of none (a template without one) gives a step that holds nothing and ends at
    // its first update.
    explicit LevelFlowRunFSM(eng::fsm::Fsm* machine);

    eng::Ref<eng::fsm::Fsm> fsm;

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
    void Complete();
    void DestroyFsm();

private:
    void Release();

    eng::Ref<eng::Object> fsmObject_;
    bool held_ = false;
    bool ended_ = false;
    const void* requester_ = nullptr;
};

}  // namespace qs
