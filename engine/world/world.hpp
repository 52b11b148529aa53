#pragma once
// Objects, components and the frame. This header is the contract between the runtime
// (engine/world, engine/sched) and the data side (engine/types, engine/content): members
// may be added, but none renamed or removed without updating both.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/value.hpp"
#include "engine/types/type_info.hpp"

namespace eng {

class World;
class Engine;
class Behaviour;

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

    template <class T>
    T* get() const;

private:
    friend class World;
    friend class Object;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool created_ = false;   // creation hook has run
    bool destroying_ = false;  // destroy requested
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

private:
    friend class World;
    bool enabled_ = true;
    bool started_ = false;
    bool enable_hook_ran_ = false;  // the disabled hook runs only after an enabled hook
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
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Scene membership: the handle of the scene the root belongs to (0 = none, for hidden objects).
    int scene() const;
    bool persistent() const;
    bool hidden() const { return hidden_; }
    std::string path() const;  // "Root/Child/Leaf"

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

    Object* parent() const { return parent_; }
    void set_parent(Object* parent, bool keep_world = true);
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Object* find_child(std::string_view path) const;  // "a/b" below this object
    Object* root();

    // Components, in the order they were added.
    const std::vector<Component*>& components() const { return components_; }
    Component* add_component(const TypeInfo& type);  // runs creation and enabled hooks now
    Component* get_component(const TypeInfo& type) const;  // first component of that type or a subtype
    Component* get_component(std::string_view type_name) const;

    template <class T>
    T* add();
    template <class T>
    T* get() const;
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
    bool hidden_ = false;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<Component*> components_;
    Vec3 local_pos_{};
    Quat local_rot_{};
    Vec3 local_scale_{1, 1, 1};
    int scene_ = 0;           // roots only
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
class World {
public:
    explicit World(Engine& engine);
    ~World();

    Engine& engine() const { return engine_; }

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
    std::vector<Object*> roots() const;  // every non-hidden root, oldest first
    template <class T>
    T* find_first(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const;
    template <class I>
    I* find_interface(bool include_inactive = false) const;

    // Messages by method name (see TypeInfo::methods).
    void send_message(Object* object, std::string_view method, const Value& arg = {});
    void broadcast_message(Object* object, std::string_view method, const Value& arg = {});

    // Live components of one registered type (per-type lists, so searches scan nothing else).
    const std::vector<Component*>& live_of(const TypeInfo& type) const;

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    friend class Object;
    friend class Behaviour;
    friend class Engine;
};

}  // namespace eng
