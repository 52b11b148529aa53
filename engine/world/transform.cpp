// Object transforms: local TRS relative to the parent; world values derived on demand.
#include "engine/world/world.hpp"

namespace eng {

namespace {
// Divides per axis; an axis scaled to zero gives 0 instead of infinity or NaN.
Vec3 safe_div(Vec3 a, Vec3 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0}; }
}  // namespace

Vec3 Object::transform_point(Vec3 p) const {
    // Scales, rotates, then moves at each level, from this object up to its root. With a parent at
    // x = 10 scaled by 2, a child at x = 1 maps its origin to 1, then to 12.
    for (const Object* o = this; o; o = o->parent_) p = o->local_rot_ * scale(o->local_scale_, p) + o->local_pos_;
    return p;
}

Vec3 Object::inverse_transform_point(Vec3 p) const {
    // The ancestors are undone first, outermost inwards, the reverse of transform_point: 12
    // becomes (12 - 10) / 2 = 1, then 0.
    if (parent_) p = parent_->inverse_transform_point(p);
    return safe_div(local_rot_.inverse() * (p - local_pos_), local_scale_);
}

// Only rotation applies, so scale does not change the length.
Vec3 Object::transform_direction(Vec3 d) const { return rotation() * d; }

Vec3 Object::position() const { return parent_ ? parent_->transform_point(local_pos_) : local_pos_; }

Quat Object::rotation() const {
    Quat r = local_rot_;
    // Each ancestor multiplies on the left, so the child's rotation applies first.
    for (const Object* o = parent_; o; o = o->parent_) r = o->local_rot_ * r;
    return r;
}

Vec3 Object::lossy_scale() const {
    Vec3 s = local_scale_;
    // Rotations between levels are ignored, so the result is inexact under a rotated child of an
    // unevenly scaled parent.
    for (const Object* o = parent_; o; o = o->parent_) s = scale(o->local_scale_, s);
    return s;
}

Vec3 Object::local_euler() const { return local_rot_.euler(); }
void Object::set_local_euler(Vec3 degrees) { local_rot_ = Quat::from_euler(degrees); }
Vec3 Object::euler() const { return rotation().euler(); }

void Object::set_position(Vec3 p) { local_pos_ = parent_ ? parent_->inverse_transform_point(p) : p; }

// Normalised so that rounding errors do not build up over repeated calls.
void Object::set_rotation(Quat q) { local_rot_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q; }

void Object::set_euler(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }

Vec3 Object::forward() const { return rotation() * Vec3::forward(); }
Vec3 Object::right() const { return rotation() * Vec3::right(); }
Vec3 Object::up() const { return rotation() * Vec3::up(); }

Mat4 Object::local_to_world() const {
    Mat4 m = Mat4::trs(local_pos_, local_rot_, local_scale_);
    return parent_ ? parent_->local_to_world() * m : m;
}

}  // namespace eng
