#pragma once
// Components that start the toolkit's tweens after a press, chain one tween to the next, react to
// a tween's start and end by pressing other buttons and playing sounds, adapt a tween or an XP
// bar to a chain of reward animations, play particle effects on a press and report their end,
// and play a sprite animation at random intervals.
//
// Held components are handles: one destroyed meanwhile is skipped.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace qs {

class FrontendRewardXP;

// A press plays the tweens of a target after a delay; fires on disable, no instant check.
class FrontendRVButtonTween : public eng::Behaviour {
public:
    eng::Ref<eng::Object> tweenTarget;  // its own object when empty
    int tweenGroup = 0;
    eng::ui::Direction playDirection = eng::ui::Direction::Forward;
    bool resetOnPlay = false;
    eng::ui::EnableCondition ifDisabledOnPlay = eng::ui::EnableCondition::DoNothing;
    eng::ui::DisableCondition disableWhenFinished = eng::ui::DisableCondition::DoNotDisable;
    FrontendDelayTrigger disableWhenFinishedDelay;
    bool includeChildren = false;
    eng::Ref<eng::Object> eventReceiver;  // not read
    std::string callWhenFinished;         // not read
    FrontendDelayTrigger delay;

    void Play(bool forward);
    void OnClick() { delay.Set(); }
    // The tweens of the last play that are still alive; empty once the finish was handled.
    bool HasTweens() const { return hasTweens_; }

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendRVButtonTween>& b);

private:
    void Fire();
    std::vector<eng::Ref<eng::ui::Tween>> mTweens;
    bool hasTweens_ = false;
};

// Watches one tween of its object and, when it starts or ends, presses buttons and plays sounds,
// at once or after a delay on scaled time.
class FrontendTweenerListener : public eng::Behaviour {
public:
    static constexpr float delayMinimum = 1.0f / 30.0f;
    static constexpr int maxDelays = 5;

    enum class Direction { Both = 0, Forward = 1, Reverse = 2 };
    struct Triggerable {
        eng::Ref<eng::Object> button;
        float buttonDelay = 0;
        static void describe(eng::TypeBuilder<Triggerable>& b);
    };
    struct Delays {
        bool isWaiting = false;
        int mTriggerIndex = 0;
        bool mStartTriggers = false;
    };

    Direction firingDirection = Direction::Both;
    bool fireOnPingPong = false;
    eng::Ref<eng::ui::Tween> tweener;
    bool tweenerWasEnabled = false;
    eng::AssetRef<eng::AudioClip> tweenStartSound;
    float tweenStartSoundDelay = 0;
    bool playStartSoundOnSkip = true;
    eng::AssetRef<eng::AudioClip> tweenFinishSound;
    float tweenFinishSoundDelay = 0;
    bool playFinishSoundOnSkip = true;
    int tweenGroup = 0;
    bool lastForwards = false;
    std::vector<Triggerable> triggeredOnTweenStart;
    std::vector<Triggerable> triggeredOnTweenEnd;
    std::array<Delays, maxDelays> delayedTriggers{};

    void InvokeTrigger_0() { InvokeTrigger(0); }
    void InvokeTrigger_1() { InvokeTrigger(1); }
    void InvokeTrigger_2() { InvokeTrigger(2); }
    void InvokeTrigger_3() { InvokeTrigger(3); }
    void InvokeTrigger_4() { InvokeTrigger(4); }
    void PlayStartSound();
    void PlayFinishSound();

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendTweenerListener>& b);

private:
    void Fire(bool start);
    void DelayTrigger(int index, bool start, float delay);
    void InvokeTrigger(int slot);
};

// Plays the next tweens when a tween of its object finishes.
class FrontendTweenSequence : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Tween> nextTween;
    std::vector<eng::Ref<eng::ui::Tween>> auxillaryNextTweens;

    void CallBack();
    void CallBack263(eng::ui::Tween*) { CallBack(); }

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendTweenSequence>& b);
};

// Lets a chain of reward animations drive either a single tween or an XP bar of its object.
class FrontendChainableAdapter : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Tween> myTweener;
    bool isTweener = false;
    eng::Ref<FrontendRewardXP> myXPController;
    bool isXPControl = false;

    void ToggleChainer();
    void ForceSkip();

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendChainableAdapter>& b);
};

// A press plays particle effects; a listener learns when the last of them has died.
class FrontendEffectsButtonTrigger : public eng::Behaviour {
public:
    using OnEffectsFinishDel = eng::Delegate<void()>;

    std::vector<eng::Ref<eng::ParticleSystem>> effects;
    bool playRequest = false;
    bool wasPlayingLastFrame = false;
    OnEffectsFinishDel OnEffectsFinish;

    void OnClick();
    void Cleanup() { OnEffectsFinish = {}; }

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendEffectsButtonTrigger>& b);
};

// Restarts the sprite animation of its object at random intervals while it is not playing.
class FrontendSpriteAnimationTrigger : public eng::Behaviour {
public:
    float meanTimeToTrigger = 5;
    float maxVariation = 2.5f;
    eng::Ref<eng::ui::SpriteAnimation> animator;
    float timeToTrigger = 0;

    // A wait drawn uniformly from [mean - variation, mean + variation] of the seeded stream.
    float CalculateTimeToNextTrigger() const;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendSpriteAnimationTrigger>& b);
};

}  // namespace qs
