/*
 * Looks up its target once, on creation, then eases its object's position towards target plus
 * offset in each late update. Rotation is left alone, and an object tagged later is not picked up.
 */
#include "levels/camera_control.hpp"

#include <algorithm>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {
namespace {

eng::Object* FindNamedBelow(eng::Object& parent, const std::string& name) {
    // Depth first: an earlier child's whole subtree is searched before the next sibling, so a deep
    // match can win over a shallower one.
    for (eng::Object* c : parent.children()) {
        if (c->name() == name) return c;
        if (eng::Object* deeper = FindNamedBelow(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void CameraControl::on_create() {
    target_ = {};
    if (FollowObject.empty()) return;
    eng::Object* followed = world().find_with_tag(FollowObject);
    // If the named descendant is missing, nothing is followed, not even the tagged object.
    if (followed && !ChildObjectToFollow.empty()) followed = FindNamedBelow(*followed, ChildObjectToFollow);
    if (followed) target_ = followed->ref();
}

void CameraControl::on_late_update() {
    eng::Object* target = target_.get();
    if (!target || target->destroying()) return;
    // With Smoothing 5, a 0.02 s frame closes 0.1 of the gap; the cap at 1 keeps frames longer
    // than 0.2 s from overshooting.
    const float share = std::min(1.0f, Smoothing * world().engine().clock().delta());
    const eng::Vec3 here = object().position();
    object().set_position(here + (target->position() + Offset - here) * share);
}

void CameraControl::describe(eng::TypeBuilder<CameraControl>& b) {
    b.field("FollowObject", &CameraControl::FollowObject)
        .field("ChildObjectToFollow", &CameraControl::ChildObjectToFollow)
        .field("Offset", &CameraControl::Offset)
        .field("Smoothing", &CameraControl::Smoothing);
}

}  // namespace qs
