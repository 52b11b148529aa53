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

// A fixed place: flown at, never struck.
class Vector3ProjectileTarget final : public ProjectileTarget {
public:
    explicit Vector3ProjectileTarget(eng::Vec3 position = {}) : position_(position) {}

    eng::Vec3 Position() const override { return position_; }
    void SetPosition(eng::Vec3 position) { position_ = position; }
    eng::Ref<eng::Object> AsGameObject() const override { return {}; }

private:
    eng::Vec3 position_;
};

}  // namespace qs
