#pragma once
// A short tremble of the camera it sits on: it jitters about the pose it had when the shake
// began, by an intensity that decays a little every frame, and settles back on that pose.
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraShake : public eng::Behaviour {
public:
    static constexpr float kDecay = 0.002f;
    static constexpr float kIntensity = 0.05f;

    eng::Vec3 originPosition{};
    eng::Quat originRotation{};
    float shake_decay = 0;
    float shake_intensity = 0;

    // Logs "Shake", notes the camera's pose and starts a new shake.
    void Shake();
    bool Shaking() const { return shake_intensity > 0; }

    void on_update() override;

    static void describe(eng::TypeBuilder<CameraShake>& b);
};

}  // namespace qs
