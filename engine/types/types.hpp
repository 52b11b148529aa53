#pragma once
// Type descriptions: every game type tells the engine its fields, properties and methods once,
// in `static void describe(TypeBuilder<T>&)`, and registers with register_type<T>("ns.Name").
// That one description drives content loading, instantiate, properties, calls by name and the
// schema dump.
//
// Registration is explicit (called in a fixed order at start-up, never from static
// initialisers) and idempotent: registering a type again returns the first description.
//
// Pointers passed as `void* self` through TypeInfo, FieldInfo, MethodInfo and PropertyInfo are
// the instance seen as its root class: a Component* for components, an Asset* for assets and
// the record itself for records. TypeInfo::create returns the same kind of pointer.
//
// A behaviour joins a hook's list when it overrides that hook; register_type finds out by
// comparing &T::on_update (and the others) with Behaviour's, so overrides must be public.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/value.hpp"
#include "engine/types/type_info.hpp"
#include "engine/world/world.hpp"

namespace eng {

template <class T>
class TypeBuilder;
struct AnimationCurve;  // engine/core/maths.hpp

// ---------------------------------------------------------------------------------------------
// What kind of value a field holds; the JSON form of each is in engine/content/content.hpp.
enum class FieldKind {
    Bool,
    Int,  // int32
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Curve,
    Vector,     // std::vector<element>
    Record,     // a plain described struct
    Asset,      // AssetRef<T>
    Object,     // Ref<Object>
    Component,  // Ref<T>, T a component type
    Template,   // TemplateRef
};

const char* field_kind_name(FieldKind kind);

// Operations on one value of a field's C++ type, erased so loaders and copiers need no templates.
struct ValueType {
    FieldKind kind = FieldKind::Bool;
    // Enum, record, asset or component type; resolved lazily so describe() order doesn't matter.
    // Null for Ref<Component> (any component) and for kinds without a target.
    const TypeInfo* (*target)() = nullptr;
    const ValueType* element = nullptr;  // vectors
    bool has_refs = false;               // holds Ref<...> somewhere (copies need remapping)

    void (*assign)(void* dst, const void* src) = nullptr;

    // Vectors.
    size_t (*size)(const void* vec) = nullptr;
    void (*resize)(void* vec, size_t n) = nullptr;
    void* (*at)(void* vec, size_t i) = nullptr;

    // Enums.
    int64_t (*get_int)(const void* p) = nullptr;
    void (*set_int)(void* p, int64_t v) = nullptr;

    // Asset references: set fails (and clears) on an asset of another kind.
    Asset* (*get_asset)(const void* p) = nullptr;
    bool (*set_asset)(void* p, Asset* a) = nullptr;

    // Object and component references, as raw {slot, generation}.
    void (*get_ref)(const void* p, uint32_t& slot, uint32_t& gen) = nullptr;
    void (*set_ref)(void* p, uint32_t slot, uint32_t gen) = nullptr;
    // Checks the live target a Ref would hold (component kind only; null target = any).
    bool (*accepts)(const Component* c) = nullptr;
};

// A described data member of T.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    const TypeInfo* owner = nullptr;
    std::function<void*(void* self)> locate;

    void* at(void* self) const { return locate(self); }
    const void* at(const void* self) const { return locate(const_cast<void*>(self)); }
};

// Rewrites inner references of a copy: given the raw handle a source field held, replaces it
// with the handle of the copy's counterpart, or leaves it alone for references out of the copy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual void map(uint32_t& slot, uint32_t& gen) const = 0;
};

// Applies `remap` to every Ref held in described fields (bases included) of `self`.
void remap_refs(const TypeInfo& type, void* self, const RefRemap& remap);
void remap_value(const ValueType& vt, void* p, const RefRemap& remap);

// Value bridges for fields (used by TypeInfo::get_value / set_value).
Value value_of(const ValueType& vt, const void* p);
bool assign_value(const ValueType& vt, void* p, const Value& v);

// ---------------------------------------------------------------------------------------------
namespace detail {

template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};

template <class T>
T* self_cast(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(p));
    else if constexpr (std::is_base_of_v<Asset, T>)
        return static_cast<T*>(static_cast<Asset*>(p));
    else
        return static_cast<T*>(p);
}

template <class T>
void* root_cast(T* p) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<Component*>(p);
    else if constexpr (std::is_base_of_v<Asset, T>)
        return static_cast<Asset*>(p);
    else
        return p;
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using target = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using target = T;
};

template <class T>
concept Described = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

template <class T>
const TypeInfo* slot_of() {
    return TypeSlot<T>::info;
}
inline const TypeInfo* no_target() { return nullptr; }

template <class X>
void assign_as(void* d, const void* s) {
    *static_cast<X*>(d) = *static_cast<const X*>(s);
}

// Converting C++ values to and from Value, for properties and method results.
template <class X>
Value to_value(const X& x) {
    if constexpr (std::is_same_v<X, Value>)
        return x;
    else if constexpr (std::is_same_v<X, bool>)
        return Value(x);
    else if constexpr (std::is_enum_v<X>)
        return Value(int64_t(x));
    else if constexpr (std::is_integral_v<X>)
        return Value(int64_t(x));
    else if constexpr (std::is_floating_point_v<X>)
        return Value(double(x));
    else if constexpr (IsAssetRef<X>::value)
        return Value(AssetHandle{x.asset()});
    else if constexpr (IsRef<X>::value) {
        if constexpr (std::is_same_v<typename IsRef<X>::target, Object>)
            return Value(x);
        else
            return Value(Ref<Component>::from_raw(x.slot(), x.gen()));
    } else
        return Value(x);
}

template <class X>
bool from_value(const Value& v, X& out) {
    if constexpr (std::is_same_v<X, Value>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<X, bool>) {
        if (!v.is<bool>()) return false;
        out = *v.get_if<bool>();
        return true;
    } else if constexpr (std::is_enum_v<X>) {
        if (!v.is<int64_t>() && !v.is<double>()) return false;
        out = static_cast<X>(v.as_int());
        return true;
    } else if constexpr (std::is_integral_v<X>) {
        if (!v.is<int64_t>() && !v.is<double>()) return false;
        out = static_cast<X>(v.as_int());
        return true;
    } else if constexpr (std::is_floating_point_v<X>) {
        if (!v.is<int64_t>() && !v.is<double>()) return false;
        out = static_cast<X>(v.as_float());
        return true;
    } else if constexpr (std::is_same_v<X, std::string>) {
        if (!v.is<std::string>()) return false;
        out = *v.get_if<std::string>();
        return true;
    } else if constexpr (IsAssetRef<X>::value) {
        if (v.is_none()) {
            out = X();
            return true;
        }
        if (!v.is<AssetHandle>()) return false;
        out = X::from(v.get_if<AssetHandle>()->ptr);
        return !v.get_if<AssetHandle>()->ptr || out;
    } else if constexpr (IsRef<X>::value) {
        using Target = typename IsRef<X>::target;
        if (v.is_none()) {
            out = X();
            return true;
        }
        if constexpr (std::is_same_v<Target, Object>) {
            if (!v.is<Ref<Object>>()) return false;
            out = *v.get_if<Ref<Object>>();
            return true;
        } else {
            if (!v.is<Ref<Component>>()) return false;
            Ref<Component> c = *v.get_if<Ref<Component>>();
            out = c.template cast<Target>();
            return !c.get() || out.slot() != 0;
        }
    } else {
        const X* p = v.get_if<X>();
        if (!p) return false;
        out = *p;
        return true;
    }
}

// The argument type of a setter: a member function of T, a lambda or a function on (T&, X).
template <class F>
struct SetterTraits : SetterTraits<decltype(&F::operator())> {};
template <class R, class C, class A>
struct SetterTraits<R (C::*)(A)> {
    using arg = std::decay_t<A>;
};
template <class R, class L, class S, class A>
struct SetterTraits<R (L::*)(S, A) const> {
    using arg = std::decay_t<A>;
};
template <class R, class L, class S, class A>
struct SetterTraits<R (L::*)(S, A)> {
    using arg = std::decay_t<A>;
};
template <class R, class S, class A>
struct SetterTraits<R (*)(S, A)> {
    using arg = std::decay_t<A>;
};

}  // namespace detail

template <class T>
const TypeInfo* type_of() {
    return detail::TypeSlot<T>::info;
}

template <class X>
const ValueType& value_type_of();

namespace detail {

template <class X>
ValueType make_value_type() {
    ValueType vt;
    vt.assign = &assign_as<X>;
    if constexpr (std::is_same_v<X, bool>) {
        vt.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<X, int32_t>) {
        vt.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<X, int64_t>) {
        vt.kind = FieldKind::Int64;
    } else if constexpr (std::is_same_v<X, float>) {
        vt.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<X, double>) {
        vt.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<X, std::string>) {
        vt.kind = FieldKind::String;
    } else if constexpr (std::is_enum_v<X>) {
        vt.kind = FieldKind::Enum;
        vt.target = &slot_of<X>;
        vt.get_int = [](const void* p) { return int64_t(*static_cast<const X*>(p)); };
        vt.set_int = [](void* p, int64_t v) { *static_cast<X*>(p) = static_cast<X>(v); };
    } else if constexpr (std::is_same_v<X, Vec2>) {
        vt.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<X, Vec3>) {
        vt.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<X, Vec4>) {
        vt.kind = FieldKind::Vec4;
    } else if constexpr (std::is_same_v<X, Quat>) {
        vt.kind = FieldKind::Quat;
    } else if constexpr (std::is_same_v<X, Color>) {
        vt.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<X, AnimationCurve>) {
        vt.kind = FieldKind::Curve;
    } else if constexpr (IsVector<X>::value) {
        using E = typename IsVector<X>::element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> fields are not supported; use std::vector<int>");
        vt.kind = FieldKind::Vector;
        vt.element = &value_type_of<E>();
        vt.has_refs = vt.element->has_refs;
        vt.size = [](const void* p) { return static_cast<const X*>(p)->size(); };
        vt.resize = [](void* p, size_t n) { static_cast<X*>(p)->resize(n); };
        vt.at = [](void* p, size_t i) -> void* { return &(*static_cast<X*>(p))[i]; };
    } else if constexpr (IsAssetRef<X>::value) {
        using A = typename IsAssetRef<X>::target;
        vt.kind = FieldKind::Asset;
        vt.target = &slot_of<A>;
        vt.get_asset = [](const void* p) { return static_cast<const X*>(p)->asset(); };
        vt.set_asset = [](void* p, Asset* a) {
            X& r = *static_cast<X*>(p);
            r = X::from(a);
            return a == nullptr || bool(r);
        };
    } else if constexpr (IsRef<X>::value) {
        using C = typename IsRef<X>::target;
        vt.has_refs = true;
        vt.get_ref = [](const void* p, uint32_t& s, uint32_t& g) {
            s = static_cast<const X*>(p)->slot();
            g = static_cast<const X*>(p)->gen();
        };
        vt.set_ref = [](void* p, uint32_t s, uint32_t g) { *static_cast<X*>(p) = X::from_raw(s, g); };
        if constexpr (std::is_same_v<C, Object>) {
            vt.kind = FieldKind::Object;
        } else {
            static_assert(std::is_base_of_v<Component, C>, "Ref<T> fields need Object or a component type");
            vt.kind = FieldKind::Component;
            if constexpr (!std::is_same_v<C, Component>) vt.target = &slot_of<C>;
            vt.accepts = [](const Component* c) { return c == nullptr || dynamic_cast<const C*>(c) != nullptr; };
        }
    } else if constexpr (std::is_same_v<X, TemplateRef>) {
        vt.kind = FieldKind::Template;
    } else if constexpr (Described<X>) {
        vt.kind = FieldKind::Record;
        vt.target = &slot_of<X>;
        // Whether a record holds refs is known only once it is registered; remapping checks then.
        vt.has_refs = true;
    } else {
        static_assert(sizeof(X) == 0, "this C++ type cannot be a described field");
    }
    return vt;
}

}  // namespace detail

template <class X>
const ValueType& value_type_of() {
    static const ValueType vt = detail::make_value_type<X>();
    return vt;
}

// ---------------------------------------------------------------------------------------------
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeInfo& info() { return info_; }

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        auto f = std::make_shared<FieldInfo>();
        f->name = std::move(name);
        f->type = &value_type_of<M>();
        f->owner = &info_;
        f->locate = [member](void* self) -> void* { return &(detail::self_cast<T>(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // get: a const member function or a callable on const T&; set: a member function or a
    // callable on (T&, X). Values cross as Value, converted leniently (see Value's readers).
    template <class Get>
    TypeBuilder& property(std::string name, Get get) {
        PropertyInfo p;
        p.name = std::move(name);
        p.get = make_getter(get);
        info_.properties.push_back(std::move(p));
        return *this;
    }
    template <class Get, class Set>
    TypeBuilder& property(std::string name, Get get, Set set) {
        PropertyInfo p;
        p.name = std::move(name);
        p.get = make_getter(get);
        p.set = make_setter(set);
        info_.properties.push_back(std::move(p));
        return *this;
    }

    // fn: a member function or callable taking T& and optionally one Value; returns void or
    // anything a Value holds.
    template <class Fn>
    TypeBuilder& method(std::string name, Fn fn) {
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (std::is_invocable_v<Fn, T&>) {
            m.arity = 0;
            m.invoke = [fn](void* self, const Value&) -> Value {
                T& t = *detail::self_cast<T>(self);
                if constexpr (std::is_void_v<std::invoke_result_t<Fn, T&>>) {
                    std::invoke(fn, t);
                    return {};
                } else {
                    return detail::to_value(std::invoke(fn, t));
                }
            };
        } else if constexpr (std::is_invocable_v<Fn, T&, const Value&>) {
            m.arity = 1;
            m.invoke = [fn](void* self, const Value& arg) -> Value {
                T& t = *detail::self_cast<T>(self);
                if constexpr (std::is_void_v<std::invoke_result_t<Fn, T&, const Value&>>) {
                    std::invoke(fn, t, arg);
                    return {};
                } else {
                    return detail::to_value(std::invoke(fn, t, arg));
                }
            };
        } else {
            static_assert(sizeof(Fn) == 0, "a method takes no argument or one Value");
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "base<B>() needs a base class of T");
        const TypeInfo* b = type_of<B>();
        if (!b) throw std::logic_error("type " + info_.qualified + ": base registered after it");
        info_.base = b;
        return *this;
    }

    // A check of a loaded instance: fn(const T&) -> std::vector<CheckProblem>.
    template <class F>
    TypeBuilder& check(F fn) {
        info_.check = [fn](const void* self) { return fn(*detail::self_cast<T>(const_cast<void*>(self))); };
        return *this;
    }

    // See TypeInfo::shorthand: the field a bare value in content fills.
    TypeBuilder& shorthand(std::string field) {
        info_.shorthand = std::move(field);
        return *this;
    }

    // See TypeInfo::from_scalar: fn(T&, const Value&) -> bool.
    template <class F>
    TypeBuilder& scalar(F fn) {
        info_.from_scalar = [fn](void* self, const Value& v) { return fn(*detail::self_cast<T>(self), v); };
        return *this;
    }

    // See TypeInfo::key_field: a list of these may be written {"<key>": value, ...}.
    TypeBuilder& keyed(std::string key_field, std::string value_field = {}) {
        info_.key_field = std::move(key_field);
        info_.value_field = std::move(value_field);
        return *this;
    }

    // See TypeInfo::after_read: fn(T&, const std::vector<std::string>& keys).
    template <class F>
    TypeBuilder& after_read(F fn) {
        info_.after_read = [fn](void* self, const std::vector<std::string>& keys) {
            fn(*detail::self_cast<T>(self), keys);
        };
        return *this;
    }

    TypeBuilder& priority(int n) {
        info_.priority = n;
        priority_set_ = true;
        return *this;
    }
    bool priority_set() const { return priority_set_; }

private:
    template <class Get>
    static std::function<Value(const void*)> make_getter(Get get) {
        return [get](const void* self) -> Value {
            const T& t = *detail::self_cast<T>(const_cast<void*>(self));
            return detail::to_value(std::invoke(get, t));
        };
    }

    template <class Set>
    static std::function<void(void*, const Value&)> make_setter(Set set) {
        using Arg = typename detail::SetterTraits<Set>::arg;
        return [set](void* self, const Value& v) {
            Arg a{};
            if (detail::from_value(v, a)) std::invoke(set, *detail::self_cast<T>(self), std::move(a));
        };
    }

    TypeInfo& info_;
    bool priority_set_ = false;
};

// ---------------------------------------------------------------------------------------------
// Registry.

namespace detail {
TypeInfo* add_type(std::string_view qualified, TypeKind kind);  // throws on a name clash
void finish_type(TypeInfo& info);
}  // namespace detail

// Exact qualified name first, else the first type in registration order whose short or
// qualified name matches.
const TypeInfo* find_type(std::string_view name);
const std::vector<const TypeInfo*>& all_types();

// Every registered type in registration order, as pretty JSON: names, kind, base, priority,
// hooks, fields (kind, target type, default), methods, properties, enum values.
std::string schema_json();

template <class T>
const TypeInfo* register_type(std::string_view qualified) {
    if (const TypeInfo* existing = detail::TypeSlot<T>::info) return existing;
    TypeKind kind = std::is_base_of_v<Component, T> ? TypeKind::Component
                    : std::is_base_of_v<Asset, T>   ? TypeKind::Asset
                                                    : TypeKind::Record;
    TypeInfo* info = detail::add_type(qualified, kind);
    info->size = sizeof(T);
    if constexpr (std::is_default_constructible_v<T>) {
        info->create = []() -> void* { return detail::root_cast<T>(new T()); };
    }
    info->destroy = [](void* p) { delete detail::self_cast<T>(p); };

    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint32_t h = 0;
        using B = Behaviour;
        if constexpr (!std::is_same_v<decltype(&T::on_create), void (B::*)()>) h |= kHookCreate;
        if constexpr (!std::is_same_v<decltype(&T::on_enable), void (B::*)()>) h |= kHookEnable;
        if constexpr (!std::is_same_v<decltype(&T::on_start), void (B::*)()>) h |= kHookStart;
        if constexpr (!std::is_same_v<decltype(&T::on_update), void (B::*)()>) h |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::on_late_update), void (B::*)()>) h |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::on_fixed_update), void (B::*)()>) h |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::on_disable), void (B::*)()>) h |= kHookDisable;
        if constexpr (!std::is_same_v<decltype(&T::on_destroy), void (B::*)()>) h |= kHookDestroy;
        if constexpr (!std::is_same_v<decltype(&T::on_pause), void (B::*)(bool)>) h |= kHookPause;
        if constexpr (!std::is_same_v<decltype(&T::on_focus), void (B::*)(bool)>) h |= kHookFocus;
        if constexpr (!std::is_same_v<decltype(&T::on_quit), void (B::*)()>) h |= kHookQuit;
        info->hooks = h;
    }

    TypeBuilder<T> builder(*info);
    if constexpr (detail::Described<T>) T::describe(builder);
    if (!builder.priority_set() && info->base) info->priority = info->base->priority;
    detail::TypeSlot<T>::info = info;
    detail::finish_type(*info);
    return info;
}

// With `flags`, the enum is a bit mask and content may combine its values.
template <class E>
const TypeInfo* register_enum(std::string_view qualified, std::initializer_list<std::pair<const char*, int64_t>> values,
                              bool flags = false) {
    static_assert(std::is_enum_v<E>, "register_enum needs an enum type");
    if (const TypeInfo* existing = detail::TypeSlot<E>::info) return existing;
    TypeInfo* info = detail::add_type(qualified, TypeKind::Enum);
    info->size = sizeof(E);
    info->enum_flags = flags;
    for (const auto& [name, v] : values) info->enum_values.emplace_back(name, v);
    detail::TypeSlot<E>::info = info;
    detail::finish_type(*info);
    return info;
}

// The engine's own types (none of them game-specific); call before the game's registrations.
void register_engine_types();

}  // namespace eng
