/*
 * Finds the scene's intro cinematic, wraps it in a step and completes that step when the cinematic
 * finishes. CreateFlow subscribes the completion, Start enables the cinematic, and the first
 * Update adds the star panel's handler behind it. With no cinematic in the scene a skip step takes
 * its place.
 */
#include "levels/level_flow_intro_cinematic.hpp"

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "remaster/quellstar_cinematic_util.hpp"

namespace qs {

LevelFlowIntroCinematic::LevelFlowIntroCinematic(PlayCinematicShot* cinematic) : CinematicBehaviour(cinematic) {}

void LevelFlowIntroCinematic::Start() {
    PlayCinematicShot* cinematic = CinematicBehaviour.get();
    if (!cinematic) return;
    eng::Log::info("[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for " + cinematic->object().name());
    cinematic->set_enabled(true);
}

void LevelFlowIntroCinematic::Update(float) {
    // Update runs repeatedly, and without this flag each run would add another handler and fire
    // the panel that many times.
    if (assignedEndAction) return;
    assignedEndAction = true;
    // The container is asked when the cinematic ends: the HUD may register its own meanwhile.
    if (PlayCinematicShot* cinematic = CinematicBehaviour.get())
        cinematic->Finished.add([] { HUDServiceLocator::GetStarPanelContainer().FireIntroPanel(); });
}

void LevelFlowIntroCinematic::OnCinematicComplete() {
    // Completing may drop the last outside owner of the step, and Completed is still touched
    // afterwards, so this holds the step until the method returns.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

std::shared_ptr<LevelFlow> FlowPlayIntroCinematicParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    eng::Object* found = QuellstarCinematicUtil::Find(eng::Engine::current().world(), "IntroCinematic");
    PlayCinematicShot* cinematic = found ? found->get<PlayCinematicShot>() : nullptr;
    std::shared_ptr<LevelFlow> flow;
    if (cinematic) {
        auto intro = std::make_shared<LevelFlowIntroCinematic>(cinematic);
        const std::weak_ptr<LevelFlowIntroCinematic> weak = intro;
        // Subscribed at creation and not in Update, which puts it ahead of the panel's handler.
        // The weak pointer keeps the cinematic from owning the step.
        cinematic->Finished.add([weak] {
            if (const std::shared_ptr<LevelFlowIntroCinematic> alive = weak.lock()) alive->OnCinematicComplete();
        });
        flow = std::move(intro);
    } else {
        flow = std::make_shared<LevelFlowSkip>();
    }
    // Both branches meet here, so the caller's delegate is attached whether or not a cinematic was
    // found.
    flow->Completed.add(std::move(CompletedDelegate));
    return flow;
}

}  // namespace qs
