// Objects, components, lifecycle hooks, destruction, searches and messages.
#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world_impl.hpp"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Hook lists

namespace {
// Lower priority numbers sort first and seq breaks ties, so (0, 9) comes before (5, 2). attach()
// takes a new seq for every component, which lets a binary search by both values land on one exact
// entry.
bool entry_less(const HookList::Entry& a, const HookList::Entry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
}
}  // namespace

// The priority and seq passed here must be the ones the behaviour was added with, since the sorted
// part is searched by them and not by pointer. An entry still pending can be erased outright,
// because the dispatch loops do not walk that list.
void HookList::remove(Behaviour* b, int priority, uint64_t seq) {
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].b == b) {
            pending.erase(pending.begin() + long(i));
            return;
        }
    }
    Entry key{priority, seq, nullptr};
    auto it = std::lower_bound(entries.begin(), entries.end(), key, entry_less);
    if (it != entries.end() && it->b == b) {
        // The slot is emptied in place instead of erased: a dispatch higher up the call stack may
        // be walking by index, and shifting later entries would make it skip one. Both arrays are
        // cleared because dispatch() reads ptrs while dispatch_app() reads entries. The emptied
        // entry keeps its priority and seq, so later binary searches still work.
        it->b = nullptr;
        ptrs[size_t(it - entries.begin())] = nullptr;
        holes = true;
    }
}

void HookList::rebuild_ptrs() {
    ptrs.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) ptrs[i] = entries[i].b;
}

void HookList::merge() {
    // While a dispatch is running the pending entries stay where they are, so a behaviour waiting
    // there first gets called in a later run of the list.
    if (iterating) return;
    compact();
    if (pending.empty()) return;
    // Inserting at the upper bound keeps entries sorted whatever order the pending ones are in;
    // remove() depends on that order.
    for (const Entry& e : pending) entries.insert(std::upper_bound(entries.begin(), entries.end(), e, entry_less), e);
    pending.clear();
    rebuild_ptrs();
}

void HookList::compact() {
    // Erasing moves entries, so this waits until no loop is inside the list. The holes flag makes
    // the call cheap when nothing was removed.
    if (!holes || iterating) return;
    std::erase_if(entries, [](const Entry& e) { return e.b == nullptr; });
    holes = false;
    rebuild_ptrs();
}

// ---------------------------------------------------------------------------------------------
// Errors and scopes

void report_exception(const TypeInfo* type, std::string_view method, const Object* object, std::exception_ptr error) {
    std::string what;
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and caught by type.
        // Anything not derived from std::exception carries no message that could be read here.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = fmt::format("{}: {}", typeid(e).name(), e.what());
    } catch (...) {
        what = "unknown exception";
    }
    std::string type_name = type ? type->qualified : std::string("?");
    std::string path = object ? object->path() : std::string("(no object)");
    Log::error(fmt::format("exception in {}.{} on \"{}\": {}", type_name, method, path, what), object);
}

// Scopes nest by counting depth. Closing the outermost one runs collect(), which deletes what was
// freed meanwhile, so raw pointers to freed objects and components stay readable until then. Code
// that runs hooks and then looks at freed_ needs an open scope around it.
DispatchScope::DispatchScope(World& w) : world_(w) { ++w.impl_->depth; }
DispatchScope::~DispatchScope() {
    if (--world_.impl_->depth == 0) world_.collect();
}

namespace {

// Turns an exception from f into a log entry, so one failing hook does not stop the loop that
// called it. The handler still reads c, which f may have freed, so callers need a DispatchScope
// open.
template <class F>
void guarded(Component* c, const char* method, F&& f) {
    try {
        f();
    } catch (...) {
        report_exception(&c->type(), method, &c->object(), std::current_exception());
    }
}

Behaviour* as_behaviour(Component* c) { return c->is_behaviour() ? static_cast<Behaviour*>(c) : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component

World& Component::world() const { return object_->world(); }

Value Component::get_property(std::string_view name) const {
    Value out;
    // A component without a type yields a default Value. The void pointer carries the address of
    // the Component base, which can differ from the start of the full object when a class has
    // several bases, so the receiver has to cast back from that base.
    if (type_) type_->get_value(static_cast<const void*>(static_cast<const Component*>(this)), name, out);
    return out;
}

bool Component::set_property(std::string_view name, const Value& value) {
    return type_ && type_->set_value(static_cast<void*>(static_cast<Component*>(this)), name, value);
}

bool Component::has_method(std::string_view name) const { return type_ && type_->find_method(name); }

Value Component::call(std::string_view method, const Value& arg) {
    const MethodInfo* m = type_ ? type_->find_method(method) : nullptr;
    if (!m) {
        Log::error(fmt::format("{} has no method \"{}\"", type_ ? type_->qualified : "?", method), object_);
        return {};
    }
    // Keeps this component in memory if the method frees it. When the method throws, the
    // assignment to result does not happen and the caller gets a default Value.
    DispatchScope scope(world());
    Value result;
    guarded(this, m->name.c_str(), [&] { result = m->invoke(static_cast<Component*>(this), arg); });
    return result;
}

// ---------------------------------------------------------------------------------------------
// Behaviour

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && !freed_ && object_ && object_->active_in_hierarchy();
}

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before any hook runs, because wake() and sleep() decide from it and a hook
    // may query it. Setting the same value again returns earlier, so hooks do not repeat.
    enabled_ = on;
    if (freed_ || !object_) return;
    World& w = object_->world();
    DispatchScope scope(w);
    if (on) {
        // On an inactive object, or for a component still marked raw, this does nothing; the
        // enable hook then runs when the object is activated or awaken() reaches it.
        w.wake(this);
    } else {
        w.sleep(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Object

Object::~Object() = default;

const Object* Object::root() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}
Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Scene, persistence and hidden state are read from the root of the tree, so the copies held in
// child objects are not consulted. Changing them on a child has no effect; mark_persistent() goes
// through root() for that reason.
int Object::scene() const { return root()->scene_; }
bool Object::persistent() const { return root()->persistent_; }
bool Object::hidden() const { return root()->hidden_; }

std::string Object::path() const {
    // Builds the path from the root down, so c under b under a gives "a/b/c".
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

bool Object::is_child_of(const Object* ancestor) const {
    // The walk starts at the object itself, so an object counts as its own child. set_parent()
    // relies on this to refuse parenting an object to itself as well as to a descendant.
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

size_t Object::sibling_index() const {
    const std::vector<Object*>& list = parent_ ? parent_->children_ : world_->impl_->roots;
    auto it = std::find(list.begin(), list.end(), this);
    // An object missing from the list gives the list's size, not an error value.
    return size_t(it - list.begin());
}

void Object::set_sibling_index(size_t index) {
    if (!parent_) return;  // roots keep creation order
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the object has been taken out: among three siblings, index 5 becomes 2, which
    // is the last place.
    index = std::min(index, list.size());
    list.insert(list.begin() + long(index), this);
}

Object* Object::find_child(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" means "a/b", and a path made only of slashes ends at
        // the starting object and gives null.
        if (part.empty()) continue;
        const Object* next = nullptr;
        // The first sibling with the name is taken and the search does not back up. With two
        // children named "a" of which only the second has a "b", "a/b" finds nothing.
        for (Object* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    // A freed object has already left its tag list. Listing it again would leave a pointer behind
    // after collect() deletes it.
    if (freed_) {
        tag_ = std::move(tag);
        return;
    }
    // Must come before the assignment, because the list to leave is looked up by the current tag_;
    // list_tag() in turn needs the new one.
    world_->unlist_tag(this);
    tag_ = std::move(tag);
    world_->list_tag(this);
}

void Object::set_active(bool on) {
    if (active_self_ == on || freed_) return;
    active_self_ = on;
    // active_self_ is the object's own switch and active_ is that switch combined with the
    // parent's state. Switching on an object below an inactive parent leaves active_ false, so no
    // hooks run until the parent becomes active.
    bool now = on && (!parent_ || parent_->active_);
    if (now == active_) return;
    DispatchScope scope(*world_);
    world_->refresh_active(this);
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (freed_ || parent == parent_) return;
    // A parent inside this object's own subtree would close a loop, and the walks up to the root
    // would then not end.
    if (parent && (parent->freed_ || parent->world_ != world_ || parent->is_child_of(this))) {
        Log::error(fmt::format("cannot parent \"{}\" under \"{}\"", path(), parent->path()), this);
        return;
    }
    Vec3 wpos{}, wscale{};
    Quat wrot{};
    if (keep_world) {
        // Read while the old parent link still stands, so the setters further down can restore the
        // same pose under the new parent.
        wpos = position();
        wrot = rotation();
        wscale = lossy_scale();
    }
    World::Impl& w = *world_->impl_;
    // Taken before the link changes: once parent_ is null, root() would return this object and the
    // old tree's scene and flags could not be copied.
    Object* old_root = root();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        std::erase(w.roots, this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        // A new root keeps the scene (and persistence) of the tree it left.
        scene_ = old_root->scene_;
        persistent_ = old_root->persistent_;
        hidden_ = old_root->hidden_;
        // Roots are kept in creation order, so a detached object goes back to its place by age:
        // created as 5, it lands between roots 3 and 8.
        auto pos = std::upper_bound(w.roots.begin(), w.roots.end(), this,
                                    [](const Object* a, const Object* b) { return a->created_seq_ < b->created_seq_; });
        w.roots.insert(pos, this);
    }
    if (keep_world) {
        set_position(wpos);
        set_rotation(wrot);
        // Scale is kept as far as a parent without shear allows.
        Vec3 ps = parent ? parent->lossy_scale() : Vec3{1, 1, 1};
        // Divides the parent's scale out per axis, so a world scale of 6 under a parent scale of 2
        // gives a local 3. An axis the parent has flattened to 0 gets 0 instead of a division by
        // zero.
        local_scale_ = {ps.x != 0 ? wscale.x / ps.x : 0, ps.y != 0 ? wscale.y / ps.y : 0,
                        ps.z != 0 ? wscale.z / ps.z : 0};
    }
    bool now = active_self_ && (!parent || parent->active_);
    // Moving between two active parents changes no activity and therefore runs no enable or
    // disable hooks.
    if (now != active_) {
        DispatchScope scope(*world_);
        world_->refresh_active(this);
    }
}

Component* Object::add_component(const TypeInfo& type) {
    if (freed_) return nullptr;
    Component* c = world_->attach(*this, type, true, false);
    if (!c) return nullptr;
    // Hooks run by wake() may free the new component, and the closing scope may then delete it.
    // The result is therefore read back through the Ref and not from the raw pointer.
    Ref<Component> ref(c);
    if (active_) {
        DispatchScope scope(*world_);
        world_->wake(c);
    }
    return ref.get();
}

Component* Object::add_component(std::string_view type_name) {
    const TypeInfo* t = find_type(type_name);
    if (!t || t->kind != TypeKind::Component) {
        Log::error(fmt::format("no component type named \"{}\"", type_name), this);
        return nullptr;
    }
    return add_component(*t);
}

Component* Object::add_component_raw(const TypeInfo& type, bool enabled) {
    if (freed_) return nullptr;
    // Attached as raw: wake() ignores such a component even on an active object, so no hook runs
    // until awaken() clears the mark.
    return world_->attach(*this, type, enabled, true);
}

Component* Object::get_component(const TypeInfo& type) const {
    // A component of a derived type matches too, and the first match in the order of attachment
    // wins.
    for (Component* c : components_)
        if (c->type_->is_a(type)) return c;
    return nullptr;
}

Component* Object::get_component(std::string_view type_name) const {
    for (Component* c : components_)
        for (const TypeInfo* t = c->type_; t; t = t->base)
            if (t->name == type_name || t->qualified == type_name) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// World

World::World(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this, engine.clock())) {
    impl_->objects.reserve(256);
    impl_->destroy_queue.reserve(64);
    impl_->destroying.reserve(64);
    impl_->start_list.reserve(64);
    impl_->starting.reserve(64);
    // Objects made before the first load belong to an untitled scene, so a single load clears them.
    impl_->scenes.push_back(SceneInfo{impl_->next_scene++, "", LoadMode::Single});
    impl_->active_scene = impl_->scenes.back().handle;
}

World::~World() {
    {
        // Holds deletion back until the whole world is torn down and the queues, which keep Refs
        // to objects and components, are emptied. Closing this scope then runs collect() if it is
        // the outermost.
        DispatchScope scope(*this);
        destroy_everything();
    }
    collect();
}

Scheduler& World::scheduler() const { return impl_->scheduler; }

Object* World::create_object(std::string name, Object* parent) {
    Impl& w = *impl_;
    // A freed parent is treated as none, so the object becomes a root instead of joining a tree
    // that is about to be deleted.
    if (parent && parent->freed_) parent = nullptr;
    auto* o = new Object();
    o->world_ = this;
    o->name_ = std::move(name);
    // Objects and components draw from one rising counter. Since new objects are appended, the
    // objects and roots lists are sorted by creation number, which searches and binary lookups
    // rely on.
    o->created_seq_ = w.next_seq++;
    o->bind_handle();
    w.objects.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->active_ = parent->active_;
    } else {
        // While a scene is being built its handle is nonzero and claims new roots; otherwise they
        // join the active scene. Children need no handle of their own because scene() asks the
        // root.
        o->scene_ = w.building_scene ? w.building_scene : w.active_scene;
        w.roots.push_back(o);
    }
    return o;
}

// Hidden objects are left out of searches and of roots(), and they survive unload_scene_objects();
// destroy_everything() does take them.
Object* World::create_hidden_object(std::string name) {
    Object* o = create_object(std::move(name), nullptr);
    o->hidden_ = true;
    o->scene_ = 0;
    return o;
}

Component* World::attach(Object& o, const TypeInfo& type, bool enabled, bool raw) {
    if (type.kind != TypeKind::Component || !type.create) {
        Log::error(fmt::format("\"{}\" is not a component type that can be added", type.qualified), &o);
        return nullptr;
    }
    Impl& w = *impl_;
    auto* c = static_cast<Component*>(type.create());
    c->object_ = &o;
    c->type_ = &type;
    c->seq_ = w.next_seq++;
    c->raw_ = raw;
    c->behaviour_ = dynamic_cast<Behaviour*>(c) != nullptr;
    c->bind_handle();
    o.components_.push_back(c);
    // Listed under its own type and every base type, so live_of() on a base also gives derived
    // components. The seqs list rises along with comps, which lets release_component() find the
    // slot by binary search.
    for (const TypeInfo* t = &type; t; t = t->base) {
        Impl::Live& l = w.live[t];
        l.comps.push_back(c);
        l.seqs.push_back(c->seq_);
    }
    if (Behaviour* b = as_behaviour(c)) {
        b->enabled_ = enabled;
        // Frame hooks are ordered by the type's priority. Pause, focus and quit use 0 for all,
        // which leaves creation order. release_component() must pass the same numbers, or the
        // entry would not be found.
        uint32_t h = type.hooks;
        if (h & kHookUpdate) w.update.add(b, type.priority, c->seq_);
        if (h & kHookLateUpdate) w.late.add(b, type.priority, c->seq_);
        if (h & kHookFixedUpdate) w.fixed.add(b, type.priority, c->seq_);
        if (h & kHookPause) w.pause.add(b, 0, c->seq_);
        if (h & kHookFocus) w.focus.add(b, 0, c->seq_);
        if (h & kHookQuit) w.quit.add(b, 0, c->seq_);
    }
    return c;
}

// Brings a component up to the state its flags call for: the create hook once, then the enable
// hook, then ticking. Flags guard each stage, so calling it again repeats nothing, and they are
// read afresh after each hook because a hook may disable, deactivate or free the component.
void World::wake(Component* c) {
    Impl& w = *impl_;
    if (c->freed_ || c->raw_ || !c->object_->active_) return;
    Behaviour* b = as_behaviour(c);
    if (!c->created_) {
        // Set before the hook, so that a nested wake(), for example when on_create toggles the
        // object's activity, does not run on_create a second time.
        c->created_ = true;
        if (b) {
            if (!b->awaiting_start_ && !b->started_) {
                b->awaiting_start_ = true;
                // Queued even when disabled; run_starts() holds it back until it is enabled on an
                // active object. start_added tells a running run_starts() to make another round.
                w.start_list.push_back(b);
                w.start_added = true;
            }
            if (c->type_->hooks & kHookCreate) guarded(c, "on_create", [&] { b->on_create(); });
        }
    }
    if (b && !b->freed_ && b->enabled_ && b->object_->active_ && !b->enable_hook_ran_) {
        b->enable_hook_ran_ = true;
        if (c->type_->hooks & kHookEnable) guarded(c, "on_enable", [&] { b->on_enable(); });
    }
    // A behaviour that has not started yet stays out of the update lists' calls even though its
    // enable hook has run; run_starts() turns ticking on.
    if (b && !b->freed_) b->ticking_ = b->started_ && b->enabled_ && b->object_->active_;
}

void World::sleep(Behaviour* b) {
    // Cleared before the hook, so an update dispatch already under way passes over this behaviour.
    b->ticking_ = false;
    // Pairs the hooks: on_disable runs only for a behaviour whose enable stage was reached, and
    // once for each time.
    if (!b->enable_hook_ran_) return;
    b->enable_hook_ran_ = false;
    if (b->type_->hooks & kHookDisable) guarded(b, "on_disable", [&] { b->on_disable(); });
    // Worked out again from the flags, since on_disable may have switched the behaviour back on.
    if (!b->freed_) b->ticking_ = b->started_ && b->enabled_ && b->object_->active_;
}

namespace {
// Lists parents before their children, with siblings in order. The result is a snapshot, so hooks
// may reparent or add objects while a caller walks it.
void collect_subtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* c : o->children()) collect_subtree(c, out);
}
}  // namespace

void World::refresh_active(Object* top) {
    Impl& w = *impl_;
    // Flags first, so every hook sees the final state of the whole subtree.
    struct Flags {
        static void run(Object* o, bool parent_active) {
            o->active_ = o->active_self_ && parent_active;
            for (Object* c : o->children_) run(c, o->active_);
        }
    };
    Flags::run(top, !top->parent_ || top->parent_->active_);
    // The buffers are borrowed because a hook can re-enter this function while the outer loop is
    // still reading its own. Giving back takes no argument, so every borrow needs its matching
    // return, innermost first.
    std::vector<Object*>& objs = w.borrow_objects();
    collect_subtree(top, objs);
    for (size_t i = 0; i < objs.size(); ++i) {
        Object* o = objs[i];
        if (o->freed_) continue;
        std::vector<Component*>& comps = w.borrow_comps();
        comps.assign(o->components_.begin(), o->components_.end());
        for (Component* c : comps) {
            // An earlier hook in this loop may have freed the component; the copied list would
            // still name it.
            if (c->freed_ || c->object_ != o) continue;
            // Activity is read again for each component, so if a hook flips it midway the
            // remaining components follow the newer state.
            if (o->active_) {
                wake(c);
            } else if (Behaviour* b = as_behaviour(c)) {
                sleep(b);
                // Routines end with their object's activity; timers do not.
                if (!b->freed_ && !b->object_->active_) w.scheduler.stop_all(*b);
            }
        }
        w.give_back_comps();
    }
    w.give_back_objects();
}

void World::awaken(Object* root) {
    if (!root || root->freed_) return;
    Impl& w = *impl_;
    DispatchScope scope(*this);
    std::vector<Object*>& objs = w.borrow_objects();
    collect_subtree(root, objs);
    // Cleared on the whole subtree before the first hook, inactive objects included. wake() skips
    // raw components, so one left raw would miss its hooks when its object is activated later.
    for (Object* o : objs)
        for (Component* c : o->components_) c->raw_ = false;
    for (size_t i = 0; i < objs.size(); ++i) {
        Object* o = objs[i];
        if (o->freed_ || !o->active_) continue;
        std::vector<Component*>& comps = w.borrow_comps();
        comps.assign(o->components_.begin(), o->components_.end());
        for (Component* c : comps)
            if (!c->freed_ && c->object_ == o) wake(c);
        w.give_back_comps();
    }
    w.give_back_objects();
}

// ---- destruction

void World::destroy(Object* object, float delay) {
    if (!object || object->freed_) return;
    Impl& w = *impl_;
    if (delay > 0) {
        // At time 10 with a delay of 2.5 the request falls due at 12.5 and is handled by the first
        // destruction pass at or after that. The object is not marked as being destroyed yet, so
        // an immediate destroy() can still overtake it.
        w.delayed.push_back({w.clock.time_d() + delay, Ref<Object>(object), {}});
        return;
    }
    // Stops a second request for the same object. The marking below covers the subtree too, so a
    // child of a doomed object is not queued separately.
    if (object->destroying_) return;
    struct Mark {
        static void run(Object* o) {
            o->destroying_ = true;
            for (Object* c : o->children_) run(c);
        }
    };
    Mark::run(object);
    w.destroy_queue.push_back({Ref<Object>(object), {}});
}

void World::destroy(Component* component, float delay) {
    if (!component || component->freed_) return;
    Impl& w = *impl_;
    if (delay > 0) {
        w.delayed.push_back({w.clock.time_d() + delay, {}, Ref<Component>(component)});
        return;
    }
    if (component->destroying_) return;
    // Only this component is marked; its object and the other components on it stay.
    component->destroying_ = true;
    w.destroy_queue.push_back({{}, Ref<Component>(component)});
}

// Takes a component out of every list that can reach it, without running hooks, and leaves the
// memory to collect(). object_ stays set, so an exception report can still name the owner.
void World::release_component(Component* c) {
    Impl& w = *impl_;
    if (c->freed_) return;
    if (Behaviour* b = as_behaviour(c)) {
        w.scheduler.forget(*b);
        uint32_t h = c->type_->hooks;
        int prio = c->type_->priority;
        if (h & kHookUpdate) w.update.remove(b, prio, c->seq_);
        if (h & kHookLateUpdate) w.late.remove(b, prio, c->seq_);
        if (h & kHookFixedUpdate) w.fixed.remove(b, prio, c->seq_);
        if (h & kHookPause) w.pause.remove(b, 0, c->seq_);
        if (h & kHookFocus) w.focus.remove(b, 0, c->seq_);
        if (h & kHookQuit) w.quit.remove(b, 0, c->seq_);
        if (b->awaiting_start_) {
            // A behaviour already moved to the starting list is not erased from there;
            // run_starts() skips it by its flags.
            std::erase(w.start_list, b);
            b->awaiting_start_ = false;
        }
        b->ticking_ = false;
    }
    for (const TypeInfo* t = c->type_; t; t = t->base) {
        auto it = w.live.find(t);
        if (it == w.live.end()) continue;
        Impl::Live& l = it->second;
        // seqs keeps the number of an emptied slot, so this search is exact even with holes. The
        // pointer is nulled and not erased, because a caller may be walking the list live_of()
        // returned.
        auto pos = std::lower_bound(l.seqs.begin(), l.seqs.end(), c->seq_);
        if (pos != l.seqs.end() && *pos == c->seq_) {
            l.comps[size_t(pos - l.seqs.begin())] = nullptr;
            l.holes = true;
        }
    }
    std::erase(c->object_->components_, c);
    c->unbind_handle();
    c->freed_ = true;
    w.grave_components.push_back(c);
}

void World::destroy_now(Component* c) {
    if (!c || c->freed_) return;
    DispatchScope scope(*this);
    if (Behaviour* b = as_behaviour(c)) {
        sleep(b);
        // on_disable may itself have freed the component, so this is checked again. A component
        // that was never created gets no destroy hook.
        if (!c->freed_ && c->created_ && (c->type_->hooks & kHookDestroy)) {
            c->created_ = false;  // the destroyed hook runs once
            guarded(c, "on_destroy", [&] { b->on_destroy(); });
        }
    }
    release_component(c);
}

void World::destroy_now(Object* object) {
    if (!object || object->freed_) return;
    Impl& w = *impl_;
    DispatchScope scope(*this);
    object->destroying_ = true;
    std::vector<Object*>& objs = w.borrow_objects();
    collect_subtree(object, objs);
    // With the whole tree marked, a destroy() on any of these from a hook adds nothing to the
    // queue.
    for (Object* o : objs) o->destroying_ = true;
    // Disabled hooks for the whole tree, then destroyed hooks, then free.
    for (int pass = 0; pass < 2; ++pass) {
        for (Object* o : objs) {
            if (o->freed_) continue;
            std::vector<Component*>& comps = w.borrow_comps();
            comps.assign(o->components_.begin(), o->components_.end());
            for (Component* c : comps) {
                if (c->freed_) continue;
                Behaviour* b = as_behaviour(c);
                if (!b) continue;
                if (pass == 0) {
                    sleep(b);
                } else if (c->created_ && (c->type_->hooks & kHookDestroy)) {
                    // Cleared before the call, so a nested destroy_now() from inside the hook does
                    // not run on_destroy again.
                    c->created_ = false;
                    guarded(c, "on_destroy", [&] { b->on_destroy(); });
                }
            }
            w.give_back_comps();
        }
    }
    w.give_back_objects();
    release_object(object);
}

// Frees the subtree from the leaves up without running hooks. Each nested call erases itself from
// the list its loop is testing, which is what ends the loops.
void World::release_object(Object* o) {
    Impl& w = *impl_;
    if (o->freed_) return;
    // Whatever the hooks added meanwhile goes too.
    while (!o->children_.empty()) release_object(o->children_.back());
    while (!o->components_.empty()) release_component(o->components_.back());
    if (o->parent_) {
        std::erase(o->parent_->children_, o);
    } else if (!w.bulk) {
        // During destroy_roots() the freed root stays listed and is removed with the others in one
        // sweep.
        std::erase(w.roots, o);
    }
    unlist_tag(o);
    // A hole carries no number and counts as smaller. Looking for 1 in the list 1, hole, 9, a
    // probe that lands on the hole moves right and ends on 9, so the hit has to be compared with
    // the object itself.
    auto pos = std::lower_bound(w.objects.begin(), w.objects.end(), o->created_seq_,
                                [](const Object* a, uint64_t seq) { return a ? a->created_seq_ < seq : true; });
    // Holes make the binary search unreliable; fall back to a scan when it misses.
    if (pos != w.objects.end() && *pos == o) {
        *pos = nullptr;
    } else {
        auto it = std::find(w.objects.begin(), w.objects.end(), o);
        if (it != w.objects.end()) *it = nullptr;
    }
    w.object_holes = true;
    o->unbind_handle();
    o->freed_ = true;
    w.grave_objects.push_back(o);
}

namespace {

// Drops the null entries of a list kept beside its creation numbers, keeping the order of both.
template <class T>
void close_holes(std::vector<T*>& items, std::vector<uint64_t>& seqs, bool& holes) {
    if (!holes) return;
    // Both lists are packed by the same index: items A, null, C with numbers 4, 6, 9 become A, C
    // with 4, 9.
    size_t k = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[k] = items[i];
        seqs[k] = seqs[i];
        ++k;
    }
    items.resize(k);
    seqs.resize(k);
    holes = false;
}

}  // namespace

void World::collect() {
    Impl& w = *impl_;
    // Inside a dispatch someone up the stack may hold pointers to freed objects or be walking a
    // list with holes, so both deletion and packing wait.
    if (w.depth > 0) return;
    // Destructors of game components may touch the world again; loop until quiet.
    while (!w.grave_components.empty() || !w.grave_objects.empty()) {
        // The batch is moved aside first, so a destructor that frees more adds to the grave lists
        // and not to the vectors being walked.
        w.freeing_components.swap(w.grave_components);
        w.freeing_objects.swap(w.grave_objects);
        // A destructor that opens and closes a DispatchScope would otherwise bring depth back to
        // zero and re-enter collect() in the middle of this batch.
        ++w.depth;
        // Components go before objects, so a component's destructor can still reach an object of
        // the same batch.
        for (Component* c : w.freeing_components) delete c;
        for (Object* o : w.freeing_objects) delete o;
        --w.depth;
        w.freeing_components.clear();
        w.freeing_objects.clear();
    }
    if (w.object_holes) {
        std::erase(w.objects, nullptr);
        w.object_holes = false;
    }
    for (auto& [tag, t] : w.tags) close_holes(t.objects, t.seqs, t.holes);
    for (auto& [type, l] : w.live) close_holes(l.comps, l.seqs, l.holes);
}

void World::run_destruction() {
    Impl& w = *impl_;
    DispatchScope scope(*this);
    if (!w.delayed.empty()) {
        double now = w.clock.time_d();
        size_t k = 0;
        for (size_t i = 0; i < w.delayed.size(); ++i) {
            Impl::DelayedDestroy d = w.delayed[i];
            if (d.due <= now) {
                // Due requests join the queue before it is swapped out below, so they are carried
                // out in this same pass. The others are packed to the front in their old order.
                w.destroy_queue.push_back({d.object, d.component});
            } else {
                w.delayed[k++] = d;
            }
        }
        w.delayed.resize(k);
    }
    // What the hooks below ask to destroy goes at the next frame's pass, as work begun in any
    // phase joins that phase's next run; until then it stays alive and findable.
    w.destroying.swap(w.destroy_queue);
    for (const Impl::DestroyRequest& r : w.destroying) {
        // A request names either an object or a component. Its target may have been freed since it
        // was queued, by an earlier request or a hook, so the Ref is resolved only now.
        if (Object* o = r.object.get()) destroy_now(o);
        if (Component* c = r.component.get()) destroy_now(c);
    }
    w.destroying.clear();
}

void World::destroy_roots(bool everything) {
    Impl& w = *impl_;
    DispatchScope scope(*this);
    // Roots go oldest first; erasing each from the front would make this quadratic, so freed
    // roots stay listed until the pass is over. Hooks may make new roots meanwhile.
    for (;;) {
        // Held as Refs because destroying one root can free another one further down this list.
        std::vector<Ref<Object>> doomed;
        for (Object* o : w.roots)
            if (!o->freed_ && (everything || (!o->persistent_ && !o->hidden_))) doomed.push_back(o->ref());
        if (doomed.empty()) break;
        // Tells release_object() to leave roots listed. It is a counter, not a flag, so a nested
        // pass started from a hook does not end the outer one's protection.
        ++w.bulk;
        for (const Ref<Object>& r : doomed) destroy_now(r.get());
        --w.bulk;
        std::erase_if(w.roots, [](const Object* o) { return o->freed_; });
        // A scene unload makes one pass, so roots created by the hooks stay. Full teardown repeats
        // until no root is left.
        if (!everything) break;
    }
}

void World::destroy_everything() {
    destroy_roots(true);
    // The queued requests are of no use once all objects are gone, and dropping them releases
    // their Refs.
    impl_->destroy_queue.clear();
    impl_->delayed.clear();
}

void World::unload_scene_objects() { destroy_roots(false); }

void World::mark_persistent(Object* object) {
    if (!object || object->freed_) return;
    // The flag goes on the root, so marking a child keeps its whole tree through a scene unload.
    object->root()->persistent_ = true;
}

// ---- scenes

int World::begin_scene(std::string name, LoadMode mode) {
    Impl& w = *impl_;
    int handle = w.next_scene++;
    w.scenes.push_back(SceneInfo{handle, std::move(name), mode});
    // Any other mode leaves the active scene as it was, though roots made until end_scene_build()
    // still go to the new one. Nothing is unloaded here.
    if (mode == LoadMode::Single) w.active_scene = handle;
    w.building_scene = handle;
    return handle;
}

void World::end_scene_build() { impl_->building_scene = 0; }

const std::string& World::active_scene() const {
    for (const SceneInfo& s : impl_->scenes)
        if (s.handle == impl_->active_scene) return s.name;
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return none;
}

int World::active_scene_handle() const { return impl_->active_scene; }

std::string World::scene_name(int handle) const {
    for (const SceneInfo& s : impl_->scenes)
        if (s.handle == handle) return s.name;
    return {};
}

size_t World::object_count() const {
    size_t n = 0;
    // Objects freed since the last collect() are null here and are not counted; hidden ones are.
    for (Object* o : impl_->objects)
        if (o) ++n;
    return n;
}

// ---- tags and layers

void World::declare_tag(std::string tag) {
    // "Untagged" gets no list, so objects with that tag cost nothing in list_tag(), and looking it
    // up with tagged() gives the empty list.
    if (tag.empty() || tag == "Untagged" || is_tag_declared(tag)) return;
    Impl::Tagged& t = impl_->tags[tag];
    // Objects tagged before the declaration join now, still oldest first.
    for (Object* o : impl_->objects) {
        if (!o || o->tag_ != tag) continue;
        t.objects.push_back(o);
        t.seqs.push_back(o->created_seq_);
    }
}

bool World::is_tag_declared(std::string_view tag) const { return impl_->tags.find(tag) != impl_->tags.end(); }

void World::list_tag(Object* o) {
    auto it = impl_->tags.find(o->tag_);
    if (it == impl_->tags.end()) return;
    Impl::Tagged& t = it->second;
    auto pos = std::lower_bound(t.seqs.begin(), t.seqs.end(), o->created_seq_);
    const auto i = pos - t.seqs.begin();
    if (pos != t.seqs.end() && *pos == o->created_seq_) {
        t.objects[size_t(i)] = o;  // back into the hole it left since the last collect
        return;
    }
    // Both lists take the new entry at the same index: adding 5 to 2, 7 gives 2, 5, 7.
    // unlist_tag() searches by these numbers, so the order must hold.
    t.seqs.insert(pos, o->created_seq_);
    t.objects.insert(t.objects.begin() + i, o);
}

void World::unlist_tag(Object* o) {
    auto it = impl_->tags.find(o->tag_);
    if (it == impl_->tags.end()) return;
    Impl::Tagged& t = it->second;
    auto pos = std::lower_bound(t.seqs.begin(), t.seqs.end(), o->created_seq_);
    if (pos == t.seqs.end() || *pos != o->created_seq_) return;
    t.objects[size_t(pos - t.seqs.begin())] = nullptr;
    t.holes = true;
}

// Gives the internal list, not a copy. It can hold null slots until the next collect(), as well as
// hidden and inactive objects, so callers have to filter it as the searches below do.
const std::vector<Object*>& World::tagged(std::string_view tag) const {
    auto it = impl_->tags.find(tag);
    return it == impl_->tags.end() ? impl_->empty_tagged : it->second.objects;
}

void World::set_layer_names(const std::vector<std::string>& names) {
    // Layers beyond the given names become unnamed, and names beyond the last layer are ignored.
    for (size_t i = 0; i < impl_->layers.size(); ++i) impl_->layers[i] = i < names.size() ? names[i] : std::string();
}

int World::layer_of(std::string_view name) const {
    // An empty name would otherwise match the first unnamed layer.
    if (name.empty()) return -1;
    for (size_t i = 0; i < impl_->layers.size(); ++i)
        if (impl_->layers[i] == name) return int(i);
    return -1;
}

const std::string& World::layer_name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? impl_->layers[size_t(layer)] : none;
}

uint32_t World::layer_mask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = layer_of(n);
        // Unknown names add no bit. Names on layers 3 and 5 give 8 | 32 = 40.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---- searches

namespace {
// Accepts null, so callers can pass list holes and failed find_child() results straight in.
bool visible(const Object* o, bool include_inactive) {
    return o && !o->hidden() && (include_inactive || o->active_in_hierarchy());
}
}  // namespace

Object* World::find(std::string_view name_or_path, bool include_inactive) const {
    if (name_or_path.empty()) return nullptr;
    size_t slash = name_or_path.find('/');
    if (slash == std::string_view::npos) {
        // The list is in creation order, so among equal names the oldest visible object is
        // returned.
        for (Object* o : impl_->objects)
            if (o && o->name_ == name_or_path && visible(o, include_inactive)) return o;
        return nullptr;
    }
    // "a/b": b under an object named a; "/a/b": a must be a root.
    bool rooted = slash == 0;
    std::string_view path = rooted ? name_or_path.substr(1) : name_or_path;
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* o : impl_->objects) {
        if (!o || o->name_ != first || (rooted && o->parent_)) continue;
        // "/a" leaves no rest, so the root itself is the hit. If the rest is missing under one
        // object named like the first part, or the hit is not visible, the loop goes on to the
        // next object of that name.
        Object* hit = rest.empty() ? o : o->find_child(rest);
        if (visible(hit, include_inactive)) return hit;
    }
    return nullptr;
}

Object* World::find_with_tag(std::string_view tag) const {
    for (Object* o : tagged(tag))
        if (visible(o, false)) return o;
    return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : tagged(tag))
        if (visible(o, false)) out.push_back(o);
    return out;
}

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    for (Object* o : impl_->roots)
        if (!o->hidden_ && !o->freed_) out.push_back(o);
    return out;
}

// Ordered by the age of the object, then by the order in which components were attached to it.
std::vector<Component*> World::components_in_order(bool include_inactive) const {
    std::vector<Component*> out;
    for (Object* o : impl_->objects)
        if (visible(o, include_inactive))
            for (Component* c : o->components_) out.push_back(c);
    return out;
}

// Includes components of derived types, since attach() lists each one under its bases. As with
// tagged(), slots may be null until the next collect().
const std::vector<Component*>& World::live_of(const TypeInfo& type) const {
    auto it = impl_->live.find(&type);
    return it == impl_->live.end() ? impl_->empty_live : it->second.comps;
}

// ---- messages

void World::send_message(Object* object, std::string_view method, const Value& arg) {
    if (!object || object->freed_ || !object->active_) return;
    Impl& w = *impl_;
    DispatchScope scope(*this);
    std::vector<Component*>& comps = w.borrow_comps();
    // Copied, because a called method may add or free components on this object.
    comps.assign(object->components_.begin(), object->components_.end());
    for (Component* c : comps) {
        // Activity is checked before each call, so a method that deactivates the object cuts off
        // the rest. Enabled state is not checked: disabled behaviours receive messages too.
        if (c->freed_ || !c->object_->active_) continue;
        const MethodInfo* m = c->type_->find_method(method);
        if (!m) continue;
        guarded(c, m->name.c_str(), [&] { m->invoke(static_cast<Component*>(c), arg); });
    }
    w.give_back_comps();
}

void World::broadcast_message(Object* object, std::string_view method, const Value& arg) {
    if (!object || object->freed_ || !object->active_) return;
    Impl& w = *impl_;
    DispatchScope scope(*this);
    std::vector<Object*>& objs = w.borrow_objects();
    collect_subtree(object, objs);
    // The subtree was listed before the first call, so objects freed or deactivated by an earlier
    // receiver have to be filtered out here.
    for (Object* o : objs)
        if (!o->freed_ && o->active_) send_message(o, method, arg);
    w.give_back_objects();
}

// ---- per-frame phases

void World::run_starts() {
    Impl& w = *impl_;
    DispatchScope scope(*this);
    do {
        w.start_added = false;
        // Taking the list aside lets hooks queue new behaviours while this batch runs. The sort
        // puts starts in creation order, whatever order the behaviours were woken in.
        w.starting.swap(w.start_list);
        w.start_list.clear();
        std::sort(w.starting.begin(), w.starting.end(),
                  [](const Behaviour* a, const Behaviour* b) { return a->seq_ < b->seq_; });
        for (size_t i = 0; i < w.starting.size(); ++i) {
            Behaviour* b = w.starting[i];
            if (b->freed_ || !b->awaiting_start_) continue;
            if (!b->enabled_ || !b->object_->active_) {
                // This leaves start_added untouched; setting it would make the outer loop spin for
                // as long as the behaviour stays disabled.
                w.start_list.push_back(b);  // waits until it is enabled on an active object
                continue;
            }
            b->awaiting_start_ = false;
            b->started_ = true;
            // Set before on_start, so that if the hook disables the behaviour, sleep() clears it
            // and nothing turns it back on afterwards.
            b->ticking_ = true;
            if (b->type_->hooks & kHookStart) guarded(b, "on_start", [&] { b->on_start(); });
        }
        w.starting.clear();
    } while (w.start_added);
}

namespace {
template <class F>
void dispatch(HookList& list, const char* method, F&& call) {
    list.merge();
    ++list.iterating;
    // The raw pointer and the count hold for the whole loop: with iterating raised, merge() and
    // compact() refuse to touch the array, and remove() only empties slots in place.
    Behaviour* const* ptrs = list.ptrs.data();
    const size_t n = list.ptrs.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = ptrs[i];
        if (b && b->ticking()) {
            // The try sits inside the loop, so a behaviour that throws is reported and the ones
            // after it still run.
            try {
                call(b);
            } catch (...) {
                report_exception(&b->type(), method, &b->object(), std::current_exception());
            }
        }
    }
    --list.iterating;
    // In a nested dispatch of the same list iterating is still above zero here, so the holes wait
    // for the outermost run.
    list.compact();
}
}  // namespace

void World::run_fixed_updates() {
    // Opened before the dispatch, so a behaviour destroyed during the run is deleted after the
    // whole list has been walked.
    DispatchScope scope(*this);
    dispatch(impl_->fixed, "on_fixed_update", [](Behaviour* b) { b->on_fixed_update(); });
}

void World::run_updates() {
    DispatchScope scope(*this);
    dispatch(impl_->update, "on_update", [](Behaviour* b) { b->on_update(); });
}

void World::run_late_updates() {
    DispatchScope scope(*this);
    dispatch(impl_->late, "on_late_update", [](Behaviour* b) { b->on_late_update(); });
}

namespace {
// Application hooks reach created, enabled behaviours of active objects, started or not.
template <class F>
void dispatch_app(HookList& list, const char* method, F&& call) {
    list.merge();
    ++list.iterating;
    const size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.entries[i].b;
        // Reads the state directly instead of ticking(), which is false until a behaviour has
        // started.
        if (b && b->created() && b->is_active_and_enabled()) {
            try {
                call(b);
            } catch (...) {
                report_exception(&b->type(), method, &b->object(), std::current_exception());
            }
        }
    }
    --list.iterating;
    list.compact();
}
}  // namespace

void World::send_pause(bool paused) {
    DispatchScope scope(*this);
    dispatch_app(impl_->pause, "on_pause", [paused](Behaviour* b) { b->on_pause(paused); });
}

void World::send_focus(bool focused) {
    DispatchScope scope(*this);
    dispatch_app(impl_->focus, "on_focus", [focused](Behaviour* b) { b->on_focus(focused); });
}

// Runs the hooks only; objects stay alive, and destroying them is a separate step.
void World::send_quit() {
    DispatchScope scope(*this);
    dispatch_app(impl_->quit, "on_quit", [](Behaviour* b) { b->on_quit(); });
}

}  // namespace eng
