#pragma once
// The endless run's section change: the next-section button shows a little after the wave, and
// its click blocks the street's renderers, asks for new scenery, refreshes the player's perks and
// damage, darkens the vending machine, and plays the outro the player faces; then the pickups go,
// the street is laid again and the intro plays at the origin.
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"
#include "levels/structural_flow_parameters.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EndlessBootstrapper;
class PlayerController;
class ProgressToNextSection;

// Chooses its cinematics as the campaign's section change does, from its transition sets.
class FlowEndlessNextSectionParameters : public FlowToNextSectionParameters {
public:
    eng::Ref<PlayerController> playerController;  // set by the chain that draws this asset
    float delay = 1.5f;                           // seconds before the button shows

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowEndlessNextSectionParameters>& b);
};

class LevelFlowEndlessNextSection : public LevelFlow {
public:
    // Without a button the step acts as clicked once its delay has passed.
    LevelFlowEndlessNextSection(ProgressToNextSection* progress, eng::TemplateRef outroBack,
                                eng::TemplateRef outroForward, eng::TemplateRef intro, PlayerController* player,
                                float delay);

    eng::Ref<ProgressToNextSection> ProgressComponent;
    eng::TemplateRef OutroCinematicPreviousFlowBack;
    eng::TemplateRef OutroCinematicPreviousFlowForward;
    eng::TemplateRef IntroCinematicNextFlow;
    eng::Ref<PlayerController> playerController;
    eng::Ref<EndlessBootstrapper> endlessBootstrapper;
    float delay = 1.5f;
    float timePassed = 0;
    bool iconFired = false;

    void Start() override;
    void Update(float deltaTime) override;
    // The street is laid again, the button hidden and the click left; nothing later moves the
    // runner.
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
    EndlessBootstrapper* Bootstrapper();
    void RefreshPlayer();
    // Plays the template at the pose with `then` run at its end; false when nothing plays.
    bool PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 position,
                       void (LevelFlowEndlessNextSection::*then)());

    // Each handler acts only in its own phase, so a cinematic's end that arrives late, twice or
    // after a cancel moves nothing.
    enum class Phase { Waiting, Outro, Intro, Done };

    bool hasButton_ = false;
    Phase phase_ = Phase::Waiting;
    eng::Quat rotation_ = eng::Quat::look_rotation({1, 0, 0});
};

}  // namespace qs
