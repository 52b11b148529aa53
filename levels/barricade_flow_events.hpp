#pragma once
// The barricade flow: a step of a floor's flow list that places a barricade ahead of the player,
// plays an intro cinematic at it, hands it to the player's fists, and once it falls plays an
// outro and, optionally, the next step's intro before it completes. Its class-wide notices,
// heard by the barricade camera and the HUD, are one pair per engine, made empty, so raising is
// always safe.
//
// While the flow runs it holds a token of the player's position monitor, so the player may leave
// the section to reach the barricade; it lets go when it completes, is cancelled or dropped, or
// the level is quit or restarted. Callbacks it hands out hold it weakly and act only in their
// own phase, so one that arrives late, twice or after a cancel does nothing.
#include <functional>
#include <memory>

#include "core/time_counter.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_flow.hpp"

namespace qs {

class Barricade;
class BarricadeParameters;
class CharacterPositionMonitor;
class HUDUpdates;
class LevelManager;

class BarricadeFlow : public LevelFlow {
public:
    static eng::Event<>& BarricadeFlowStarted() { return Events().started; }
    static eng::Event<>& BarricadeFlowStopped() { return Events().stopped; }

    BarricadeFlow(eng::TemplateRef intro, eng::TemplateRef outro, eng::TemplateRef introNextFlow, float timeToComplete,
                  const qs::BarricadeParameters* parameters);
    ~BarricadeFlow() override;

    eng::TemplateRef IntroCinematicPrefab;
    eng::TemplateRef OutroCinematicPrefab;
    eng::TemplateRef IntroCinematicNextFlowPrefab;
    float TimeToComplete = 20;
    const qs::BarricadeParameters* BarricadeParameters = nullptr;
    eng::Vec3 SpawnPoint{};
    std::shared_ptr<qs::Barricade> Barricade;
    TimeCounter Timer;
    eng::Ref<HUDUpdates> hud;

    // Without a local player the flow logs an error and does not start; without a barricade to
    // build it logs an error and completes.
    void Start() override;
    void Update(float deltaTime) override;
    // Clears the HUD's timer, lets go of the position monitor and leaves the level's quit and
    // restart; a cinematic or the barricade ending afterwards moves nothing.
    void Cancel() override;

    // Links the HUD hub found in the scene when none is linked; nothing calls it, as barricades
    // run untimed.
    void UpdateHUDObject();

    void StartBarricadeCombat();
    void OnBarricadeDestroyed();
    void StartBarricadeOutro();
    void StartNextSection();
    void FireCompleted();
    void OnLevelEnd();

    // The flow's phase, for the camera, the HUD and tests.
    enum class Phase { Idle, Intro, Fight, Fallen, Outro, NextIntro, Completed, Cancelled };
    Phase CurrentPhase() const { return phase_; }
    bool HoldsPlayerMonitor() const { return monitorHeld_; }

private:
    struct BarricadeFlowEvents {
        eng::Event<> started;
        eng::Event<> stopped;
    };
    static BarricadeFlowEvents& Events() { return eng::engine_local<BarricadeFlowEvents>(); }

    // Copies the template at the spawn point (offset by the template's own position, with its
    // own rotation) and joins `then` to its end; false, with an error, when nothing will play.
    bool PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 spawnPoint, void (BarricadeFlow::*then)());
    // A callback that reaches this flow only while it lives.
    std::function<void()> Weakly(void (BarricadeFlow::*then)());
    void JoinLevelEnd();
    void LeaveLevelEnd();
    void ReleasePlayerMonitor();
    void Complete();

    Phase phase_ = Phase::Idle;
    bool monitorHeld_ = false;
    eng::Ref<CharacterPositionMonitor> monitor_;  // the one holding the token
    eng::Ref<LevelManager> levelManager_;         // the one whose quit and restart are heard
};

}  // namespace qs
