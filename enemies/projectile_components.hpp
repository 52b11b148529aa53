#pragma once
// Components placed on projectile templates: a limit on how far a projectile flies, and the
// tutorial's triggers that tell it when a thrown blade or barrel comes within reach of the player.
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ProjectileBridge;

// Stops the projectile moving once it is further than Distance along x from where it was made
// (at the thrower's socket, not where it was let go); it can still strike.
class StopProjectileAfterDistance : public eng::Behaviour {
public:
    float Distance = 4;
    eng::Vec3 InitialLocation{};

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<StopProjectileAfterDistance>& b);

private:
    eng::Ref<ProjectileBridge> bridge_;
};

// A blade within 1.5 of the player along x: the evade prompt for its height and side, sent every
// frame in reach until a high and a low blade have both been seen (once per engine).
class ProjectileDistanceCheck_StraightLine : public eng::Behaviour {
public:
    eng::Ref<eng::Object> player;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<ProjectileDistanceCheck_StraightLine>& b);
};

// A barrel within 3 of the player: the strike prompt for its side, sent once per engine.
class ProjectileDistanceCheck_ArcToTarget : public eng::Behaviour {
public:
    eng::Ref<eng::Object> player;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<ProjectileDistanceCheck_ArcToTarget>& b);
};

}  // namespace qs
