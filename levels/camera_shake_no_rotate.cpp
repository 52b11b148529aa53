/*
 * Plays a tremble in two stages: Shake saves the object's position and sets the intensity, then
 * on_update draws one random offset a frame until that intensity runs out.
 */
#include "levels/camera_shake_no_rotate.hpp"

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CameraShakeNoRotate::Shake() {
    eng::Log::info("Shake", &object());
    originPosition = object().position();
    originRotation = object().rotation();
    shake_decay = kDecay;
    shake_intensity = kIntensity;
}

void CameraShakeNoRotate::on_update() {
    if (shake_intensity <= 0) return;
    // Offsets start from the saved position, so they don't add up over frames; their radius is at
    // most 0.05 at first, then 0.048.
    object().set_position(originPosition + eng::Engine::current().random().inside_unit_sphere() * shake_intensity);
    shake_intensity -= shake_decay;
}

void CameraShakeNoRotate::describe(eng::TypeBuilder<CameraShakeNoRotate>& b) {
    b.field("shake_decay", &CameraShakeNoRotate::shake_decay)
        .field("shake_intensity", &CameraShakeNoRotate::shake_intensity)
        .method("Shake", &CameraShakeNoRotate::Shake);
}

}  // namespace qs
