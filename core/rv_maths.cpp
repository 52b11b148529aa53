/*
 * Supplies the out-of-line maths helpers, the screen size read from the current engine's input,
 * and the field list of the aspect ratio table.
 */
#include "core/rv_maths.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace RVMaths {

const eng::Quat& Right() {
    static const eng::Quat q = eng::Quat::look_rotation(eng::Vec3{1, 0, 0});
    return q;
}

const eng::Quat& Forward() {
    static const eng::Quat q = eng::Quat::identity();
    return q;
}

float RandomSign() { return (eng::Engine::current().random().next_u32() & 1u) ? 1.0f : -1.0f; }

float GeneralisedLogisticFunction(float A, float K, float B, float v, float Q, float M, float t) {
    // Q enters through its logarithm, so it must be above 0. With Q = 1, v = 1 and t = M, base is
    // 2 and the result lies midway between A and K.
    float base = 1.0f + std::exp(std::log(Q) - B * (t - M));
    if (v <= 0.999999f || v >= 1.000001f) base = std::pow(base, 1.0f / v);
    return A + (K - A) / base;
}

}  // namespace RVMaths

eng::Vec2 CurrentResolution() {
    const eng::Input& in = eng::Engine::current().input();
    return {float(in.screen_width()), float(in.screen_height())};
}

void AspectRatioArrayVector3::describe(eng::TypeBuilder<AspectRatioArrayVector3>& b) {
    b.field("Array", &AspectRatioArrayVector3::Array).field("DefaultValue", &AspectRatioArrayVector3::DefaultValue);
}

}  // namespace qs
