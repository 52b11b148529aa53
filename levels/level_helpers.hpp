#pragma once
// Small components placed in level and menu scenes, each doing one job.
#include <cstdint>
#include <string>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AnimationClip;
class Collider;
}  // namespace eng

namespace qs {

class AudioCue;
class CharacterFacing;
class CharacterTag;
class CharacterTagsComponent;

// A marker: a campaign floor with exactly two of them takes their positions as its sides.
class PossiblePlayerStart : public eng::Behaviour {};

// The pause button: a press starts the delay; when it runs out the level pauses or resumes.
// The delay counts real time, so it runs on while the game stands at time scale 0.
class Pause : public eng::Behaviour {
public:
    FrontendDelayTriggerIgnoreTimescale delay;

    // Shared by every pause button of the engine, so pause and resume alternate whichever
    // button is pressed: true when the next press pauses.
    static bool& PauseNeeded();

    void OnClick() { delay.Set(); }
    // Pauses or resumes by PauseNeeded, flips it and resets the delay.
    void Trigger();

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<Pause>& b);
};

// The menu buttons that choose the game mode the next floor is played in.
class SwitchGameMode : public eng::Behaviour {
public:
    void SwitchToStoryMode();
    void SwitchToArcadeMode();

    static void describe(eng::TypeBuilder<SwitchGameMode>& b);
};

// Acts on a prop when something walks into its trigger volume, or when told "DoActivateTrigger".
class TriggerProp : public eng::Behaviour {
public:
    enum class Mode : int32_t { Trigger = 0, Replace = 1, Activate = 2, Enable = 3, Animate = 4, Deactivate = 5 };

    Mode action = Mode::Activate;
    // The target: an object, or a component (whose object the object-level actions use, and
    // which Enable switches on). The component wins when both are set; with neither the prop
    // acts on its own object.
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Component> targetComponent;
    eng::TemplateRef source;    // what Replace puts in the target's place
    eng::TemplateRef fxObject;  // made at the target after Replace, Animate and Deactivate
    int triggerCount = 1;       // entries until it fires; it fires once unless repeatTrigger
    bool repeatTrigger = false;

    void DoActivateTrigger();

    void on_trigger_enter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<TriggerProp>& b);

private:
    eng::Object* TargetObject();
    void MakeEffect(const eng::Object& at);
    // A Trigger prop that reaches itself would otherwise answer its own message for ever.
    bool activating_ = false;
};

// Removes its object the delay after the named scene has loaded. The object must survive scene
// loads (be persistent) to see the scene it waits for.
class DestroyAfterLevelLoaded : public eng::Behaviour {
public:
    std::string loadedLevelName;  // empty: never
    FrontendDelayTrigger delay;

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<DestroyAfterLevelLoaded>& b);

private:
    void OnSceneLoaded(const std::string& scene);
    int sceneLoadedId_ = 0;
};

// Removes its object when the level's current section ends.
class DestroyOnWaveChange : public eng::Behaviour {
public:
    void on_start() override;
    void on_destroy() override;

private:
    void OnSectionEnded();
    bool subscribed_ = false;
};

// Plays its cue through its object's combat effects when the level is cleared.
class EndLevelEffects : public eng::Behaviour {
public:
    eng::AssetRef<AudioCue> EndLevelAudioCue;

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<EndLevelEffects>& b);

private:
    void OnLevelCleared();
    bool subscribed_ = false;
};

// Walks its character along +x to a given x: it turns to face right when it does not, plays the
// walk clip (which moves the character) and, at the first physics step at or beyond the stop,
// calls back and idles. A character without a facing component counts as facing right.
class AutoMovement : public eng::Behaviour {
public:
    using MoveDoneDelegate = eng::Delegate<void()>;

    eng::AssetRef<CharacterTag> AutoMovementTag;
    float AnimBlendTime = 0.06f;
    eng::AssetRef<eng::AnimationClip> TurnAnim;
    eng::AssetRef<eng::AnimationClip> MoveForwardAnim;
    eng::AssetRef<eng::AnimationClip> IdleAnim;
    eng::Ref<CharacterFacing> facing;
    float stopX = 0;
    eng::Ref<CharacterTagsComponent> tagComp;
    MoveDoneDelegate moveDone;

    // Stops at once, inside the call, when the character already stands at or beyond stopX.
    void StartMove(float stopAtX, MoveDoneDelegate done);
    // Calls back, takes the tag off and idles; a turn still under way is dropped, so the
    // character does not walk off again after it stopped.
    void StopMove();
    bool IsMoving() const { return checking_; }

    void on_start() override;
    void on_fixed_update() override;

    static void describe(eng::TypeBuilder<AutoMovement>& b);

private:
    eng::Routine MoveRoutine();
    void PlayMovementClip(eng::AnimationClip* clip);
    eng::RoutineHandle move_{};
    bool checking_ = false;
};

}  // namespace qs
