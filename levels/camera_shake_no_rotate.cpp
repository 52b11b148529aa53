#include "levels/camera_shake.hpp"

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CameraShake::Shake() {
    eng::Log::info("Shake", &object());
    originPosition = object().position();
    originRotation = object().rotation();
    shake_decay = kDecay;
    shake_intensity = kIntensity;
}

void CameraShake::on_update() {
    if (shake_intensity <= 0) return;
    eng::Random& random = eng::Engine::current().random();
    object().set_position(originPosition + random.inside_unit_sphere() * shake_intensity);
    const float f = shake_intensity * 0.2f;
    eng::Quat q = originRotation;
    q.x += random.range(-f, f);
    q.y += random.range(-f, f);
    q.z += random.range(-f, f);
    q.w += random.range(-f, f);
    object().set_rotation(q.normalized());
    shake_intensity -= shake_decay;
    if (shake_intensity <= 0) {
        shake_intensity = 0;
        object().set_position(originPosition);
        object().set_rotation(originRotation);
    }
}

void CameraShake::describe(eng::TypeBuilder<CameraShake>& b) {
    b.field("shake_decay", &CameraShake::shake_decay).field("shake_intensity", &CameraShake::shake_intensity);
}

}  // namespace qs
