#pragma once
// Marks a projectile's object, so combat can tell projectiles from fighters (strikes that only
// reach projectiles). The projectile subsystem grows it in place.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ProjectileBridge : public eng::Behaviour {};

namespace ProjectileExtensions {
// Present and carrying a ProjectileBridge.
inline bool IsProjectile(const eng::Object* object) { return object && object->get<ProjectileBridge>() != nullptr; }
}  // namespace ProjectileExtensions

}  // namespace qs
