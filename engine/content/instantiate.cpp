// Building objects from loaded descriptions, and copying live objects.
#include <unordered_map>

#include "engine/content/content.hpp"

namespace eng {

namespace {

// Maps a graph's {slot 0, gen 2 + i} handles onto the handles of what was built for target i.
class BuiltRemap : public RefRemap {
public:
    BuiltRemap(const ObjectGraph& g, const std::vector<Object*>& objects,
               const std::vector<std::vector<Component*>>& comps)
        : g_(g), objects_(objects), comps_(comps) {}
    // Rewrites one handle in place. Only slot 0 with gen from 2 up to 1 + targets.size() is
    // touched, so gen 5 means targets[3], while a null {0, 0} or an ordinary live handle passes
    // through unchanged.
    void map(uint32_t& slot, uint32_t& gen) const override {
        if (slot != 0 || gen < 2 || size_t(gen - 2) >= g_.targets.size()) return;
        const ObjectGraph::Target& t = g_.targets[gen - 2];
        const Handled* h = nullptr;
        if (t.component < 0)
            h = objects_[t.object];
        else if (size_t(t.component) < comps_[t.object].size())
            h = comps_[t.object][size_t(t.component)];
        // A target whose component could not be added has no live counterpart, so the reference
        // becomes null instead of keeping its placeholder number.
        if (!h) {
            slot = gen = 0;
            return;
        }
        slot = h->handle_slot();
        gen = h->handle_gen();
    }

private:
    const ObjectGraph& g_;
    const std::vector<Object*>& objects_;
    const std::vector<std::vector<Component*>>& comps_;
};

class LiveRemap : public RefRemap {
public:
    std::unordered_map<uint64_t, const Handled*> to;
    // Packs both halves into one integer without overlap: slot 3, gen 7 gives 0x0000000300000007.
    // Matching the generation too keeps a stale handle to a reused slot from being taken for the
    // slot's present holder.
    static uint64_t key(uint32_t slot, uint32_t gen) { return (uint64_t(slot) << 32) | gen; }
    void add(const Handled& from, const Handled& copy) { to[key(from.handle_slot(), from.handle_gen())] = &copy; }
    void map(uint32_t& slot, uint32_t& gen) const override {
        auto it = to.find(key(slot, gen));
        if (it == to.end()) return;  // a reference out of the copy stays as it was
        slot = it->second->handle_slot();
        gen = it->second->handle_gen();
    }
};

bool nonzero(Vec3 v) { return v.x != 0 || v.y != 0 || v.z != 0; }

}  // namespace

// Works in two passes: first every object and component is created, then fields are copied and
// references remapped. A single pass would fail on a reference to an object later in the list,
// which would have no handle yet. Nothing is awakened here; that is left to the caller.
std::vector<Object*> build_graph(World& world, const ObjectGraph& graph, Object* parent) {
    const size_t n = graph.objects.size();
    std::vector<Object*> objects(n, nullptr);
    std::vector<std::vector<Component*>> comps(n);
    // Parents come before their children in the list.
    for (size_t i = 0; i < n; ++i) {
        const ObjectDesc& d = graph.objects[i];
        Object* under = d.parent >= 0 ? objects[size_t(d.parent)] : parent;
        Object* o = world.create_object(d.name, under);
        objects[i] = o;
        o->set_tag(d.tag);
        o->set_layer(d.layer);
        o->set_local_position(d.position);
        if (nonzero(d.euler)) o->set_local_euler(d.euler);
        o->set_local_scale(d.scale);
        // A null result is stored as well, so that position k in comps[i] still matches component
        // k of the description, which both the copy pass and Target::component index by.
        for (const ComponentDesc& c : d.components) comps[i].push_back(o->add_component_raw(*c.type, c.enabled));
    }
    BuiltRemap remap(graph, objects, comps);
    for (size_t i = 0; i < n; ++i) {
        const auto& descs = graph.objects[i].components;
        for (size_t k = 0; k < descs.size(); ++k) {
            Component* live = comps[i][k];
            if (!live) continue;
            descs[k].type->copy_fields(live, descs[k].prototype.get());
            // Must follow copy_fields, which brings in the prototype's placeholder handles; the
            // prototype itself stays unchanged for the next build.
            remap_refs(*descs[k].type, live, remap);
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (!graph.objects[i].active) objects[i]->set_active(false);
    std::vector<Object*> roots;
    for (size_t r : graph.roots) roots.push_back(objects[r]);
    return roots;
}

Object* instantiate(World& world, const Template& source, Object* parent) {
    std::vector<Object*> roots = build_graph(world, source.graph(), parent);
    if (roots.empty()) return nullptr;
    Object* root = roots.front();
    root->set_name(source.root().name + "(Clone)");
    world.awaken(root);
    return root;
}

Object* instantiate(World& world, const Template& source, Vec3 pos, Quat rot, Object* parent) {
    std::vector<Object*> roots = build_graph(world, source.graph(), parent);
    if (roots.empty()) return nullptr;
    Object* root = roots.front();
    root->set_name(source.root().name + "(Clone)");
    // Placement replaces the described position and rotation but keeps the local scale. It comes
    // before awaken, so creation hooks already see the final name and place.
    root->set_position(pos);
    root->set_rotation(rot);
    world.awaken(root);
    return root;
}

namespace {

Object* copy_live(World& world, Object& source, Object* parent) {
    // The whole source tree first: the copy may be placed under the source itself.
    std::vector<Object*> order{&source};
    // Breadth-first walk over a list that grows as it is read, hence the index: A with children B
    // and C, and D under B, gives A, B, C, D. Parents precede children, which the copy_of lookup
    // below relies on.
    for (size_t i = 0; i < order.size(); ++i)
        for (Object* ch : order[i]->children()) order.push_back(ch);

    std::unordered_map<const Object*, Object*> copy_of;
    std::vector<std::pair<const Component*, Component*>> comps;
    LiveRemap remap;
    for (Object* src : order) {
        Object* under = src == &source ? parent : copy_of.at(src->parent());
        Object* o = world.create_object(src->name(), under);
        copy_of[src] = o;
        remap.add(*src, *o);
        o->set_tag(src->tag());
        o->set_layer(src->layer());
        o->set_local_position(src->local_position());
        o->set_local_rotation(src->local_rotation());
        o->set_local_scale(src->local_scale());
        for (Component* c : src->components()) {
            auto* b = dynamic_cast<Behaviour*>(c);
            // Components that are not Behaviours have no enabled flag to read here, so they are
            // added as enabled.
            Component* nc = o->add_component_raw(c->type(), b ? b->enabled() : true);
            if (!nc) continue;
            remap.add(*c, *nc);
            comps.emplace_back(c, nc);
        }
    }
    // Waits until the whole tree is registered in remap, since components may refer to each other
    // in either direction.
    for (auto [src, dst] : comps) {
        src->type().copy_fields(dst, src);
        remap_refs(src->type(), dst, remap);
    }
    for (Object* src : order)
        if (!src->active_self()) copy_of[src]->set_active(false);
    Object* root = copy_of[&source];
    // The suffix is added each time: copying "Enemy(Clone)" gives "Enemy(Clone)(Clone)".
    root->set_name(source.name() + "(Clone)");
    return root;
}

}  // namespace

Object* instantiate(World& world, Object& source, Object* parent) {
    Object* root = copy_live(world, source, parent);
    world.awaken(root);
    return root;
}

Object* instantiate(World& world, Object& source, Vec3 pos, Quat rot, Object* parent) {
    Object* root = copy_live(world, source, parent);
    root->set_position(pos);
    root->set_rotation(rot);
    world.awaken(root);
    return root;
}

}  // namespace eng
