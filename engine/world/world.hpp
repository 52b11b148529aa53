#pragma once
// Objects, components and the frame. This header is the contract between the runtime
// (engine/world, engine/sched) and the data side (engine/types, engine/content): members
// may be added, but none renamed or removed without updating both.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/value.hpp"
#include "engine/sched/routine.hpp"
#include "engine/types/type_info.hpp"

namespace eng {

class World;
class Engine;
class Behaviour;
class Collider;
class Object;
class Scheduler;

template <class T>
const TypeInfo* type_of();  // engine/types/types.hpp; null when T was never registered

// ---------------------------------------------------------------------------------------------
class Component : public Handled {
public:
    ~Component() override = default;

    Object& object() const { return *object_; }
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    bool created() const { return created_; }

    Ref<Component> ref() const { return Ref<Component>(this); }
    bool is_behaviour() const { return behaviour_; }

    template <class T>
    T* get() const;

    // Destroy requested (the component stays alive until the end of the frame).
    bool destroying() const { return destroying_; }

    // Described properties (then fields) and methods, by name. A missing name gives none.
    Value get_property(std::string_view name) const;
    bool set_property(std::string_view name, const Value& value);
    bool has_method(std::string_view name) const;
    // Calls a described method; an unknown name logs an error and gives none.
    Value call(std::string_view method, const Value& arg = {});

private:
    friend class World;
    friend class Object;
    friend class Behaviour;
    friend class Scheduler;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;     // creation hook has run
    bool destroying_ = false;  // destroy requested
    bool freed_ = false;       // gone: out of every list, memory kept until the world's next safe point
    bool raw_ = false;         // added by a loader, hooks wait for World::awaken
    bool behaviour_ = false;   // is a Behaviour
    uint64_t seq_ = 0;         // creation order
};

// ---------------------------------------------------------------------------------------------
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;

    // Lifecycle and per-frame hooks; a type joins a hook's list only if it overrides it.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_fixed_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_pause(bool /*paused*/) {}
    virtual void on_focus(bool /*focused*/) {}
    virtual void on_quit() {}
    // Trigger contacts (engine/physics), sent to every behaviour of both objects, enabled or
    // not: `other` is the collider on the other object of the pair.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}

    bool started() const { return started_; }
    // Per-frame hooks reach it: started, enabled, on an active object.
    bool ticking() const { return ticking_; }

    // Conveniences over engine/sched/routine.hpp.
    RoutineHandle start_routine(Routine routine) { return eng::start_routine(*this, std::move(routine)); }
    void stop_routine(RoutineHandle h) { eng::stop_routine(h); }
    void stop_all_routines() { eng::stop_all_routines(*this); }
    bool invoke(std::string_view method, float delay) { return call_later(*this, method, delay); }
    bool invoke_repeating(std::string_view method, float first, float interval) {
        return call_repeating(*this, method, first, interval);
    }
    void cancel_invoke(std::string_view method) { cancel_calls(*this, method); }
    void cancel_invoke() { cancel_calls(*this); }
    bool is_invoking(std::string_view method) const { return is_pending(*this, method); }
    bool is_invoking() const { return is_pending(*this); }

private:
    friend class World;
    friend class Scheduler;
    bool enabled_ = true;
    bool started_ = false;
    bool enable_hook_ran_ = false;  // in the enabled state: the disabled hook runs only after an enabled hook
    bool ticking_ = false;          // started, enabled, object active: per-frame hooks reach it
    bool awaiting_start_ = false;   // in the world's start list
    uint32_t routines_ = 0;         // head of the scheduler's list of this behaviour's routines
    uint32_t timers_ = 0;           // head of the scheduler's list of this behaviour's timers
};

// ---------------------------------------------------------------------------------------------
class Object : public Handled {
public:
    ~Object() override;

    World& world() const { return *world_; }
    Ref<Object> ref() const { return Ref<Object>(this); }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);  // moves the object between the world's tag lists
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_; }
    void set_active(bool on);

    // Scene membership: the handle of the scene the root belongs to (0 = none, for hidden objects).
    int scene() const;
    bool persistent() const;
    bool hidden() const;  // hidden objects (and their children) belong to no scene
    bool destroying() const { return destroying_; }
    std::string path() const;  // "Root/Child/Leaf"
    uint64_t creation_order() const { return created_seq_; }

    // Transform. Local values are relative to the parent; world values are derived.
    Vec3 local_position() const { return local_pos_; }
    Quat local_rotation() const { return local_rot_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) { local_pos_ = p; }
    void set_local_rotation(Quat q) { local_rot_ = q; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }
    Vec3 local_euler() const;
    void set_local_euler(Vec3 degrees);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    Vec3 euler() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    void set_euler(Vec3 degrees);
    Vec3 forward() const;  // world +z of this object
    Vec3 right() const;
    Vec3 up() const;
    Vec3 transform_point(Vec3 local) const;  // local to world
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const;  // rotation only
    Mat4 local_to_world() const;
    void translate(Vec3 delta) { set_position(position() + delta); }  // in world space

    Object* parent() const { return parent_; }
    void set_parent(Object* parent, bool keep_world = true);
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Object* find_child(std::string_view path) const;  // "a/b" below this object
    Object* root();
    const Object* root() const;
    bool is_child_of(const Object* ancestor) const;  // true for the object itself too
    size_t sibling_index() const;
    void set_sibling_index(size_t index);

    // Components, in the order they were added.
    const std::vector<Component*>& components() const { return components_; }
    Component* add_component(const TypeInfo& type);        // runs creation and enabled hooks now
    Component* get_component(const TypeInfo& type) const;  // first component of that type or a subtype
    Component* get_component(std::string_view type_name) const;
    Component* add_component(std::string_view type_name);  // by registered name; none when unknown

    template <class T>
    T* add();
    template <class T>
    T* get() const;
    // get<T>() when there is one (a subtype counts), else add<T>().
    template <class T>
    T* get_or_add();
    template <class T>
    T* get_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_in_parent() const;
    template <class I>
    I* get_interface() const;
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const;

    // Components without hooks, for loaders: filled first, woken by World::awaken.
    Component* add_component_raw(const TypeInfo& type, bool enabled);

private:
    friend class World;
    World* world_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_ = true;  // active in hierarchy, kept up to date by set_active and set_parent
    bool hidden_ = false;
    bool destroying_ = false;
    bool persistent_ = false;  // roots only
    bool freed_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<Component*> components_;
    Vec3 local_pos_{};
    Quat local_rot_{};
    Vec3 local_scale_{1, 1, 1};
    int scene_ = 0;             // roots only
    uint64_t created_seq_ = 0;  // creation order for searches
};

// ---------------------------------------------------------------------------------------------
// Builds scenes by name; the content database implements it.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool has_scene(std::string_view name) const = 0;
    // Creates the scene's roots in `world` with add_component_raw (no hooks run); the world
    // then wakes them in tree order.
    virtual std::vector<Object*> build_scene(World& world, std::string_view name) = 0;
};

// ---------------------------------------------------------------------------------------------
enum class LoadMode { Single, Additive };

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }
    Scheduler& scheduler() const;

    // Objects made here join the active scene (or none, when hidden).
    Object* create_object(std::string name, Object* parent = nullptr);
    Object* create_hidden_object(std::string name);

    // Runs creation, then enabled hooks, in tree order, for components not yet created on
    // objects active in hierarchy under root.
    void awaken(Object* root);

    // Destruction: deferred to the end of the frame, after a scaled delay, or at once.
    void destroy(Object* object, float delay = 0);
    void destroy(Component* component, float delay = 0);
    void destroy_now(Object* object);
    void destroy_now(Component* component);

    void mark_persistent(Object* object);  // applies to its root

    // Searches: active objects only unless include_inactive; never hidden ones; oldest first.
    Object* find(std::string_view name_or_path, bool include_inactive = false) const;
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    // Every object carrying a declared tag, inactive and hidden ones too, oldest first: kept as
    // tags change, so a pass over one tag visits nothing else. An entry is null where its object
    // went since the last collect. Empty for an undeclared tag and for "Untagged". The list must
    // not be walked while tags change.
    const std::vector<Object*>& tagged(std::string_view tag) const;
    std::vector<Object*> roots() const;  // every non-hidden root, oldest first
    template <class T>
    T* find_first(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const;
    template <class I>
    I* find_interface(bool include_inactive = false) const {
        for (Component* c : components_in_order(include_inactive))
            if (auto* p = dynamic_cast<I*>(c)) return p;
        return nullptr;
    }
    // Every component of non-hidden objects (active ones unless include_inactive), objects
    // oldest first, components in object order.
    std::vector<Component*> components_in_order(bool include_inactive = false) const;

    // Messages by method name (see TypeInfo::methods).
    void send_message(Object* object, std::string_view method, const Value& arg = {});
    void broadcast_message(Object* object, std::string_view method, const Value& arg = {});

    // Live components of one registered type (per-type lists, so searches scan nothing else).
    // Subtypes are included: a component joins the list of its type and of each base.
    const std::vector<Component*>& live_of(const TypeInfo& type) const;

    // Tags and layers, declared by the project. An undeclared tag finds nothing; "Untagged"
    // is no tag.
    void declare_tag(std::string tag);
    bool is_tag_declared(std::string_view tag) const;
    void set_layer_names(const std::vector<std::string>& names);  // up to 32, index = layer
    int layer_of(std::string_view name) const;                    // -1 when unknown
    const std::string& layer_name(int layer) const;
    uint32_t layer_mask(std::initializer_list<std::string_view> names) const;

    // Scenes. The active scene is the last single load; additive scenes hang under one root
    // named like the scene and go with it.
    const std::string& active_scene() const;
    int active_scene_handle() const;
    std::string scene_name(int handle) const;  // empty for none

    size_t object_count() const;  // live objects, hidden ones included

    // Engine side.
    void run_starts();
    void run_fixed_updates();
    void run_updates();
    void run_late_updates();
    void run_destruction();  // deferred and delayed destroys that are due
    void send_pause(bool paused);
    void send_focus(bool focused);
    void send_quit();
    void destroy_everything();  // every object, persistent and hidden ones too
    // A single load: every non-persistent, non-hidden root goes (as in the destroy phase).
    void unload_scene_objects();
    int begin_scene(std::string name, LoadMode mode);  // returns the new scene's handle
    void end_scene_build();
    // Frees what destroy_now took out of the world while user code was on the stack.
    void collect();

    struct Impl;

private:
    Component* attach(Object& o, const TypeInfo& type, bool enabled, bool raw);
    void wake(Component* c);   // creation and enabled hooks as due
    void sleep(Behaviour* b);  // disabled hook as due
    void refresh_active(Object* top);
    void release_component(Component* c);
    void release_object(Object* o);
    void list_tag(Object* o);    // into the list of its tag, when declared
    void unlist_tag(Object* o);  // out of it, leaving a hole
    void destroy_roots(bool everything);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    friend class Object;
    friend class Behaviour;
    friend class Engine;
    friend class DispatchScope;
};

// ---------------------------------------------------------------------------------------------
// Template members.

template <class T>
T* Component::get() const {
    return object_ ? object_->get<T>() : nullptr;
}

template <class T>
T* Object::add() {
    const TypeInfo* t = type_of<T>();
    if (!t) return nullptr;
    return dynamic_cast<T*>(add_component(*t));
}

template <class T>
T* Object::get() const {
    for (Component* c : components_)
        if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
}

template <class T>
T* Object::get_or_add() {
    if (T* p = get<T>()) return p;
    return add<T>();
}

template <class T>
T* Object::get_in_children(bool include_inactive) const {
    if (!include_inactive && !active_) return nullptr;
    if (T* p = get<T>()) return p;
    for (Object* c : children_)
        if (T* p = c->get_in_children<T>(include_inactive)) return p;
    return nullptr;
}

template <class T>
T* Object::get_in_parent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* p = o->get<T>()) return p;
    return nullptr;
}

template <class I>
I* Object::get_interface() const {
    return get<I>();
}

template <class T>
std::vector<T*> Object::get_all_in_children(bool include_inactive) const {
    std::vector<T*> out;
    struct Walk {
        static void run(const Object* o, bool inactive, std::vector<T*>& out) {
            if (!inactive && !o->active_) return;
            for (Component* c : o->components_)
                if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
            for (Object* ch : o->children_) run(ch, inactive, out);
        }
    };
    Walk::run(this, include_inactive, out);
    return out;
}

template <class T>
T* World::find_first(bool include_inactive) const {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return find_interface<T>(include_inactive);
    } else {
        const TypeInfo* t = type_of<T>();
        if (!t) return find_interface<T>(include_inactive);
        for (Component* c : live_of(*t)) {
            if (!c) continue;
            const Object& o = c->object();
            if (o.hidden() || (!include_inactive && !o.active_in_hierarchy())) continue;
            return static_cast<T*>(c);
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> World::find_all(bool include_inactive) const {
    std::vector<T*> out;
    const TypeInfo* t = type_of<T>();
    if (!t) {
        for (Component* c : components_in_order(include_inactive))
            if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
        return out;
    }
    for (Component* c : live_of(*t)) {
        if (!c) continue;
        const Object& o = c->object();
        if (o.hidden() || (!include_inactive && !o.active_in_hierarchy())) continue;
        out.push_back(static_cast<T*>(c));
    }
    return out;
}

}  // namespace eng
