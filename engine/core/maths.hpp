#pragma once
// Maths types of the engine: left-handed, y up, +z forward. Euler angles are degrees,
// applied z, then x, then y (q = qy * qx * qz), and read back in [0, 360).
//
// Everything is float. Small operations are inline here; the ones with branches or
// trigonometry worth keeping out of every translation unit live in maths.cpp.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Below this length a vector has no usable direction (normalized() gives zero).
inline constexpr float kNormalizeEpsilon = 1e-5f;

// ---------------------------------------------------------------------------------------------
// Scalars

// Bounds take the type of v, so clamp(f, 0, 1) is a float clamp.
template <class T>
constexpr T clamp(T v, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerp_unclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverse_lerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

// Equal within a relative tolerance of 1e-6 (an absolute one near zero).
inline bool approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

// t wrapped into [0, length).
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// t bounced back and forth in [0, length].
inline float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// The shortest signed difference from current to target, in degrees, in (-180, 180].
inline float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Lerp of angles in degrees along the shortest way round.
inline float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }
inline float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    return move_towards(current, current + d, max_delta);
}

// A critically damped spring towards target: reaches it in about smooth_time without
// overshooting, never faster than max_speed. velocity is the caller's state between calls.
// A non-positive delta_time leaves current and velocity as they are.
float smooth_damp(float current, float target, float& velocity, float smooth_time,
                  float max_speed = std::numeric_limits<float>::infinity(), float delta_time = 1.0f / 60.0f);
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time,
                        float max_speed = std::numeric_limits<float>::infinity(), float delta_time = 1.0f / 60.0f);

// ---------------------------------------------------------------------------------------------
// Vectors

struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 left() { return {-1, 0}; }
    static constexpr Vec2 right() { return {1, 0}; }

    float sqr_length() const { return x * x + y * y; }
    float length() const { return std::sqrt(sqr_length()); }
    Vec2 normalized() const;

    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    float sqr_length() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqr_length()); }
    Vec3 normalized() const;

    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    float sqr_length() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(sqr_length()); }
    Vec4 normalized() const;

    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return a * s; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr Vec2& operator+=(Vec2& a, Vec2 b) { return a = a + b; }
constexpr Vec2& operator-=(Vec2& a, Vec2 b) { return a = a - b; }
constexpr Vec2& operator*=(Vec2& a, float s) { return a = a * s; }
constexpr Vec2& operator/=(Vec2& a, float s) { return a = a / s; }

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
constexpr Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
constexpr Vec3& operator*=(Vec3& a, float s) { return a = a * s; }
constexpr Vec3& operator/=(Vec3& a, float s) { return a = a / s; }

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator*(float s, Vec4 a) { return a * s; }
constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
constexpr Vec4& operator+=(Vec4& a, Vec4 b) { return a = a + b; }
constexpr Vec4& operator-=(Vec4& a, Vec4 b) { return a = a - b; }
constexpr Vec4& operator*=(Vec4& a, float s) { return a = a * s; }
constexpr Vec4& operator/=(Vec4& a, float s) { return a = a / s; }

constexpr Vec3 to_vec3(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
constexpr Vec2 to_vec2(Vec3 v) { return {v.x, v.y}; }
constexpr Vec4 to_vec4(Vec3 v, float w = 0) { return {v.x, v.y, v.z, w}; }
constexpr Vec3 to_vec3(Vec4 v) { return {v.x, v.y, v.z}; }

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// The z of the 3D cross product of (a, 0) and (b, 0).
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

inline float length(Vec2 v) { return v.length(); }
inline float length(Vec3 v) { return v.length(); }
inline float length(Vec4 v) { return v.length(); }
inline Vec2 normalized(Vec2 v) { return v.normalized(); }
inline Vec3 normalized(Vec3 v) { return v.normalized(); }
inline Vec4 normalized(Vec4 v) { return v.normalized(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float distance(Vec4 a, Vec4 b) { return (a - b).length(); }

constexpr Vec2 lerp_unclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec4 lerp_unclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerp_unclamped(a, b, clamp01(t)); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerp_unclamped(a, b, clamp01(t)); }
constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) { return lerp_unclamped(a, b, clamp01(t)); }

// Componentwise product.
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec4 scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

constexpr Vec2 min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
constexpr Vec2 max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
constexpr Vec3 min(Vec3 a, Vec3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
constexpr Vec3 max(Vec3 a, Vec3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }
constexpr Vec4 min(Vec4 a, Vec4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
}
constexpr Vec4 max(Vec4 a, Vec4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
}

// Moves current towards target by at most max_delta, never past it.
Vec2 move_towards(Vec2 current, Vec2 target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
Vec4 move_towards(Vec4 current, Vec4 target, float max_delta);

// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is (near) zero.
float angle(Vec2 from, Vec2 to);
float angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` in degrees, (-180, 180]; counter-clockwise is positive.
float signed_angle(Vec2 from, Vec2 to);
// Angle in degrees, positive when the turn from `from` to `to` is the one
// Quat::angle_axis(+degrees, axis) makes (clockwise seen from the tip of axis).
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);

// v projected onto the line of on_normal (which need not be unit length); zero for a zero normal.
Vec3 project(Vec3 v, Vec3 on_normal);
Vec3 project_on_plane(Vec3 v, Vec3 plane_normal);
// v mirrored in the plane of a unit normal.
constexpr Vec3 reflect(Vec3 v, Vec3 normal) { return v - normal * (2.0f * dot(normal, v)); }
constexpr Vec2 reflect(Vec2 v, Vec2 normal) { return v - normal * (2.0f * dot(normal, v)); }
Vec2 clamp_length(Vec2 v, float max_length);
Vec3 clamp_length(Vec3 v, float max_length);

// Spherical interpolation of two vectors, t clamped to [0, 1]: the direction turns along the arc
// between them and the length goes linearly. Opposite directions turn about an axis at right
// angles to them; a zero vector on either side gives the straight lerp.
Vec3 slerp(Vec3 a, Vec3 b, float t);

Vec2 smooth_damp(Vec2 current, Vec2 target, Vec2& velocity, float smooth_time,
                 float max_speed = std::numeric_limits<float>::infinity(), float delta_time = 1.0f / 60.0f);
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time,
                 float max_speed = std::numeric_limits<float>::infinity(), float delta_time = 1.0f / 60.0f);

// ---------------------------------------------------------------------------------------------
// Rotations

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // Degrees, applied z, then x, then y.
    static Quat from_euler(Vec3 degrees);
    static Quat from_euler(float x, float y, float z) { return from_euler(Vec3{x, y, z}); }
    // Rotation of `degrees` about axis (any length; a zero axis gives identity).
    static Quat angle_axis(float degrees, Vec3 axis);
    // Looks along forward with the top towards up; identity for a zero forward. When forward
    // and up are parallel the turn is the shortest one from +z to forward.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
    // The shortest rotation taking direction from onto direction to.
    static Quat from_to_rotation(Vec3 from, Vec3 to);

    // Euler degrees of this rotation, each in [0, 360).
    Vec3 euler() const;
    // Degrees and a unit axis; (0, +x) for identity.
    void to_angle_axis(float& degrees, Vec3& axis) const;
    Quat normalized() const;
    Quat inverse() const;

    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quat& operator*=(Quat& a, Quat b) { return a = a * b; }
constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// v turned by q (q * v * q⁻¹ for a unit q).
constexpr Vec3 rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}
constexpr Vec3 operator*(Quat q, Vec3 v) { return rotate(q, v); }

// Angle between two rotations in degrees, [0, 180].
float angle(Quat a, Quat b);
// Spherical interpolation along the shorter arc; t clamped to [0, 1] (slerp) or not.
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc; cheaper, uneven speed.
Quat lerp(Quat a, Quat b, float t);
// Turns from towards to by at most max_degrees.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// ---------------------------------------------------------------------------------------------
// 4x4 matrices: column-major, m[column * 4 + row], column vectors (M * v).

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 t);
    static Mat4 rotate(Quat q);
    static Mat4 scale(Vec3 s);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Projection of a view space looking along +z into clip space with x, y, z in [-1, 1]
    // after the divide (near maps to -1, far to +1). fov_y in degrees.
    static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
    static Mat4 ortho(float left, float right, float bottom, float top, float near_plane, float far_plane);
    // World to view for an eye at `eye` looking at `target`: the view space has +z towards
    // the target and +y as close to up as possible. The inverse of trs(eye, look_rotation, 1).
    static Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vec4 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vec4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

    Mat4 transposed() const;
    float determinant() const;
    // The general inverse; the zero matrix when singular.
    Mat4 inverse() const;

    // Full projective transform with the divide by w.
    Vec3 multiply_point(Vec3 p) const;
    // Affine transform (ignores the bottom row): cheaper, for TRS matrices.
    Vec3 multiply_point3x4(Vec3 p) const;
    // Direction transform: no translation.
    Vec3 multiply_vector(Vec3 v) const;

    friend bool operator==(const Mat4& a, const Mat4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);

// ---------------------------------------------------------------------------------------------
// Rays, boxes and rectangles

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(Vec3 o, Vec3 dir) : origin(o), direction(dir.normalized()) {}

    Vec3 point(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds from_min_max(Vec3 lo, Vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void set_min_max(Vec3 lo, Vec3 hi) { *this = from_min_max(lo, hi); }

    // Both are inclusive of the faces.
    bool contains(Vec3 p) const;
    bool intersects(const Bounds& o) const;
    void encapsulate(Vec3 p);
    void encapsulate(const Bounds& o);
    // Grows the size by amount on every axis.
    void expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
    // The point of the box nearest p (p itself when inside).
    Vec3 closest_point(Vec3 p) const;
    float sqr_distance(Vec3 p) const { return (closest_point(p) - p).sqr_length(); }
    // Whether the ray meets the box at or ahead of its origin; distance is the entry distance
    // along the ray, 0 when the origin is inside. distance is untouched on a miss.
    bool intersect_ray(const Ray& ray, float& distance) const;
    bool intersect_ray(const Ray& ray) const {
        float d;
        return intersect_ray(ray, d);
    }

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

// An axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    static constexpr Rect from_min_max(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Inclusive of the minimum edges, exclusive of the maximum ones, so tiled rectangles
    // claim each point once.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // Whether the interiors overlap.
    constexpr bool overlaps(const Rect& o) const {
        return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// ---------------------------------------------------------------------------------------------
// Colours

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // Each channel clamped to [0, 1] and rounded to the nearest byte.
    Color32 to_color32() const;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color to_color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
constexpr Color operator*(float s, Color a) { return a * s; }
constexpr Color operator/(Color a, float s) { return {a.r / s, a.g / s, a.b / s, a.a / s}; }
constexpr Color lerp_unclamped(Color a, Color b, float t) { return a + (b - a) * t; }
constexpr Color lerp(Color a, Color b, float t) { return lerp_unclamped(a, b, clamp01(t)); }
Color32 lerp(Color32 a, Color32 b, float t);

// ---------------------------------------------------------------------------------------------
// Curves

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;   // slope arriving at the key
    float out_tangent = 0;  // slope leaving the key; an infinite tangent on either side of a
                            // segment holds the left key's value (a step)
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class CurveWrap { Clamp, Loop, PingPong };

// A piecewise cubic Hermite curve through its keys, kept sorted by time.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    CurveWrap pre_wrap = CurveWrap::Clamp;   // before the first key
    CurveWrap post_wrap = CurveWrap::Clamp;  // after the last key

    AnimationCurve() = default;
    // Keys are sorted by time (stable, so equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> k);

    static AnimationCurve constant(float time_start, float time_end, float value);
    static AnimationCurve linear(float time_start, float value_start, float time_end, float value_end);
    // Flat tangents at both ends: slow out, slow in.
    static AnimationCurve ease_in_out(float time_start, float value_start, float time_end, float value_end);

    // 0 without keys, the key's value with one.
    float evaluate(float time) const;

    // Inserts keeping the keys sorted; returns the index, or -1 (nothing added) when a key
    // already sits at that time.
    int add_key(const Keyframe& key);
    // A key with flat tangents.
    int add_key(float time, float value) { return add_key(Keyframe{time, value, 0, 0}); }
    void remove_key(int index);
    // Replaces the key at index and re-sorts; returns its new index (-1 when index is bad or
    // another key already sits at the new time).
    int move_key(int index, const Keyframe& key);
    size_t length() const { return keys.size(); }
    // Time span between the first and the last key (0 with fewer than two).
    float duration() const { return keys.size() < 2 ? 0.0f : keys.back().time - keys.front().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

}  // namespace eng
