#include "remaster/quellstar_remaster.hpp"

#include <charconv>
#include <exception>
#include <system_error>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"

namespace qs {
namespace {

// A Value keeps floats as doubles; one that came from a float is printed as that float, so
// -0.009f reads "-0.009" and not its double expansion.
std::string RemasterNumberText(double d) {
    char buffer[64];
    const float f = static_cast<float>(d);
    const std::to_chars_result r = static_cast<double>(f) == d ? std::to_chars(buffer, buffer + sizeof buffer, f)
                                                               : std::to_chars(buffer, buffer + sizeof buffer, d);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

std::string RemasterTupleText(std::initializer_list<float> parts) {
    std::string out = "(";
    for (const float p : parts) {
        if (out.size() > 1) out += ", ";
        out += RemasterNumberText(p);
    }
    return out + ")";
}

// An asset is named by the last part of its content id; an inline asset takes its file's.
std::string RemasterAssetName(const eng::Asset& a) {
    const std::string_view path = std::string_view(a.path()).substr(0, a.path().find('#'));
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

eng::Value QuellstarRemaster::Get(const eng::Component* o, std::string_view name) {
    if (!o || o->destroying() || o->object().destroying()) return {};
    try {
        eng::Value out;
        if (!o->type().get_value(static_cast<const void*>(o), name, out)) return {};
        // An unset reference reads as nothing, as a missing member does.
        if (const eng::AssetHandle* a = out.get_if<eng::AssetHandle>(); a && !a->ptr) return {};
        if (const eng::Ref<eng::Object>* r = out.get_if<eng::Ref<eng::Object>>(); r && !r->get()) return {};
        if (const eng::Ref<eng::Component>* r = out.get_if<eng::Ref<eng::Component>>(); r && !r->get()) return {};
        return out;
    } catch (const std::exception&) {
        // A diagnostic read must not take the caller down with it.
    }
    return {};
}

std::string QuellstarRemaster::PathOf(const eng::Object& t) { return t.path(); }

std::string QuellstarRemaster::Text(const eng::Value& v) {
    using K = eng::Value::Kind;
    switch (v.kind()) {
        case K::None: return {};
        case K::Bool: return *v.get_if<bool>() ? "True" : "False";
        case K::Int: return fmt::format("{}", *v.get_if<int64_t>());
        case K::Float: return RemasterNumberText(*v.get_if<double>());
        case K::String: return *v.get_if<std::string>();
        case K::Vec2: {
            const eng::Vec2 p = *v.get_if<eng::Vec2>();
            return RemasterTupleText({p.x, p.y});
        }
        case K::Vec3: {
            const eng::Vec3 p = *v.get_if<eng::Vec3>();
            return RemasterTupleText({p.x, p.y, p.z});
        }
        case K::Vec4: {
            const eng::Vec4 p = *v.get_if<eng::Vec4>();
            return RemasterTupleText({p.x, p.y, p.z, p.w});
        }
        case K::Quat: {
            const eng::Quat q = *v.get_if<eng::Quat>();
            return RemasterTupleText({q.x, q.y, q.z, q.w});
        }
        case K::Color: {
            const eng::Color c = *v.get_if<eng::Color>();
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
        }
        case K::Object: {
            const eng::Object* o = v.get_if<eng::Ref<eng::Object>>()->get();
            return o && !o->destroying() ? o->name() : std::string();
        }
        case K::Component: {
            const eng::Component* c = v.get_if<eng::Ref<eng::Component>>()->get();
            if (!c || c->destroying() || c->object().destroying()) return {};
            return fmt::format("{} ({})", c->object().name(), c->type().name);
        }
        case K::Asset: {
            const eng::Asset* a = v.get_if<eng::AssetHandle>()->ptr;
            return a ? RemasterAssetName(*a) : std::string();
        }
    }
    return {};
}

std::string QuellstarRemaster::Text(const eng::Rect& r) { return RemasterTupleText({r.x, r.y, r.w, r.h}); }

}  // namespace qs
