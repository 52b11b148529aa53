#pragma once
// Ray queries and trigger contacts over box and sphere colliders. There are no rigid bodies
// and no dynamics: colliders sit where their objects are, oriented and scaled by them.
#include <cstdint>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"

namespace eng {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;

    Object* object() const;
};

class Collider : public Behaviour {
public:
    bool is_trigger = false;

    // World-space axis-aligned box around the collider as its object now stands.
    virtual Bounds bounds() const = 0;
    // The nearest entry of the ray within max_distance. A ray that starts inside never hits
    // it: queries see the outside faces only.
    virtual bool raycast(const Ray& ray, RaycastHit& hit, float max_distance) const = 0;

    // Enabled, on an active object, not being destroyed: what queries and triggers consider.
    bool participates() const { return is_active_and_enabled() && !destroying() && !object().destroying(); }

    static void describe(TypeBuilder<Collider>& b) { b.field("is_trigger", &Collider::is_trigger); }
};

// A box of `size` around `center`, both in the object's local frame.
class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    Bounds bounds() const override;
    bool raycast(const Ray& ray, RaycastHit& hit, float max_distance) const override;

    static void describe(TypeBuilder<BoxCollider>& b) {
        b.base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
    }
};

// A sphere around `center` (local); the radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;

    Vec3 world_center() const;
    float world_radius() const;
    Bounds bounds() const override;
    bool raycast(const Ray& ray, RaycastHit& hit, float max_distance) const override;

    static void describe(TypeBuilder<SphereCollider>& b) {
        b.base<Collider>().field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
    }
};

// Layer masks have bit n set for layer n (World::layer_mask builds one from names).
inline constexpr uint32_t kAllLayers = 0xffffffffu;

class Physics {
public:
    // The nearest hit among participating colliders on layers in the mask, triggers included.
    static bool raycast(const Ray& ray, RaycastHit& hit, float max_distance = INFINITY,
                        uint32_t layer_mask = kAllLayers);
    static bool raycast(const Ray& ray, float max_distance = INFINITY, uint32_t layer_mask = kAllLayers) {
        RaycastHit h;
        return raycast(ray, h, max_distance, layer_mask);
    }
    // Every hit, nearest first, written into `out` (cleared first, capacity kept).
    static void raycast_all(const Ray& ray, std::vector<RaycastHit>& out, float max_distance = INFINITY,
                            uint32_t layer_mask = kAllLayers);
    static std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = INFINITY,
                                               uint32_t layer_mask = kAllLayers) {
        std::vector<RaycastHit> out;
        raycast_all(ray, out, max_distance, layer_mask);
        return out;
    }
};

namespace physics {

// One fixed step of trigger contacts: a (trigger, collider) pair whose bounds begin to overlap
// sends "OnTriggerEnter" (the other collider as a Ref<Component>) to the components of both
// objects; a pair that parts sends "OnTriggerExit". A collider that is disabled, inactive or
// destroyed leaves its pairs silently. The engine calls this after the fixed hooks of each step.
void fixed_step(World& world);

// Pairs currently touching (for diagnostics and tests).
size_t contact_count();

}  // namespace physics

void register_physics_types();

}  // namespace eng
