#include "combat/combat_animation.hpp"

#include <string>

#include "combat/character_body.hpp"
#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

void CombatAnimation::on_create() { facing = eng::Ref<CharacterFacing>(RVExtensions::GetOrCreateComponent<CharacterFacing>(object())); }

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
    if (!player->state(name)) player->add_clip(clip, name);
    eng::AnimationState* state = player->state(name);
    if (!state) return nullptr;
    state->layer = kCombatLayer;
    state->set_time(0);
    return state;
}

void CombatAnimation::CrossFadeCombatAnimation(eng::AnimationClip* clip, float blendTime) {
    cancel_invoke();
    if (!clip) return;
    std::string name;
    eng::AnimationState* state = PrepareCombatAnim(clip, name);
    if (state) object().get<eng::Animation>()->cross_fade(name, blendTime);
    m_AnimBlendingIn = state;
    m_LastRequestedAnimation = state;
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
    if (m_AnimBlendingIn && m_AnimBlendingIn->clip() == clip) m_AnimBlendingIn = nullptr;
}

void CombatAnimation::describe(eng::TypeBuilder<CombatAnimation>& b) {
    b.method("CallStartBlendingOut", &CombatAnimation::CallStartBlendingOut);
}

}  // namespace qs
