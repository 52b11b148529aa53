#pragma once
// Puts the gameplay camera's pose on the engine camera once per frame, after every update, and
// letterboxes the picture to a full-width band centred on the screen.
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_base.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraTransformBridge : public eng::Behaviour {
public:
    static constexpr eng::Rect kLetterbox{0, 0.099609375f, 1, 0.80078125f};

    // Links both; a camera it drove before is let go.
    void Construct(eng::Camera* engineCamera, CameraTransformBasePtr ourCamera);

    // The pose of the frame's scaled time, its FOV narrowed to the band.
    void on_late_update() override;
    // The camera is let go, so nothing acts on it any more.
    void on_destroy() override;

    eng::Ref<eng::Camera> m_EngineCamera;
    CameraTransformBasePtr m_OurCamera;

    static void describe(eng::TypeBuilder<CameraTransformBridge>& b);
};

}  // namespace qs
