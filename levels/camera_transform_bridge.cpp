#include "levels/camera_transform_bridge.hpp"

#include <cmath>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CameraTransformBridge::Construct(eng::Camera* engineCamera, CameraTransformBasePtr ourCamera) {
    if (m_OurCamera && m_OurCamera != ourCamera) m_OurCamera->Release();
    m_EngineCamera = eng::Ref<eng::Camera>(engineCamera);
    m_OurCamera = std::move(ourCamera);
}

void CameraTransformBridge::on_late_update() {
    eng::Camera* camera = m_EngineCamera.get();
    if (!camera || !m_OurCamera) return;
    const CameraTransform pose = m_OurCamera->Update(eng::Engine::current().clock().delta());
    eng::Object& o = camera->object();
    o.set_position(pose.Position);
    o.set_rotation(pose.Rotation);
    camera->viewport = kLetterbox;
    // The pose's FOV is set anew each frame, so the narrowing never accumulates.
    constexpr float kPi = 3.1415927f;
    const float half = pose.FOV / 2 * kPi / 180;
    camera->field_of_view = 2 * std::atan(kLetterbox.h * std::tan(half)) * 180 / kPi;
}

void CameraTransformBridge::on_destroy() {
    if (m_OurCamera) m_OurCamera->Release();
    m_OurCamera = nullptr;
}

void CameraTransformBridge::describe(eng::TypeBuilder<CameraTransformBridge>& b) {
    // After the other late hooks, which may still move what the camera follows.
    b.priority(1000);
}

}  // namespace qs
