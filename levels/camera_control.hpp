#pragma once
// A follow component placed in scene data: it trails a tagged object (or a named child of it)
// at an offset, closing a share of the gap after each frame's updates.
#include <string>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraControl : public eng::Behaviour {
public:
    std::string FollowObject;         // tag of the object to follow
    std::string ChildObjectToFollow;  // a descendant of it by name; empty: the tagged object
    eng::Vec3 Offset{};
    float Smoothing = 5;  // share of the gap closed per second

    // The object followed, or null when wake found none.
    eng::Object* Target() const { return target_.get(); }

    void on_create() override;
    void on_late_update() override;

    static void describe(eng::TypeBuilder<CameraControl>& b);

private:
    eng::Ref<eng::Object> target_;
};

}  // namespace qs
