#pragma once
// Small maths shared by the game: squares, signs, the generalised logistic curve, camera poses
// and values chosen by the screen's shape.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/maths.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A camera's pose and lens, in world space.
struct CameraTransform {
    eng::Vec3 Position{};
    eng::Quat Rotation{};
    float FOV = 60;  // vertical, degrees
};

namespace RVMaths {

// The rotation that looks along world +X.
const eng::Quat& Right();
// The rotation that looks along world +Z: the identity.
const eng::Quat& Forward();

constexpr float Square(float v) { return v * v; }
// +1 or -1 with equal chance, from the engine's seeded stream.
float RandomSign();
constexpr eng::Vec3 MultiplyBy(eng::Vec3 v, float x, float y, float z) { return {v.x * x, v.y * y, v.z * z}; }

// A + (K - A) / (1 + Q e^(-B (t - M)))^(1/v). A and K are the lower and upper asymptotes, B the
// growth rate, M the time of steepest growth, Q and v the shape; v within a millionth of 1 is
// taken as exactly 1.
float GeneralisedLogisticFunction(float A, float K, float B, float v, float Q, float M, float t);

// |a - b| below a millionth of the larger, or a few of the smallest floats near 0.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace RVMaths

// ---------------------------------------------------------------------------------------------
// A value for one screen shape: AspectRatio is width and height of the shape (16, 9).
template <class T>
struct AspectRatioTemplate {
    eng::Vec2 AspectRatio{};
    T Value{};

    static void describe(eng::TypeBuilder<AspectRatioTemplate>& b) {
        b.field("AspectRatio", &AspectRatioTemplate::AspectRatio).field("Value", &AspectRatioTemplate::Value);
    }
};

// The screen's resolution in pixels, as the engine reports it.
eng::Vec2 CurrentResolution();

template <class T>
struct AspectRatioArray {
    // The first entry whose shape matches the screen's (approximately), else the default.
    static T GetValue(const std::vector<AspectRatioTemplate<T>>& list, const T& fallback) {
        return GetValue(list, fallback, CurrentResolution());
    }
    static T GetValue(const std::vector<AspectRatioTemplate<T>>& list, const T& fallback, eng::Vec2 resolution) {
        float screen = resolution.x / resolution.y;
        for (const AspectRatioTemplate<T>& e : list)
            if (RVMaths::Approximately(e.AspectRatio.x / e.AspectRatio.y, screen)) return e.Value;
        return fallback;
    }
};

using AspectRatioVector3 = AspectRatioTemplate<eng::Vec3>;

// A camera offset that depends on the screen's shape. An empty table gives the default.
struct AspectRatioArrayVector3 : AspectRatioArray<eng::Vec3> {
    std::vector<AspectRatioVector3> Array;
    eng::Vec3 DefaultValue{};

    eng::Vec3 GetValue() const { return AspectRatioArray::GetValue(Array, DefaultValue); }
    using AspectRatioArray::GetValue;

    static void describe(eng::TypeBuilder<AspectRatioArrayVector3>& b);
};

}  // namespace qs
