/*
 * Turns a parameters asset into a camera that trails one object. Construct picks the target once,
 * the constructor snaps the pose through Start, and Update then eases the position while setting
 * the rotation outright. The settings are read through a raw pointer on every call, so the asset
 * has to outlive the camera.
 */
#include "levels/follow_camera.hpp"

#include <limits>

#include "combat/player_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

void FollowCameraParameters::describe(eng::TypeBuilder<FollowCameraParameters>& b) {
    b.base<CameraTransformBaseParameters>()
        .field("SmoothTime", &FollowCameraParameters::SmoothTime)
        .field("MoveOffsetWithAR", &FollowCameraParameters::MoveOffsetWithAR)
        .field("LookAtOffset", &FollowCameraParameters::LookAtOffset);
}

CameraTransformBasePtr FollowCameraParameters::Construct(const CameraTransform& initial) const {
    eng::Ref<eng::Object> target;
    if (PlayerController* player = PlayerController::LocalPlayer())
        target = player->object().ref();
    else
        eng::Log::error("FollowCamera: there is no local player to follow");
    // An empty target is passed on rather than refused: Start and Update both return early on it.
    return std::make_shared<FollowCamera>(this, initial, target);
}

FollowCamera::FollowCamera(const FollowCameraParameters* parameters, const CameraTransform& initial,
                           eng::Ref<eng::Object> followTarget)
    : m_Parameters(parameters), m_Transform(initial), m_FollowTarget(followTarget) {
    Start();
}

// The offset runs from the target to the camera, so the target's own position cancels out: offset
// (0, 5, -6) with LookAtOffset (0, 1.2, 0) looks along (0, -3.8, 6). The damped position plays no
// part, so lag never turns the view.
eng::Quat FollowCamera::LookRotation(eng::Vec3 offset) const {
    // A difference too short to have a direction normalises to zero: the identity rotation.
    return eng::Quat::look_rotation((m_Parameters->LookAtOffset - offset).normalized());
}

void FollowCamera::Start() {
    const eng::Object* target = m_FollowTarget.get();
    if (!target || !m_Parameters) return;
    const eng::Vec3 offset = m_Parameters->MoveOffsetWithAR.GetValue();
    m_Transform.Position = target->position() + offset;
    m_Transform.Rotation = LookRotation(offset);
}

CameraTransform FollowCamera::Update(float deltaTime) {
    const eng::Object* target = m_FollowTarget.get();
    if (!target || !m_Parameters) return m_Transform;
    // Read each frame, so a screen that turns or resizes takes its own offset at once.
    const eng::Vec3 offset = m_Parameters->MoveOffsetWithAR.GetValue();
    // The velocity is carried from frame to frame by the damping, and the infinite limit leaves
    // its speed uncapped.
    m_Transform.Position =
        eng::smooth_damp(m_Transform.Position, target->position() + offset, m_CurrentVelocity, m_Parameters->SmoothTime,
                         std::numeric_limits<float>::infinity(), deltaTime);
    m_Transform.Rotation = LookRotation(offset);
    return m_Transform;
}

}  // namespace qs
