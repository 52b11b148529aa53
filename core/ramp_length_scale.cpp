/*
 * Works out a constant rate once in on_start, then adds rate times frame time to the particle
 * system's own length scale, which serves as the ramp's only progress state.
 */
#include "core/ramp_length_scale.hpp"

#include <algorithm>

#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void RampLengthScaleOverTime::on_start() {
    startSize = std::max(startSize, 0.0f);
    endSize = std::max(endSize, 0.0f);
    // A floor on the time keeps the rate finite: a zero time reaches the end in one frame.
    transitionTime = std::max(transitionTime, 0.001f);
    // The sign carries the direction: 4 to 1 over 2 seconds gives -1.5 per second.
    fScaleDeltaPerSecond = (endSize - startSize) / transitionTime;
    bShrinking = fScaleDeltaPerSecond < 0;
    renderer_ = eng::Ref<eng::ParticleSystem>(object().get<eng::ParticleSystem>());
    if (renderer_) renderer_->length_scale = startSize;
}

void RampLengthScaleOverTime::on_update() {
    eng::ParticleSystem* renderer = renderer_.get();
    if (!renderer) return;
    // std::clamp needs its low bound first, and a shrinking ramp has startSize above endSize. The
    // clamp also stops the overshoot of the last step.
    float lo = std::min(startSize, endSize), hi = std::max(startSize, endSize);
    renderer->length_scale =
        std::clamp(renderer->length_scale + fScaleDeltaPerSecond * world().engine().clock().delta(), lo, hi);
}

void RampLengthScaleOverTime::describe(eng::TypeBuilder<RampLengthScaleOverTime>& b) {
    b.field("startSize", &RampLengthScaleOverTime::startSize)
        .field("endSize", &RampLengthScaleOverTime::endSize)
        .field("transitionTime", &RampLengthScaleOverTime::transitionTime);
}

}  // namespace qs
