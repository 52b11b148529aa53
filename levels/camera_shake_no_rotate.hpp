#pragma once
// A short positional tremble of the object it sits on: the position jitters about where it was
// when the shake began, by an intensity that drops a little every frame (not every second, so a
// shake lasts 25 frames). The rotation is never touched.
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraShakeNoRotate : public eng::Behaviour {
public:
    static constexpr float kDecay = 0.002f;
    static constexpr float kIntensity = 0.05f;

    eng::Vec3 originPosition{};
    eng::Quat originRotation{};
    float shake_decay = 0;
    float shake_intensity = 0;

    // Logs "Shake", notes the object's pose and starts a new shake.
    void Shake();
    bool Shaking() const { return shake_intensity > 0; }

    void on_update() override;

    static void describe(eng::TypeBuilder<CameraShakeNoRotate>& b);
};

}  // namespace qs
