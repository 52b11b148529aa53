#pragma once
// Moves an enemy relative to its opponent by root-motion locomotion clips, and plays the special
// moves its state machine asks for. A special move holds movement off with a disabled token for
// the clip's length, then raises SpecialMoveEndedCallback from the timer "OnSpecialMoveEnded".
#include "engine/anim/animation.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

struct AnimData {
    eng::AssetRef<eng::AnimationClip> Anim;
    float BlendTime = 0.1f;

    static void describe(eng::TypeBuilder<AnimData>& b);
};

class MovementController : public eng::Behaviour {
public:
    // Locomotion and special moves play on this layer.
    static constexpr int kMoveLayer = 1;

    AnimData IdleAnim;
    int Disabled = 0;  // movement-disabled tokens held
    eng::Delegate<void()> SpecialMoveEndedCallback;

    void AddDisabledToken() { ++Disabled; }
    void RemoveDisabledToken() {
        if (Disabled > 0) --Disabled;
    }

    // No clip: nothing (the callback is never called). Otherwise cancels pending timers, takes a
    // disabled token, cross-fades the clip on layer 1 and raises the callback (the given one, or
    // the previous one when none is given) after the clip's length in scaled time.
    void StartSpecialMoveAnimation(eng::AnimationClip* clip, float blendTime, eng::Delegate<void()> callback);
    // Gives the token back, returns to idle and cancels a pending end.
    void StopSpecialMoveAnimation();
    void StartIdleAnimation();
    void StopMove() { StartIdleAnimation(); }

    // Timer "OnSpecialMoveEnded".
    void OnSpecialMoveEnded();

    void on_create() override { Disabled = 0; }

    static void describe(eng::TypeBuilder<MovementController>& b);
};

}  // namespace qs
