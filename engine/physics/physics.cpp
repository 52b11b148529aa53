/*
 * Answers ray queries and tracks trigger overlaps by walking the world's live Collider list. For a
 * query, Physics filters that list by state and layer and asks each collider's own raycast, which
 * works from the object's current transform. For triggers, fixed_step compares world-space bounds,
 * keeps the touching pairs in a per-engine TriggerState from step to step, and sends enter and
 * exit events only after all pairs are settled. Handlers may destroy colliders or objects, so
 * contacts are held as Refs and looked up again around each send.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world/engine.hpp"
#include "engine/world/world_impl.hpp"

namespace eng {

Object* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

namespace {

// Slab test of a ray (origin o, direction d, not necessarily unit) against [lo, hi]. On an
// entry ahead of the origin gives t and the entry axis (0-2) with its sign.
bool slab_entry(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t_out, int& axis_out, float& sign_out) {
    float t_enter = -INFINITY, t_exit = INFINITY;
    int axis = -1;
    float sgn = 0;
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing by its near-zero
        // component would give huge or undefined values. It can only hit if it already runs
        // between the two faces.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < l[i] || oo[i] > h[i]) return false;
            continue;
        }
        // From x = -5 heading +1 into the slab [-1, 1], t1 is 4 and t2 is 6, entering by the low
        // face. From x = 5 heading -1 they come out as 6 and 4, so the swap makes 4 the entry and
        // the normal +1.
        float t1 = (l[i] - oo[i]) / dd[i], t2 = (h[i] - oo[i]) / dd[i];
        float s = -1;  // entering through the low face, whose outward normal points down the axis
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The ray is inside the box only once it has entered all slabs, so the latest entry
        // counts. On an exact tie, as at an edge, the earlier axis keeps the normal.
        if (t1 > t_enter) {
            t_enter = t1;
            axis = i;
            sgn = s;
        }
        t_exit = std::min(t_exit, t2);
        // It has left one slab before entering another, so it passes beside the box.
        if (t_enter > t_exit) return false;
    }
    if (axis < 0 || t_enter < 0) return false;  // starts inside (or the box is behind)
    t_out = t_enter;
    axis_out = axis;
    sign_out = sgn;
    return true;
}

// A zero on any axis would make the 1 / s in BoxCollider::raycast divide by zero.
bool finite_nonzero(Vec3 s) { return s.x != 0 && s.y != 0 && s.z != 0; }

}  // namespace

// ---- box

Bounds BoxCollider::bounds() const {
    const Object& o = object();
    Quat q = o.rotation();
    Vec3 s = o.lossy_scale();
    Vec3 c = o.position() + q * scale(s, center);
    Vec3 half = scale(s, size) * 0.5f;
    // Each rotated half edge adds its absolute reach along every world axis, which also absorbs
    // negative scales. A unit box turned 45 degrees about z has half edges reaching 0.354 each in
    // x, so its x extent is 0.707.
    Vec3 ax = q * Vec3{half.x, 0, 0}, ay = q * Vec3{0, half.y, 0}, az = q * Vec3{0, 0, half.z};
    Vec3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

bool BoxCollider::raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
    const Object& o = object();
    Quat q = o.rotation();
    Quat qi = q.inverse();
    Vec3 s = o.lossy_scale();
    if (!finite_nonzero(s)) return false;
    Vec3 inv_s{1 / s.x, 1 / s.y, 1 / s.z};
    // In the box's frame the ray stays straight and keeps its parameter, so t is a world distance.
    Vec3 lo_origin = scale(qi * (ray.origin - o.position()), inv_s);
    Vec3 lo_dir = scale(qi * ray.direction, inv_s);
    Vec3 half = size * 0.5f;
    // Keeps the low corner below the high one when size has a negative component.
    Vec3 half_abs{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    float t;
    int axis;
    float sgn;
    if (!slab_entry(lo_origin, lo_dir, center - half_abs, center + half_abs, t, axis, sgn)) return false;
    if (t > max_distance) return false;
    Vec3 n_local{};
    (axis == 0 ? n_local.x : axis == 1 ? n_local.y : n_local.z) = sgn;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = t;
    hit.point = ray.point(t);
    // Only one component of n_local is nonzero, so the inverse scale changes its length, which
    // normalized() removes, and its sign, which mirroring needs. With a scale of -2 in x, the
    // local +x face looks towards -x before rotation.
    hit.normal = (q * scale(n_local, inv_s)).normalized();
    return true;
}

// ---- sphere

Vec3 SphereCollider::world_center() const {
    const Object& o = object();
    return o.position() + o.rotation() * scale(o.lossy_scale(), center);
}

float SphereCollider::world_radius() const {
    Vec3 s = object().lossy_scale();
    // The shape stays a sphere under uneven scale: radius 0.5 with scale (1, -3, 2) gives 1.5.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
    float r = world_radius();
    Bounds b;
    b.center = world_center();
    b.extents = {r, r, r};
    return b;
}

bool SphereCollider::raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
    Vec3 c = world_center();
    float r = world_radius();
    Vec3 oc = ray.origin - c;
    float c_term = dot(oc, oc) - r * r;
    // A start exactly on the surface counts as inside too.
    if (c_term <= 0) return false;  // starts inside
    // Solves t*t + 2*b*t + c_term = 0, which has no leading factor because ray.direction is taken
    // to have unit length. With the centre 5 ahead and radius 1, b is -5, c_term 24 and disc 1, so
    // t is 4.
    float b = dot(oc, ray.direction);
    float disc = b * b - c_term;
    if (disc < 0) return false;
    // The smaller root is the near side. Since the origin is outside, both roots share a sign, so
    // a negative t means the sphere lies behind.
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > max_distance) return false;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = t;
    hit.point = ray.point(t);
    hit.normal = (hit.point - c).normalized();
    return true;
}

// ---- queries

namespace {

// Gives an empty list when no engine is current or Collider is not registered, so queries then
// simply find nothing. Entries of the live list can be null, and callers skip them.
const std::vector<Component*>& all_colliders() {
    static thread_local std::vector<Component*> none;
    const TypeInfo* t = type_of<Collider>();
    Engine* e = Engine::current_or_null();
    if (!t || !e) return none;
    return e->world().live_of(*t);
}

bool eligible(const Collider& c, uint32_t mask) {
    if (!c.participates() || c.object().hidden()) return false;
    int layer = c.object().layer();
    // The range test must come before the shift, since shifting by 32 or more, or by a negative
    // count, is undefined. A layer outside 0 to 31 is therefore not matched even by kAllLayers.
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float max_distance, uint32_t layer_mask) {
    bool found = false;
    float best = max_distance;
    RaycastHit h;
    for (Component* comp : all_colliders()) {
        if (!comp) continue;
        auto* c = static_cast<Collider*>(comp);
        if (!eligible(*c, layer_mask)) continue;
        // Passing best as the limit lets colliders reject anything farther than the nearest hit so
        // far. They accept a distance equal to the limit, so the strict comparison keeps the first
        // of two equal hits, while the found test still admits a first hit at exactly
        // max_distance. The caller's hit stays untouched when nothing is found.
        if (c->raycast(ray, h, best) && (!found || h.distance < best)) {
            best = h.distance;
            hit = h;
            found = true;
        }
    }
    return found;
}

void Physics::raycast_all(const Ray& ray, std::vector<RaycastHit>& out, float max_distance, uint32_t layer_mask) {
    out.clear();
    RaycastHit h;
    for (Component* comp : all_colliders()) {
        if (!comp) continue;
        auto* c = static_cast<Collider*>(comp);
        if (!eligible(*c, layer_mask)) continue;
        if (c->raycast(ray, h, max_distance)) out.push_back(h);
    }
    // A stable sort leaves hits at equal distance in live-list order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// ---- triggers

namespace physics {
namespace {

struct Contact {
    Ref<Collider> a;  // a trigger
    Ref<Collider> b;
};

// One per engine, with vectors reused between steps to save allocations. The raw pointers in live
// are refilled each step and used only before handlers run; contacts outlast the step and so hold
// Refs.
struct TriggerState {
    std::vector<Contact> contacts;
    std::vector<Collider*> live;
    std::vector<Contact> enters, exits;
    std::vector<Ref<Component>> receivers;  // one object's behaviours, reused
};

// Order does not matter, because two triggers may be stored one way round and met the other way
// when the live list changes. A destroyed side reads as null and matches no live collider.
bool same_pair(const Contact& c, const Collider* x, const Collider* y) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    return (a == x && b == y) || (a == y && b == x);
}

// The hook on every behaviour of the object, then the message for described methods (content
// and script components name "OnTriggerEnter" / "OnTriggerExit" as methods).
void tell(World& world, TriggerState& st, Object* o, const Ref<Collider>& other, bool enter) {
    if (!o->active_in_hierarchy()) return;
    DispatchScope scope(world);
    st.receivers.clear();
    for (Component* comp : o->components())
        if (comp->is_behaviour()) st.receivers.push_back(comp->ref());
    // Walks a copy of the component list, since a handler may add or remove components. A
    // behaviour destroyed meanwhile gives null and is passed over.
    for (const Ref<Component>& r : st.receivers) {
        auto* b = static_cast<Behaviour*>(r.get());
        Collider* c = other.get();
        if (!c) return;
        if (!b || !b->object().active_in_hierarchy()) continue;
        try {
            if (enter)
                b->on_trigger_enter(*c);
            else
                b->on_trigger_exit(*c);
        } catch (...) {
            // A throwing handler is reported and the remaining behaviours still get their call.
            report_exception(&b->type(), enter ? "on_trigger_enter" : "on_trigger_exit", &b->object(),
                             std::current_exception());
        }
    }
    if (other.get())
        world.send_message(o, enter ? "OnTriggerEnter" : "OnTriggerExit", Value(Ref<Component>(other.get())));
}

void notify(World& world, TriggerState& st, const Contact& c, bool enter) {
    // Either side's handler may destroy the other; look both up again for each send.
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) return;
    // Taken before the first send, because a handler may destroy collider b while its object lives
    // on. That object is still told as long as a survives.
    Ref<Object> bo = b->object().ref();
    tell(world, st, &a->object(), c.b, enter);
    if (c.a.get() && bo.get()) tell(world, st, bo.get(), c.a, enter);
}

}  // namespace

void fixed_step(World& world) {
    TriggerState& st = engine_local<TriggerState>();
    const TypeInfo* t = type_of<Collider>();
    if (!t) return;

    st.live.clear();
    for (Component* comp : world.live_of(*t)) {
        if (!comp) continue;
        auto* c = static_cast<Collider*>(comp);
        if (c->participates() && !c->object().hidden()) st.live.push_back(c);
    }

    st.exits.clear();
    st.enters.clear();
    size_t keep = 0;
    for (size_t i = 0; i < st.contacts.size(); ++i) {
        Contact& c = st.contacts[i];
        Collider* a = c.a.get();
        Collider* b = c.b.get();
        if (!a || !b || !a->participates() || !b->participates() || !a->is_trigger) continue;  // leaves silently
        if (!a->bounds().intersects(b->bounds())) {
            st.exits.push_back(c);
            continue;
        }
        // Compacts in place: keep never exceeds i, so no entry is overwritten before it has been
        // read.
        st.contacts[keep++] = c;
    }
    st.contacts.resize(keep);

    for (size_t i = 0; i < st.live.size(); ++i) {
        Collider* a = st.live[i];
        if (!a->is_trigger) continue;
        Bounds ab = a->bounds();
        // Starts from 0, not i + 1, because a plain collider may stand before the trigger in the
        // list and would otherwise be missed.
        for (size_t j = 0; j < st.live.size(); ++j) {
            Collider* b = st.live[j];
            if (b == a || &b->object() == &a->object()) continue;
            if (b->is_trigger && j < i) continue;  // a pair of triggers is met once, from its first
            // Only the boxes are compared, not the shapes. Spheres of radius 1 centred at (0, 0,
            // 0) and (1.5, 1.5, 0) count as touching although their centres are 2.12 apart.
            if (!ab.intersects(b->bounds())) continue;
            bool known = false;
            for (const Contact& c : st.contacts)
                if (same_pair(c, a, b)) {
                    known = true;
                    break;
                }
            if (known) continue;
            Contact c{Ref<Collider>(a), Ref<Collider>(b)};
            st.contacts.push_back(c);
            st.enters.push_back(c);
        }
    }

    // Sent only now, when no loop is walking live or contacts any more, as handlers may destroy
    // what those refer to. Exits go out before enters.
    for (const Contact& c : st.exits) notify(world, st, c, false);
    for (const Contact& c : st.enters) notify(world, st, c, true);
}

size_t contact_count() { return engine_local<TriggerState>().contacts.size(); }

}  // namespace physics

void register_physics_types() {
    // The base is registered as well as the concrete kinds, because queries and fixed_step find
    // colliders through type_of<Collider>() and do nothing when it is null.
    register_type<Collider>("eng.Collider");
    register_type<BoxCollider>("eng.BoxCollider");
    register_type<SphereCollider>("eng.SphereCollider");
}

}  // namespace eng
