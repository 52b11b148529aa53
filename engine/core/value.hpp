#pragma once
// A dynamically typed value: message arguments, properties and calls by name carry one.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class Object;
class Component;
class Asset;

// An asset reference without its static type; assets live as long as their Engine.
struct AssetHandle {
    Asset* ptr = nullptr;
    bool operator==(const AssetHandle&) const = default;
};

class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, Object, Component, Asset };

    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec3, Vec4, Quat, Color,
                                 Ref<Object>, Ref<Component>, AssetHandle>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(int64_t(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(float v) : v_(double(v)) {}
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Vec4 v) : v_(v) {}
    Value(Quat v) : v_(v) {}
    Value(Color v) : v_(v) {}
    // in_place_type: letting variant pick would ask whether Object and Component derive from
    // each other, which clang refuses on the incomplete types here.
    Value(Ref<Object> v) : v_(std::in_place_type<Ref<Object>>, v) {}
    Value(Ref<Component> v) : v_(std::in_place_type<Ref<Component>>, v) {}
    Value(AssetHandle v) : v_(v) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool is_none() const { return v_.index() == 0; }

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v_);
    }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&v_);
    }

    // Lenient readers: numbers convert between int and float; anything else gives the fallback.
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;
    double as_float(double fallback = 0) const;
    std::string as_string(const std::string& fallback = {}) const;
    Object* as_object() const;
    Component* as_component() const;
    Asset* as_asset() const;

    const Storage& storage() const { return v_; }
    std::string debug_text() const;

private:
    Storage v_;
};

}  // namespace eng
