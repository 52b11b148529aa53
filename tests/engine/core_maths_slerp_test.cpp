// The vector slerp: the direction turns along the arc, the length goes linearly.
#include <gtest/gtest.h>

#include "engine/core/maths.hpp"

namespace {

TEST(VectorSlerp, TurnsAlongTheArcAndScalesLinearly) {
    struct Case {
        const char* name;
        eng::Vec3 a, b;
        float t;
        eng::Vec3 expected;
    };
    const float h = std::sqrt(0.5f);
    const std::vector<Case> cases{
        {"a quarter turn, halfway", {1, 0, 0}, {0, 0, 3}, 0.5f, eng::Vec3{h, 0, h} * 2},
        {"the ends", {1, 0, 0}, {0, 0, 3}, 1, {0, 0, 3}},
        {"t clamped below", {1, 0, 0}, {0, 0, 3}, -1, {1, 0, 0}},
        {"t clamped above", {1, 0, 0}, {0, 0, 3}, 2, {0, 0, 3}},
        {"the same direction", {0, 2, 0}, {0, 4, 0}, 0.25f, {0, 2.5f, 0}},
        {"from zero", {0, 0, 0}, {0, 4, 0}, 0.5f, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Vec3 v = eng::slerp(c.a, c.b, c.t);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5);
    }
    // Opposite directions still turn through a right angle at halfway, keeping the length.
    const eng::Vec3 half = eng::slerp(eng::Vec3{2, 0, 0}, eng::Vec3{-2, 0, 0}, 0.5f);
    EXPECT_NEAR(half.length(), 2, 1e-5);
    EXPECT_NEAR(eng::dot(half, {1, 0, 0}), 0, 1e-5);
}

}  // namespace
