/*
 * Does the engine's heavier maths: damping, vectors, quaternions, 4x4 matrices, boxes, colours and
 * keyframe curves. Angles go in and out in degrees and become radians only around the
 * trigonometric calls. Matrices are column-major with the translation in m[12] to m[14], and z is
 * the forward axis for rotations, views and projections alike. Degenerate input such as a zero
 * vector, zero quaternion or singular matrix mostly gives a fixed fallback instead of NaN, and
 * several functions lean on the fallbacks of others. Curves depend on their keys staying sorted by
 * time.
 */
#include "engine/core/maths.hpp"

#include <algorithm>

namespace eng {

namespace {

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -450 becomes -90 and then
// 270.
float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value plus 360 can round up to 360 itself.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

// Quaternion of an orthonormal basis given as the columns of a rotation matrix.
Quat from_basis(Vec3 x, Vec3 y, Vec3 z) {
    float m00 = x.x, m10 = x.y, m20 = x.z;
    float m01 = y.x, m11 = y.y, m21 = y.z;
    float m02 = z.x, m12 = z.y, m22 = z.z;
    // For a unit quaternion the trace is 4w² - 1, so a positive trace means w is above 0.5 in size
    // and s = 4w is a good divisor. Otherwise the largest diagonal entry picks x, y or z to divide
    // by, since w may be zero. Identity: trace 3, s = 4, w = 1.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s = 4x. A half turn about x has m00 = 1 and m11 = m22 = -1, so s = 4 and x = 1
        // while w = 0.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scalars

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float delta_time) {
    // Written as a negation so that NaN is caught as well; the velocity is left as it was.
    if (!(delta_time > 0)) return current;
    // A critically damped spring, integrated with a Padé-style approximation of exp(-omega dt)
    // that stays stable for any step.
    smooth_time = std::fmax(0.0001f, smooth_time);
    // The floor on smooth_time keeps omega finite, at most about 20000. A smooth_time of 0.5 gives
    // omega 4.
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float original_target = target;
    // Limits the gap the spring sees, and so how hard it pulls: max_speed 10 with smooth_time 0.5
    // caps it at 5.
    float max_change = max_speed * smooth_time;
    float change = clamp(current - target, -max_change, max_change);
    // Moves the target to the limited gap; original_target is kept for the overshoot test below.
    target = current - change;
    float temp = (velocity + omega * change) * delta_time;
    // Both lines follow the exact solution of the spring, with decay standing for the exponential.
    // The new velocity must be stored by the caller and passed to the next step.
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The approximation can step past the target; land on it instead.
    if ((original_target - current > 0.0f) == (out > original_target)) {
        out = original_target;
        velocity = 0.0f;
    }
    return out;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float max_speed,
                        float delta_time) {
    // Restates the target as current plus the angular difference, so damping follows that
    // difference and not the raw one. The result is not wrapped and may leave the 0 to 360 range.
    target = current + delta_angle(current, target);
    return smooth_damp(current, target, velocity, smooth_time, max_speed, delta_time);
}

// ---------------------------------------------------------------------------------------------
// Vectors

Vec2 Vec2::normalized() const {
    // Too short a vector has no usable direction and gives zero. The rotation builders below
    // compare against zero to detect this.
    float l = length();
    return l > kNormalizeEpsilon ? *this / l : Vec2{};
}
Vec3 Vec3::normalized() const {
    float l = length();
    return l > kNormalizeEpsilon ? *this / l : Vec3{};
}
Vec4 Vec4::normalized() const {
    float l = length();
    return l > kNormalizeEpsilon ? *this / l : Vec4{};
}

// Returns target itself once within reach, so repeated steps end exactly on it. The d == 0 test
// matters for a negative max_delta, which would otherwise divide zero by zero; with any other
// distance a negative max_delta moves away from the target.
template <class V>
static V move_towards_impl(V current, V target, float max_delta) {
    V diff = target - current;
    float d = diff.length();
    if (d <= max_delta || d == 0.0f) return target;
    return current + diff / d * max_delta;
}
Vec2 move_towards(Vec2 c, Vec2 t, float d) { return move_towards_impl(c, t, d); }
Vec3 move_towards(Vec3 c, Vec3 t, float d) { return move_towards_impl(c, t, d); }
Vec4 move_towards(Vec4 c, Vec4 t, float d) { return move_towards_impl(c, t, d); }

template <class V>
static float angle_impl(V from, V to) {
    // Multiplying the squared lengths first needs one square root instead of two.
    float denom = std::sqrt(from.sqr_length() * to.sqr_length());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN, hence the clamp.
    return std::acos(clamp(dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
float angle(Vec2 from, Vec2 to) { return angle_impl(from, to); }
float angle(Vec3 from, Vec3 to) { return angle_impl(from, to); }

float signed_angle(Vec2 from, Vec2 to) {
    if (from.sqr_length() < 1e-15f || to.sqr_length() < 1e-15f) return 0.0f;
    // Cross and dot both scale with the two lengths, so atan2 needs no normalized input. The
    // result lies between -180 and 180.
    return std::atan2(cross(from, to), dot(from, to)) * kRad2Deg;
}

// The axis only chooses the sign. The size is the plain angle between the vectors, not the turn
// measured around the axis.
float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angle(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

// Dividing by the squared length lets on_normal have any length: (3, 4, 0) on (2, 0, 0) gives 6 /
// 4 = 1.5 and so (3, 0, 0).
Vec3 project(Vec3 v, Vec3 on_normal) {
    float sqr = dot(on_normal, on_normal);
    if (sqr < 1e-15f) return {};
    return on_normal * (dot(v, on_normal) / sqr);
}

// A zero normal projects to zero, so v comes back unchanged.
Vec3 project_on_plane(Vec3 v, Vec3 plane_normal) { return v - project(v, plane_normal); }

// An infinite limit squares to infinity and leaves finite vectors alone, so damping can run
// without a speed cap.
Vec2 clamp_length(Vec2 v, float max_length) {
    return v.sqr_length() > max_length * max_length ? v.normalized() * max_length : v;
}
Vec3 clamp_length(Vec3 v, float max_length) {
    return v.sqr_length() > max_length * max_length ? v.normalized() * max_length : v;
}

// Same steps as the scalar version, but the gap is limited by its length, which keeps its
// direction; limiting each axis alone would bend the path.
template <class V>
static V smooth_damp_impl(V current, V target, V& velocity, float smooth_time, float max_speed, float delta_time) {
    if (!(delta_time > 0)) return current;
    smooth_time = std::fmax(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V original_target = target;
    V change = clamp_length(current - target, max_speed * smooth_time);
    target = current - change;
    V temp = (velocity + change * omega) * delta_time;
    velocity = (velocity - temp * omega) * decay;
    V out = target + (change + temp) * decay;
    // A positive dot means the step from target to out still points the way of travel, so the
    // target was passed.
    if (dot(original_target - current, out - original_target) > 0.0f) {
        out = original_target;
        velocity = V{};
    }
    return out;
}

// Turns the direction at a steady rate while the length changes linearly. From (2, 0, 0) to (0, 4,
// 0) at t = 0.5 the length is 3 and the direction 45 degrees, about (2.12, 2.12, 0).
Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    const float la = a.length(), lb = b.length();
    // A vector without direction cannot be turned, so blend in a straight line.
    if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return lerp_unclamped(a, b, t);
    const Vec3 da = a / la, db = b / lb;
    const float c = clamp(dot(da, db), -1.0f, 1.0f);
    const float length = la + (lb - la) * t;
    // Below about 1.8 degrees the side vector would come from nearly equal values; a normalized
    // straight blend is close enough there.
    if (c > 0.9995f) return lerp_unclamped(da, db, t).normalized() * length;
    const float theta = std::acos(c);
    // The unit direction at right angles to da, in the plane of the turn.
    Vec3 side = db - da * c;
    // Opposite vectors leave no side direction and any perpendicular will do. The x axis builds
    // one, unless da lies mostly along x.
    if (side.sqr_length() < 1e-12f) {
        side = cross(da, std::fabs(da.x) < 0.9f ? Vec3::right() : Vec3::up());
    }
    side = side.normalized();
    const float angle_t = theta * t;
    return (da * std::cos(angle_t) + side * std::sin(angle_t)) * length;
}

Vec2 smooth_damp(Vec2 c, Vec2 t, Vec2& v, float st, float ms, float dt) {
    return smooth_damp_impl(c, t, v, st, ms, dt);
}
Vec3 smooth_damp(Vec3 c, Vec3 t, Vec3& v, float st, float ms, float dt) {
    return smooth_damp_impl(c, t, v, st, ms, dt);
}

// ---------------------------------------------------------------------------------------------
// Rotations

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    // The axis may have any nonzero length. Half the angle is used because a quaternion acts on a
    // vector from both sides: 90 degrees about (0, 1, 0) gives (0, 0.707, 0, 0.707).
    Vec3 n = axis.normalized();
    if (n == Vec3{}) return identity();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first: z, then x, then y. euler() takes angles apart in this same
// order, so change both together.
Quat Quat::from_euler(Vec3 d) {
    return angle_axis(d.y, Vec3::up()) * angle_axis(d.x, Vec3::right()) * angle_axis(d.z, Vec3::forward());
}

Vec3 Quat::euler() const {
    Quat q = normalized();
    // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // Never negative, so x lies between -90 and 90 before wrapping; a pitch of -30 is returned as
    // 330.
    float cos_x = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(-m12, cos_x);
    float ey, ez;
    if (cos_x > 1e-6f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        ey = std::atan2(-m20, m00);
        // At x = 90 the entries depend only on y - z, so (90, 50, 20) reads back as (90, 30, 0),
        // which is the same rotation.
        ez = 0.0f;
    }
    return {wrap_degrees(ex * kRad2Deg), wrap_degrees(ey * kRad2Deg), wrap_degrees(ez * kRad2Deg)};
}

// The angle runs from 0 to 360, passing 180 when w is negative. With almost no sine left the axis
// is undefined, so a fixed unit axis is returned.
void Quat::to_angle_axis(float& degrees, Vec3& axis) const {
    Quat q = normalized();
    float w = clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(w) * kRad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - w * w));
    axis = s < 1e-6f ? Vec3::right() : Vec3{q.x / s, q.y / s, q.z / s};
}

Quat Quat::normalized() const {
    float l = std::sqrt(dot(*this, *this));
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

// Dividing the conjugate by the squared length gives a true inverse for non-unit quaternions too.
Quat Quat::inverse() const {
    float n = dot(*this, *this);
    if (n < 1e-24f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f == Vec3{}) return identity();
    // up need not be unit length or at right angles to forward; the second cross product below
    // makes the exact up axis.
    Vec3 r = cross(up, f);
    // An up that is zero or parallel to forward fixes no roll, so take the direct turn from the
    // forward axis.
    if (r.sqr_length() < 1e-12f) return from_to_rotation(Vec3::forward(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    return from_basis(r, u, f);
}

Quat Quat::from_to_rotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a == Vec3{} || b == Vec3{}) return identity();
    float d = dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite vectors both the cross product and 1 + d vanish. Any perpendicular axis gives a
    // valid half turn; the second choice covers a lying along x.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), a);
        return angle_axis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    // This is the wanted quaternion times a common factor, so normalizing halves the angle without
    // trigonometry. From x to y it is (0, 0, 1, 1), then (0, 0, 0.707, 0.707), a 90 degree turn.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float angle(Quat a, Quat b) {
    // atan2 of the relative rotation keeps precision for small angles, where acos of a dot
    // product near 1 has none.
    Quat r = a.normalized().inverse() * b.normalized();
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same rotation; dropping the sign of w keeps the answer between 0 and 180.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRad2Deg;
}

// A t outside 0 to 1 carries on along the same arc, so t = 2 turns twice as far as b.
Quat slerp_unclamped(Quat a, Quat b, float t) {
    a = a.normalized();
    b = b.normalized();
    float d = dot(a, b);
    // Flipping one end keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Nearly equal rotations would divide by a sine close to zero, so use linear weights; the
    // final normalize restores unit length.
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat slerp(Quat a, Quat b, float t) { return slerp_unclamped(a, b, clamp01(t)); }

// Cheaper than slerp and on the same arc, but the turning speed varies along it. The inputs should
// be unit, since they are not normalized first.
Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    float a = angle(from, to);
    // Avoids dividing zero by zero below.
    if (a == 0.0f) return to.normalized();
    // A 90 degree gap with max_degrees 30 gives t = 1/3. The cap at 1 stops overshoot, while a
    // negative limit turns away from the target.
    return slerp_unclamped(from, to, std::fmin(1.0f, max_degrees / a));
}

// ---------------------------------------------------------------------------------------------
// Mat4

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Rows of a meet columns of b, so the product applies b first and a second.
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Each column of four is scaled by one component; v.w decides how much of the translation column
// is added.
Vec4 operator*(const Mat4& a, Vec4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Sets only the translation, so it relies on a default Mat4 being the identity, as scale() does.
Mat4 Mat4::translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotate(Quat q) { return trs({}, q, Vec3::one()); }

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Writes translation * rotation * scale directly: each rotation column is multiplied by one scale
// component, so points are scaled, then turned, then moved. q must be unit, as it is not
// normalized here.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.m[0] = (1 - 2 * (y * y + z * z)) * s.x;
    r.m[1] = 2 * (x * y + w * z) * s.x;
    r.m[2] = 2 * (x * z - w * y) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (x * y - w * z) * s.y;
    r.m[5] = (1 - 2 * (x * x + z * z)) * s.y;
    r.m[6] = 2 * (y * z + w * x) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (x * z + w * y) * s.z;
    r.m[9] = 2 * (y * z - w * x) * s.z;
    r.m[10] = (1 - 2 * (x * x + y * y)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
    float cot = 1.0f / std::tan(fov_y_degrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = cot / aspect;
    r.at(1, 1) = cot;
    // Depth maps n to -1 and f to 1 after the divide by w. With n = 1 and f = 3 the entries are 2
    // and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Copies z into w, so the view looks along +z. The next line clears the 1 left from the
    // identity.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

// Maps each range to -1..1: l = 0 and r = 10 give scale 0.2 and offset -1, so x = 10 lands on 1.
// The two ends of a range must differ.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    m.at(0, 0) = 2.0f / (r - l);
    m.at(1, 1) = 2.0f / (t - b);
    m.at(2, 2) = 2.0f / (f - n);
    m.at(0, 3) = -(r + l) / (r - l);
    m.at(1, 3) = -(t + b) / (t - b);
    m.at(2, 3) = -(f + n) / (f - n);
    return m;
}

Mat4 Mat4::look_at(Vec3 eye, Vec3 target, Vec3 up) {
    Quat inv = Quat::look_rotation(target - eye, up).inverse();
    Mat4 r = rotate(inv);
    // The view undoes the camera: turning p - eye back equals turning p back and adding the turned
    // -eye. The eye lands on the origin and the target on +z.
    Vec3 t = eng::rotate(inv, -eye);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.at(row, c) = at(c, row);
    return r;
}

namespace {
// Cofactors of a 4x4 matrix laid out flat; the layout (row- or column-major) does not matter
// since the inverse of a transpose is the transpose of the inverse.
void cofactors(const float* m, float* inv) {
    // Fills inv with the transposed cofactors, which is the inverse before division by the
    // determinant. inv must not overlap m, since later lines still read m.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
}
}  // namespace

float Mat4::determinant() const {
    float inv[16];
    cofactors(m, inv);
    // Expands along m[0] to m[3]; their cofactors sit at 0, 4, 8 and 12 because inv is transposed.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Mat4 Mat4::inverse() const {
    Mat4 r;
    cofactors(m, r.m);
    float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // A singular matrix, or a determinant that overflowed or is NaN, gives all zeros. Only an
    // exact zero counts as singular, so nearly singular input yields very large entries.
    if (det == 0.0f || !std::isfinite(det)) {
        std::fill(std::begin(r.m), std::end(r.m), 0.0f);
        return r;
    }
    float inv_det = 1.0f / det;
    for (float& v : r.m) v *= inv_det;
    return r;
}

Vec3 Mat4::multiply_point(Vec3 p) const {
    Vec4 v = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // Divides by w, as projections need. A w of zero returns the origin instead of infinities.
    float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * w, v.y * w, v.z * w};
}

// Skips the bottom row and the divide, so it matches multiply_point only when that row is (0, 0,
// 0, 1).
Vec3 Mat4::multiply_point3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, for directions and offsets. Scale still applies, so the length can
// change.
Vec3 Mat4::multiply_vector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// ---------------------------------------------------------------------------------------------
// Bounds

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    // Points on a face count as inside; likewise boxes that only touch count as intersecting
    // below.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// The current box always stays inside the result, so start from a box at the first point rather
// than an unrelated one.
void Bounds::encapsulate(Vec3 p) { set_min_max(eng::min(min(), p), eng::max(max(), p)); }

void Bounds::encapsulate(const Bounds& o) { set_min_max(eng::min(min(), o.min()), eng::max(max(), o.max())); }

Vec3 Bounds::closest_point(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return {clamp(p.x, lo.x, hi.x), clamp(p.y, lo.y, hi.y), clamp(p.z, lo.z, hi.z)};
}

// Clips the ray against three pairs of faces and keeps the range of distances inside all of them.
// Box -1..1 with origin (-5, 0, 0) and direction (1, 0, 0) gives 4 to 6, so 4. Distance is in
// lengths of the direction vector, and is written only on a hit.
bool Bounds::intersect_ray(const Ray& ray, float& distance) const {
    const float lo[3] = {center.x - extents.x, center.y - extents.y, center.z - extents.z};
    const float hi[3] = {center.x + extents.x, center.y + extents.y, center.z + extents.z};
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    float t_near = -std::numeric_limits<float>::infinity();
    float t_far = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        // A negative direction reaches the high face first.
        if (t1 > t2) std::swap(t1, t2);
        t_near = std::fmax(t_near, t1);
        t_far = std::fmin(t_far, t2);
        if (t_near > t_far) return false;
    }
    if (t_far < 0.0f) return false;  // behind the origin
    // An origin inside the box has a negative t_near and reports 0.
    distance = std::fmax(t_near, 0.0f);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colours

Color32 Color::to_color32() const {
    // Clamping first keeps bright or negative channels within a byte; 0.5 becomes 127.5 and rounds
    // to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

Color32 lerp(Color32 a, Color32 b, float t) {
    t = clamp01(t);
    // The bytes are promoted to int, so the difference can be negative: 200 to 100 at 0.25 gives
    // 175.
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// ---------------------------------------------------------------------------------------------
// AnimationCurve

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // The searches below need time order. A stable sort keeps keys of equal time in the order
    // given, which sets the values on either side of a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({{t0, v1, 0, 0}});
    // With this slope at both ends the cubic becomes a straight line. The outer tangents are never
    // read, as no segment lies beyond them.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({{t0, v1, 0, 0}});
    // Flat tangents give 3s² - 2s³, so a quarter of the way in time covers about 0.156 of the
    // change.
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    const float first = keys.front().time, last = keys.back().time;
    const float span = last - first;
    if (time < first || time > last) {
        CurveWrap wrap = time < first ? pre_wrap : post_wrap;
        // Keys that all share one time have no span to loop over, so they clamp too.
        if (wrap == CurveWrap::Clamp || !(span > 0.0f)) return time < first ? keys.front().value : keys.back().value;
        // Folding is done relative to the first key: with keys from 1 to 3, time 3.5 is folded as
        // 2.5 over a length of 2, then shifted back by 1.
        time = first + (wrap == CurveWrap::Loop ? repeat(time - first, span) : ping_pong(time - first, span));
    }
    // The last key has no segment of its own (and a step into it must still arrive).
    if (time >= last) return keys.back().value;
    // The segment [keys[i - 1], keys[i]] holding time.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    size_t i = static_cast<size_t>(it - keys.begin());
    // These two limits keep both indices valid even for a NaN time, which fails every comparison
    // and comes out of the search at the end.
    if (i == 0) i = 1;
    if (i >= keys.size()) i = keys.size() - 1;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // An infinite tangent marks a step: hold a's value until b's time. In the formula below it
    // would give infinity or NaN.
    if (std::isinf(a.out_tangent) || std::isinf(b.in_tangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Cubic Hermite blend. Tangents are slopes per unit of time, so dt converts them to the 0..1
    // segment. Halfway the weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

// Returns the new key's index, or -1 when a key already has exactly that time. Indices of later
// keys move up by one.
int AnimationCurve::add_key(const Keyframe& key) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::remove_key(int index) {
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return;
    keys.erase(keys.begin() + index);
}

// Checks for a clash before erasing, so a refused move leaves the curve untouched. The index may
// change: moving key 0 of times 0, 1, 2 to time 5 returns 2.
int AnimationCurve::move_key(int index, const Keyframe& key) {
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return -1;
    for (size_t i = 0; i < keys.size(); ++i)
        if (i != static_cast<size_t>(index) && keys[i].time == key.time) return -1;
    keys.erase(keys.begin() + index);
    return add_key(key);
}

}  // namespace eng
