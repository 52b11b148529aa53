/*
 * Carries the floor from one section to the next through a chain of phases: waiting for the click,
 * outro, intro, done. Each stage hands the next one to PlayCinematic as the callback for the
 * cinematic's end, and calls it directly when nothing plays. The phase is checked on entry and
 * advanced before anything else happens, so each stage runs once whichever way it is reached.
 */
#include "levels/level_flow_next_section.hpp"

#include <exception>

#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"

namespace qs {

LevelFlowNextSection::LevelFlowNextSection(ProgressToNextSection* progress, eng::TemplateRef outroBack,
                                           eng::TemplateRef outroForward, eng::TemplateRef intro)
    : ProgressComponent(progress),
      OutroCinematicPreviousFlowBack(outroBack),
      OutroCinematicPreviousFlowForward(outroForward),
      IntroCinematicNextFlow(intro),
      hasButton_(progress != nullptr) {}

// Each call builds a new handler, but all carry the step's address as key, so the one made for
// removal matches the one that was added.
eng::Event<>::Handler LevelFlowNextSection::ClickHandler() {
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    return eng::Event<>::Handler(eng::DelegateKey(this), [weak] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock())
            static_cast<LevelFlowNextSection&>(*alive).OnNextButtonClicked();
    });
}

void LevelFlowNextSection::Start() {
    if (!hasButton_) {
        OnNextButtonClicked();
        return;
    }
    TurnOnIcon();
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->Clicked.add(ClickHandler());
}

void LevelFlowNextSection::Cancel() {
    // Read before the phase is overwritten, since it tells whether the button may still be
    // showing.
    const bool shown = phase_ == Phase::Waiting;
    phase_ = Phase::Done;
    Completed.clear();
    // Past the click the button is hidden already, and the scene was told.
    if (ProgressToNextSection* progress = ProgressComponent.get(); progress && shown) {
        progress->Clicked.remove(ClickHandler());
        TurnOffIcon();
    }
}

void LevelFlowNextSection::OnNextButtonClicked() {
    // A second click, or one after a cancel, stops here.
    if (phase_ != Phase::Waiting) return;
    // StartNextSection acts only in the Outro phase, so this must be set before the calls below,
    // which may reach it at once.
    phase_ = Phase::Outro;
    if (ProgressToNextSection* progress = ProgressComponent.get()) {
        progress->Clicked.remove(ClickHandler());
        TurnOffIcon();
    }
    const eng::Object* player = eng::Engine::current().world().find_with_tag("Player");
    // Without a player there is no position for the outro, and the section changes straight away.
    if (!player || !PlayCinematic(SelectOutroCinematic(), player->position(), &LevelFlowNextSection::StartNextSection))
        StartNextSection();
}

void LevelFlowNextSection::StartNextSection() {
    if (phase_ != Phase::Outro) return;
    phase_ = Phase::Intro;
    LevelManager* level = LevelManager::InstanceIfExists();
    // The section moves on before its middle is read; in the other order the intro would play at
    // the section being left. Without a level manager the intro plays at the origin.
    if (level) level->SetNextSection(false);
    const eng::Vec3 middle = level ? level->GetSectionMiddle() : eng::Vec3{};
    if (!PlayCinematic(IntroCinematicNextFlow, middle, &LevelFlowNextSection::FireCompleted)) FireCompleted();
}

void LevelFlowNextSection::FireCompleted() {
    if (phase_ != Phase::Intro) return;
    phase_ = Phase::Done;
    // The step may be released inside Completed, so this keeps it alive for the clear that
    // follows.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

const eng::TemplateRef& LevelFlowNextSection::SelectOutroCinematic() const {
    const PlayerController* player = PlayerController::LocalPlayer();
    // With no local player or no facing the result is null, which selects the forward outro.
    const CharacterFacing* facing = player ? player->m_CharacterFacing.get() : nullptr;
    return facing && facing->CurrentFacing == Facing::Left ? OutroCinematicPreviousFlowBack
                                                           : OutroCinematicPreviousFlowForward;
}

void LevelFlowNextSection::TurnOnIcon() {
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->ActivateIcon();
}

void LevelFlowNextSection::TurnOffIcon() {
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->DeactivateIcon();
}

bool LevelFlowNextSection::PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 position,
                                         void (LevelFlowNextSection::*then)()) {
    if (!cinematic) return false;
    // The cinematic may outlast the step, so its callback holds the step weakly and does nothing
    // once it is gone.
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    try {
        return PlayCinematicShot::InstantiateCinematic(eng::Engine::current().world(), cinematic, position, rotation_,
                                                       [weak, then] {
                                                           if (const std::shared_ptr<LevelFlow> alive = weak.lock())
                                                               (static_cast<LevelFlowNextSection&>(*alive).*then)();
                                                       }) != nullptr;
    } catch (const std::exception& e) {
        // A section change must not hang on a cinematic that cannot play.
        eng::Log::error(e.what());
        // False sends the caller on to the next stage itself, just as for an empty template.
        return false;
    }
}

}  // namespace qs
