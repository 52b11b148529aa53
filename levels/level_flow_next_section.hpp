#pragma once
// The change to the floor's next section: the step shows the next-section button and waits for
// its click, then plays the outro the player faces, moves the floor's section on, plays the
// intro at the new section's middle and completes when that ends. Cinematics that are missing
// or fail to play are passed over.
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"

namespace qs {

class ProgressToNextSection;

class LevelFlowNextSection : public LevelFlow {
public:
    // Without a button the step goes on as if it had been clicked the moment it starts.
    LevelFlowNextSection(ProgressToNextSection* progress, eng::TemplateRef outroBack, eng::TemplateRef outroForward,
                         eng::TemplateRef intro);

    eng::Ref<ProgressToNextSection> ProgressComponent;
    eng::TemplateRef OutroCinematicPreviousFlowBack;
    eng::TemplateRef OutroCinematicPreviousFlowForward;
    eng::TemplateRef IntroCinematicNextFlow;

    void Start() override;
    void Update(float) override {}
    // Hides the button and leaves its click; an outro or intro still playing then ends without
    // moving the section or the runner.
    void Cancel() override;

    void OnNextButtonClicked();
    void StartNextSection();
    void FireCompleted();
    // The back outro for a player facing left, the forward one for any other facing.
    const eng::TemplateRef& SelectOutroCinematic() const;
    void TurnOnIcon();
    void TurnOffIcon();

private:
    eng::Event<>::Handler ClickHandler();
    // Plays the template at the pose with `then` run at its end; false when nothing plays.
    bool PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 position, void (LevelFlowNextSection::*then)());

    // Each handler acts only in its own phase, so a cinematic's end that arrives late, twice or
    // after a cancel moves nothing.
    enum class Phase { Waiting, Outro, Intro, Done };

    bool hasButton_ = false;
    Phase phase_ = Phase::Waiting;
    eng::Quat rotation_ = eng::Quat::look_rotation({1, 0, 0});
};

}  // namespace qs
