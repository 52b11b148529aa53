#pragma once
// Maths types of the engine: left-handed, y up, +z forward. Euler angles are degrees,
// applied z, then x, then y, and read back in [0, 360).
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

}  // namespace eng
