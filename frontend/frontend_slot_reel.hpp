#pragma once
// The slot machine's reels and pull handle. A reel shows a short column of pooled tiles placed
// from a fractional strip position, and spins in three phases: a wind-up along a designer curve,
// a run at a constant speed to its end position, and a damped bounce. The handle turns a
// downward swipe over it into a pull that uses the machine, or into a short blocked pull.
#include <string_view>
#include <vector>

#include "combat/input_listeners.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/sched/routine.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Animation;
class AnimationState;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FrontendSlotMachine;

// One tile of a reel template, showing the tile id `realReelIndex`.
class FrontendSlotTile : public eng::Behaviour {
public:
    int realReelIndex = 0;
    eng::Object* SlotTransform = nullptr;

    // Moves the tile `distance` along the reel's up direction.
    void Deactivate(float distance);

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendSlotTile>& b);
};

class FrontendSlotReel : public eng::Behaviour {
public:
    // Far outside the view, where parked tiles wait.
    static constexpr float ParkedDistance = 10000;

    float tileHeight = 1;
    eng::AssetRef<eng::AudioClip> spinLoopingClip;
    eng::AssetRef<eng::AudioClip> spinStopClip;
    float spinSpeedValue = 1;
    eng::AnimationCurve spinUpCurve;
    float heightThreshold = 0;
    float spawnHeight = 0;

    std::vector<FrontendSlotTile*> activeTiles;
    int totalInactive = 0;
    std::vector<FrontendSlotTile*> inactiveTiles;
    float spinSpeed = 0;
    float reelPosition = 0;
    int reelEndPosition = 0;
    float offsetPosition = 0;
    float offsetTime = 0;
    float offsetDuration = 0;
    float offsetScale = 0;
    float spinUpOffsetDuration = 0;
    float spinUpOffsetScale = 0;
    std::vector<int> activeReelDefinition;
    float lastReelPosition = 0;
    bool spinning = false;
    bool spinUpAnimation = false;
    bool settleAnimation = false;
    bool finishedSpinning = false;

    // The pool: every tile among the reel's active descendants, all free.
    void PopulateInactive();
    void InitReel(std::vector<int> strip);
    void StartSpinning(float startPosition, int endPosition, const std::vector<int>& strip);
    eng::Routine WaitForSpinToEnd();
    bool IsSpinning() const { return spinUpAnimation || spinning || settleAnimation; }

    void DisplayReelAtPosition(float position, const std::vector<int>& strip);
    // The first free tile showing `tileID`, now active; null when the pool holds none.
    FrontendSlotTile* GetTile(int tileID);
    void RecycleTile(FrontendSlotTile* tile);
    void PositionTile(FrontendSlotTile* tile, float fraction, int displaySlot);
    static int GetTileIndexFromReelPosition(int position, const std::vector<int>& strip);
    void Deactivate(eng::Object* placement) { (void)placement; }

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendSlotReel>& b);

private:
    void PlayOn(eng::AudioClip* clip, bool loop);
};

class FrontendSlotHandle : public eng::Behaviour, public InputListener {
public:
    static constexpr std::string_view HandleTag = "SlotMachineHandle";
    static constexpr int ListenerPriority = 2;

    eng::Ref<eng::Object> handle;
    eng::Ref<eng::Object> bar;
    eng::AssetRef<eng::AudioClip> handlePulledSuccessClip;
    eng::AssetRef<eng::AudioClip> handlePulledFailedClip;
    float SwipeThreshold = 0.1f;
    eng::Ref<FrontendSlotMachine> frontendSlotMachine;
    eng::Ref<eng::Camera> guiCamera;
    float animationDownLength = 0.5f;
    float animationUpLength = 0.8f;
    float normalizedAnimationLengthWhenBlocked = 0.2f;
    float animationSpeedWhenBlocked = 0.5f;
    float delayInBlockedAnimation = 0.3f;
    eng::AnimationState* handleAnimState = nullptr;
    bool inputEnabled = true;
    bool startedInput = false;
    eng::Vec3 startInputPosition{};

    eng::Object* guiCameraObject() const;
    void set_guiCameraObject(eng::Object* object);

    bool HandleTouch(const eng::Touch& touch) override;
    bool HandleMouse(const MouseInput& mouse) override;
    int GetPriority() const override { return ListenerPriority; }

    void on_enable() override;
    void on_disable() override;
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendSlotHandle>& b);

private:
    void HandleInput(eng::Vec2 screenPoint);
    eng::Routine PullAnimation();
    eng::Routine BlockedAnimation();
    // The clip's length, 0 without an animation.
    float ClipLength() const;
    void PlayOnce(eng::AudioClip* clip);
    // Plays the default clip at `speed`, from `time` when it is not negative.
    void PlayClip(float speed, float time);
};

}  // namespace qs
