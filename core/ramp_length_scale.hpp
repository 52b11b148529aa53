#pragma once
// Stretches a particle trail's length from startSize to endSize over transitionTime seconds of
// scaled time, then holds it.
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class RampLengthScaleOverTime : public eng::Behaviour {
public:
    float startSize = 1;
    float endSize = 2;
    float transitionTime = 1;

    float fScaleDeltaPerSecond = 1;
    bool bShrinking = false;

    // The driven renderer's length scale; 1 without a renderer.
    float lengthScale() const { return renderer_ ? renderer_->length_scale : 1.0f; }
    bool hasRenderer() const { return renderer_.alive(); }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<RampLengthScaleOverTime>& b);

private:
    eng::Ref<eng::ParticleSystem> renderer_;
};

}  // namespace qs
