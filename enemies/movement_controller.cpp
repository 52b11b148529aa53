#include "enemies/movement_controller.hpp"

#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

void AnimData::describe(eng::TypeBuilder<AnimData>& b) {
    b.field("Anim", &AnimData::Anim).field("BlendTime", &AnimData::BlendTime);
}

void MovementController::StartSpecialMoveAnimation(eng::AnimationClip* clip, float blendTime,
                                                   eng::Delegate<void()> callback) {
    if (!clip) return;
    cancel_invoke();
    AddDisabledToken();
    RVExtensions::PlayAnimation(&object(), clip, kMoveLayer, blendTime, PlayMode::StopSameLayer, false);
    if (!callback.empty()) SpecialMoveEndedCallback = std::move(callback);
    invoke("OnSpecialMoveEnded", clip->length);
}

void MovementController::StopSpecialMoveAnimation() {
    RemoveDisabledToken();
    StartIdleAnimation();
    cancel_invoke();
}

void MovementController::StartIdleAnimation() {
    RVExtensions::PlayAnimation(&object(), IdleAnim.Anim.get(), kMoveLayer, IdleAnim.BlendTime, PlayMode::StopSameLayer,
                                false);
}

void MovementController::OnSpecialMoveEnded() {
    // A copy: whoever is called may hand the controller a new callback.
    const eng::Delegate<void()> callback = SpecialMoveEndedCallback;
    callback();
}

void MovementController::describe(eng::TypeBuilder<MovementController>& b) {
    b.field("IdleAnim", &MovementController::IdleAnim)
        .field("Disabled", &MovementController::Disabled)
        .method("OnSpecialMoveEnded", &MovementController::OnSpecialMoveEnded);
}

}  // namespace qs
