#pragma once
// Plays a fighter's attack, reaction, block and windup clips on its animation player, on the
// combat layer, after turning the fighter to its facing.
#include <string_view>

#include "engine/anim/animation.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterFacing;
class CombatAnimation;

// Whatever can hand out a fighter's combat animation (state contexts, say).
class CombatAnimationProvider {
public:
    virtual ~CombatAnimationProvider() = default;
    // None when the fighter has no combat animation.
    virtual qs::CombatAnimation* CombatAnimation() const = 0;
};

class CombatAnimation : public eng::Behaviour {
public:
    static constexpr int kCombatLayer = 2;

    // A cross-faded clip has reached its blend-out point.
    eng::Event<CombatAnimation*> StartBlendingOut;

    // No clip: only the pending blend-out is cancelled. Otherwise the clip fades in over
    // blendTime and StartBlendingOut follows at (length - blendTime).
    void CrossFadeCombatAnimation(eng::AnimationClip* clip, float blendTime);
    // At once, no cross-fade and no blend-out timer.
    void PlayCombatAnimation(eng::AnimationClip* clip);
    void StopCombatAnimation(eng::AnimationClip* clip);
    void PlayCombatAnimationIfNotPlaying(eng::AnimationClip* clip) {
        if (!IsAnimationPlaying(clip)) PlayCombatAnimation(clip);
    }
    // Whether the last requested state is this clip's, playing or not.
    bool IsAnimationPlaying(const eng::AnimationClip* clip) const {
        return clip && m_LastRequestedAnimation && m_LastRequestedAnimation->clip() == clip;
    }
    void CallStartBlendingOut() { StartBlendingOut.raise(this); }

    // Holds every combat-layer clip at speed 0, clips started meanwhile included, until unpaused;
    // unpausing sets speed 1 on every combat-layer state.
    void PauseAnimations() { m_Paused = true; }
    void UnpauseAnimations();
    bool Paused() const { return m_Paused; }
    // Every combat-layer state gets this speed.
    void ApplyAnimationSpeed(float speed);
    // The last requested state's playback time; 0 without one.
    float GetTimeThroughAnimation() const;

    eng::AnimationState* LastRequestedAnimation() const { return m_LastRequestedAnimation; }
    eng::AnimationState* AnimBlendingIn() const { return m_AnimBlendingIn; }

    // After all other per-frame work: the blending-in state takes what the other combat-layer
    // states leave of a full weight, until it reaches it; a pause is applied again.
    void LateStep();

    void on_create() override;
    void on_late_update() override { LateStep(); }

    static void describe(eng::TypeBuilder<CombatAnimation>& b);

private:
    // Turns the fighter, adds the clip's state when missing, puts it on the combat layer and
    // rewinds it. Null when the fighter has no animation player.
    eng::AnimationState* PrepareCombatAnim(eng::AnimationClip* clip, std::string& name);
    // The fighter's animation player, looked up again only when the one kept has gone. The kept
    // one is answered inline: the late step asks for it on every fighter each frame.
    eng::Animation* Player() {
        if (eng::Animation* a = m_Animation.get()) return a;
        return FindPlayer();
    }
    eng::Animation* FindPlayer();
    template <class F>
    void ForEachCombatState(F&& f);

    eng::Ref<eng::Animation> m_Animation;

    eng::AnimationState* m_LastRequestedAnimation = nullptr;
    eng::AnimationState* m_AnimBlendingIn = nullptr;
    bool m_Paused = false;
    eng::Ref<CharacterFacing> facing;
};

}  // namespace qs
