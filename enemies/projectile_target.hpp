#pragma once
// What a projectile launcher aims at.
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class ProjectileTarget {
public:
    virtual ~ProjectileTarget() = default;
    virtual eng::Vec3 Position() const = 0;
    // The object a projectile strikes; none for a target that is only a place.
    virtual eng::Ref<eng::Object> AsGameObject() const = 0;
};

}  // namespace qs
