/*
 * Reads a dynamically typed value back as a wanted type and renders it as text for debugging. The
 * readers probe the variant without throwing: a mismatch gives the caller's fallback, or null for
 * objects, components and assets. Object and component references are resolved through the current
 * thread's handle table on each read, so a destroyed target also reads as null. debug_text()
 * builds on those readers to tell an empty reference from a dead one.
 */
#include "engine/core/value.hpp"

#include <fmt/format.h>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {

bool Value::as_bool(bool fallback) const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int64_t Value::as_int(int64_t fallback) const {
    if (const int64_t* i = std::get_if<int64_t>(&v_)) return *i;
    // The upper bound is exclusive because 2^63 is a valid double but one more than int64_t can
    // hold, and casting it would be undefined. Within the bounds, -2.7 becomes -2.
    if (const double* d = std::get_if<double>(&v_)) {
        // Out-of-range or NaN floats have no integer reading; truncation toward zero otherwise.
        if (!(*d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18)) return fallback;
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

double Value::as_float(double fallback) const {
    if (const double* d = std::get_if<double>(&v_)) return *d;
    // Integers beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    if (const int64_t* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    return fallback;
}

std::string Value::as_string(const std::string& fallback) const {
    // Only a stored string matches; a number is not formatted, so 7 gives the fallback.
    if (const std::string* s = std::get_if<std::string>(&v_)) return *s;
    return fallback;
}

// Handles only read through the current engine's table; without one there is nothing live.
Object* Value::as_object() const {
    const Ref<Object>* r = std::get_if<Ref<Object>>(&v_);
    // The table is tested first because Ref::get() dereferences it unchecked.
    return r && HandleTable::current() ? r->get() : nullptr;
}

Component* Value::as_component() const {
    const Ref<Component>* r = std::get_if<Ref<Component>>(&v_);
    return r && HandleTable::current() ? r->get() : nullptr;
}

Asset* Value::as_asset() const {
    // No table lookup here: null means either another kind or an empty handle.
    const AssetHandle* a = std::get_if<AssetHandle>(&v_);
    return a ? a->ptr : nullptr;
}

std::string Value::debug_text() const {
    // kind() is the variant's index cast to Kind, so each std::get below relies on Kind and
    // Storage keeping the same order.
    switch (kind()) {
        case Kind::None: return "none";
        case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int: return fmt::format("{}", std::get<int64_t>(v_));
        case Kind::Float: return fmt::format("{}", std::get<double>(v_));
        case Kind::String: return fmt::format("\"{}\"", std::get<std::string>(v_));
        case Kind::Vec2: {
            auto& v = std::get<Vec2>(v_);
            return fmt::format("({}, {})", v.x, v.y);
        }
        case Kind::Vec3: {
            auto& v = std::get<Vec3>(v_);
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        case Kind::Vec4: {
            auto& v = std::get<Vec4>(v_);
            return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
        }
        case Kind::Quat: {
            auto& v = std::get<Quat>(v_);
            return fmt::format("quat({}, {}, {}, {})", v.x, v.y, v.z, v.w);
        }
        case Kind::Color: {
            auto& v = std::get<Color>(v_);
            return fmt::format("rgba({}, {}, {}, {})", v.r, v.g, v.b, v.a);
        }
        case Kind::Object: {
            const auto& r = std::get<Ref<Object>>(v_);
            // Slot 0 is never handed out, so it marks a reference that was never set. It must be
            // tested before as_object(), which returns null for both empty and dead references.
            if (r.slot() == 0) return "object none";
            Object* o = as_object();
            return o ? fmt::format("object \"{}\"", o->path()) : std::string("object (destroyed)");
        }
        case Kind::Component: {
            const auto& r = std::get<Ref<Component>>(v_);
            if (r.slot() == 0) return "component none";
            Component* c = as_component();
            return c ? fmt::format("{} on \"{}\"", c->type().qualified, c->object().path())
                     : std::string("component (destroyed)");
        }
        case Kind::Asset: {
            Asset* a = std::get<AssetHandle>(v_).ptr;
            if (!a) return "asset none";
            // An asset with an empty path has the placeholder printed inside the quotes instead.
            return fmt::format("{} \"{}\"", a->type().qualified, a->path().empty() ? "(run-time)" : a->path());
        }
    }
    // Reached when no case matches, as for a variant left valueless by an assignment that threw.
    return "?";
}

}  // namespace eng
