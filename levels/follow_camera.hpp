#pragma once
// The base camera of a floor: it follows the local player from an offset chosen by the screen's
// shape, smoothly, looking at a point above the player.
#include "core/rv_maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_base.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FollowCameraParameters : public CameraTransformBaseParameters {
public:
    float SmoothTime = 0.1f;
    AspectRatioArrayVector3 MoveOffsetWithAR;
    eng::Vec3 LookAtOffset{0, 1.2f, 0};

    // Follows the local player; without one it logs an error and keeps the initial pose.
    CameraTransformBasePtr Construct(const CameraTransform& initial) const override;
    static void describe(eng::TypeBuilder<FollowCameraParameters>& b);
};

class FollowCamera : public CameraTransformBase {
public:
    // Keeps the initial pose (its FOV for good) and starts.
    FollowCamera(const FollowCameraParameters* parameters, const CameraTransform& initial,
                 eng::Ref<eng::Object> followTarget);

    // At the offset from the target at once, looking at LookAtOffset above it.
    void Start() override;
    // Smoothly towards the offset; the pose stays once the target is gone.
    CameraTransform Update(float deltaTime) override;

    const FollowCameraParameters* m_Parameters;
    CameraTransform m_Transform;
    eng::Vec3 m_CurrentVelocity{};
    eng::Ref<eng::Object> m_FollowTarget;

private:
    eng::Quat LookRotation(eng::Vec3 offset) const;
};

}  // namespace qs
