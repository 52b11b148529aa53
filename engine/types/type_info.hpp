#pragma once
// Run-time description of a game type. One description per type, built once from the
// type's static describe(TypeBuilder<T>&), serves loading, instantiate, properties,
// calls by name and the schema dump. Builders and the registry: engine/types/types.hpp.
//
// `self` in every callback is the instance seen as its root class: Component* for components,
// Asset* for assets, the record itself for records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace eng {

class Component;
class Asset;
struct FieldInfo;  // engine/types/types.hpp

// Which per-frame and lifecycle hooks a behaviour type overrides; only those join a hook's list.
enum HookBits : uint32_t {
    kHookCreate = 1u << 0,
    kHookEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookUpdate = 1u << 3,
    kHookLateUpdate = 1u << 4,
    kHookFixedUpdate = 1u << 5,
    kHookDisable = 1u << 6,
    kHookDestroy = 1u << 7,
    kHookPause = 1u << 8,
    kHookFocus = 1u << 9,
    kHookQuit = 1u << 10,
};

enum class TypeKind { Component, Asset, Record, Enum };

struct MethodInfo {
    std::string name;
    int arity = 0;  // 0 or 1 Value argument
    std::function<Value(void* self, const Value& arg)> invoke;
};

struct PropertyInfo {
    std::string name;
    std::function<Value(const void* self)> get;
    std::function<void(void* self, const Value&)> set;  // empty for read-only
};

// A problem a type's own check finds in a loaded instance, at a JSON pointer relative to its fields.
struct CheckProblem {
    std::string pointer;
    std::string message;
};

struct TypeInfo {
    std::string name;       // short name, e.g. "Label"
    std::string qualified;  // e.g. "ui.Label"; equals name when there is no namespace
    TypeKind kind = TypeKind::Component;
    const TypeInfo* base = nullptr;
    size_t index = 0;  // registration order
    uint32_t hooks = 0;
    int priority = 0;  // update order: lower first
    size_t size = 0;

    // Makes a default-constructed instance (Component* or Asset* or record as void*); empty for
    // abstract types.
    std::function<void*()> create;
    // Copies described state from one instance to another of this exact type.
    std::function<void(void* dst, const void* src)> copy_fields;
    // Destroys an instance made by create (a world frees its own components; this serves
    // instances the loader keeps, such as templates' prototypes, and records).
    std::function<void(void*)> destroy;

    // Optional consistency check of a loaded instance (beyond field kinds), run by the content
    // loader, whose errors then name file and pointer. Bases' checks run too.
    std::function<std::vector<CheckProblem>(const void* self)> check;

    // Records content may write as a bare value. With `shorthand`, JSON that is not an object
    // naming one of the record's own fields is read into that field. With `from_scalar`, a
    // bool, number or string is handed over as a Value; false when the record can't hold it.
    std::string shorthand;
    std::function<bool(void* self, const Value& v)> from_scalar;
    // A list of these records that content may write as an object: each key fills key_field and
    // its value fills value_field, or the rest of the record when value_field is empty.
    std::string key_field, value_field;
    // Runs after content has read a record from an object with these keys, or an asset's fields
    // (bases' run too), so a type can set up what it derives from its designer values.
    std::function<void(void* self, const std::vector<std::string>& keys)> after_read;

    std::vector<std::shared_ptr<FieldInfo>> fields;
    std::vector<MethodInfo> methods;
    std::vector<PropertyInfo> properties;
    std::vector<std::pair<std::string, int64_t>> enum_values;  // TypeKind::Enum only
    // A bit mask: a number is any combination of the values' bits, not only one of them.
    bool enum_flags = false;
    // Whether content may give this number for the enum.
    bool enum_accepts(int64_t number) const;

    // Searches this type, then its bases.
    const MethodInfo* find_method(std::string_view method) const;
    const PropertyInfo* find_property(std::string_view prop) const;
    const FieldInfo* find_field(std::string_view field) const;
    bool is_a(const TypeInfo& other) const;

    // By name: a property first, else a described field whose kind a Value can hold.
    // False when there is neither (or, for set, when it is read-only or the value doesn't fit).
    bool get_value(const void* self, std::string_view member, Value& out) const;
    bool set_value(void* self, std::string_view member, const Value& v) const;
};

}  // namespace eng
