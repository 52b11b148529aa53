#pragma once
// The floor's intro cinematic as the first step of a campaign floor: enabling the scene's
// cinematic plays it, and its end completes the step. The star panels' intro is joined to the
// cinematic's end later, so it fires only after the next step has started.
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"

namespace qs {

class PlayCinematicShot;

class LevelFlowIntroCinematic : public LevelFlow {
public:
    explicit LevelFlowIntroCinematic(PlayCinematicShot* cinematic);

    eng::Ref<PlayCinematicShot> CinematicBehaviour;
    bool assignedEndAction = false;

    void Start() override;
    void Update(float deltaTime) override;
    // Nothing to stop: the cinematic's end reaches the step weakly, so once a stopped runner has
    // dropped it the end starts nothing.
    void Cancel() override {}
    void OnCinematicComplete();
};

}  // namespace qs
