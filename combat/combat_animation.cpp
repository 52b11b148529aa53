/*
 * Starts and stops clips on the fighter's animation player and steers their weights and speeds on
 * the combat layer. Starting a clip cancels the pending blend-out call, prepares the clip's state
 * and remembers it both as last requested and as blending in. LateStep then adjusts that state's
 * weight frame by frame and applies a pause again.
 */
#include "combat/combat_animation.hpp"

#include <algorithm>
#include <string>

#include "combat/character_body.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

void CombatAnimation::on_create() {
    facing = eng::Ref<CharacterFacing>(RVExtensions::GetOrCreateComponent<CharacterFacing>(object()));
}

eng::AnimationState* CombatAnimation::PrepareCombatAnim(eng::AnimationClip* clip, std::string& name) {
    if (const CharacterFacing* f = facing.get()) {
        if (f->CurrentFacing == Facing::Right)
            object().set_rotation(eng::Quat::look_rotation({1, 0, 0}));
        else if (f->CurrentFacing == Facing::Left)
            object().set_rotation(eng::Quat::look_rotation({-1, 0, 0}));
    }
    eng::Animation* player = object().get<eng::Animation>();
    if (!player) return nullptr;
    name = clip->display_name();
    // States are found by the clip's display name, so a clip is added once and later requests
    // reuse its state.
    if (!player->state(name)) player->add_clip(clip, name);
    eng::AnimationState* state = player->state(name);
    if (!state) return nullptr;
    state->layer = kCombatLayer;
    state->set_time(0);
    return state;
}

void CombatAnimation::CrossFadeCombatAnimation(eng::AnimationClip* clip, float blendTime) {
    // Done first, even for a null clip: a call still pending from the previous clip would
    // otherwise announce a blend-out in the middle of the new one.
    cancel_invoke();
    if (!clip) return;
    std::string name;
    eng::AnimationState* state = PrepareCombatAnim(clip, name);
    if (state) object().get<eng::Animation>()->cross_fade(name, blendTime);
    m_AnimBlendingIn = state;
    m_LastRequestedAnimation = state;
    // A clip of 1.2 seconds with a blend of 0.2 calls back after 1.0. The text must match the name
    // given in describe, and the call is set up even when the fighter has no player.
    invoke("CallStartBlendingOut", clip->length - blendTime);
}

void CombatAnimation::PlayCombatAnimation(eng::AnimationClip* clip) {
    cancel_invoke();
    if (!clip) return;
    std::string name;
    eng::AnimationState* state = PrepareCombatAnim(clip, name);
    if (state) object().get<eng::Animation>()->play(name);
    m_AnimBlendingIn = state;
    m_LastRequestedAnimation = state;
}

void CombatAnimation::StopCombatAnimation(eng::AnimationClip* clip) {
    cancel_invoke();
    if (!clip) return;
    eng::Animation* player = object().get<eng::Animation>();
    if (!player) return;
    eng::AnimationState* state = player->state(clip->display_name());
    if (!state) return;
    player->stop(state->name());
    state->weight = 0;
    // The last requested state is kept, so GetTimeThroughAnimation and IsAnimationPlaying still
    // answer for the stopped clip.
    if (m_AnimBlendingIn && m_AnimBlendingIn->clip() == clip) m_AnimBlendingIn = nullptr;
}

eng::Animation* CombatAnimation::FindPlayer() {
    eng::Animation* a = object().get<eng::Animation>();
    m_Animation = eng::Ref<eng::Animation>(a);
    return a;
}

template <class F>
void CombatAnimation::ForEachCombatState(F&& f) {
    eng::Animation* player = Player();
    if (!player) return;
    for (const auto& state : player->states())
        if (state->layer == kCombatLayer) f(*state);
}

void CombatAnimation::UnpauseAnimations() {
    // While this flag is true, LateStep would set the speed back to 0.
    m_Paused = false;
    ApplyAnimationSpeed(1);
}

void CombatAnimation::ApplyAnimationSpeed(float speed) {
    ForEachCombatState([speed](eng::AnimationState& s) { s.speed = speed; });
}

float CombatAnimation::GetTimeThroughAnimation() const {
    return m_LastRequestedAnimation ? m_LastRequestedAnimation->time() : 0;
}

void CombatAnimation::LateStep() {
    if (eng::AnimationState* blending = m_AnimBlendingIn) {
        float others = 0;
        bool anyOther = false;
        bool present = false;  // a state removed from the player is forgotten, never touched
        ForEachCombatState([&](eng::AnimationState& s) {
            if (&s == blending) {
                present = true;
                return;
            }
            others += s.weight;
            anyOther = true;
        });
        if (!present) {
            m_AnimBlendingIn = nullptr;
        } else {
            // With the others at 0.3 the state gets 0.7; with the others at 1.2 it gets -0.2,
            // which the clamp below lifts to 0. With no other state on the layer its weight is not
            // recomputed.
            if (anyOther) blending->weight = 1 - others;
            if (blending->weight >= 1) m_AnimBlendingIn = nullptr;
            blending->weight = std::clamp(blending->weight, 0.0f, 1.0f);
        }
    }
    if (m_Paused) ApplyAnimationSpeed(0);
}

void CombatAnimation::describe(eng::TypeBuilder<CombatAnimation>& b) {
    b.method("CallStartBlendingOut", &CombatAnimation::CallStartBlendingOut);
}

}  // namespace qs
