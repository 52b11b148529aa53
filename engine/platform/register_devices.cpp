/*
 * Runs the type registration of four engine modules in a fixed order, so callers need a single
 * call.
 */
#include "engine/platform/register_devices.hpp"

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderers.hpp"

namespace eng {

void register_device_types() {
    register_physics_types();
    register_render_types();
    register_anim_types();
    register_audio_types();
}

}  // namespace eng
