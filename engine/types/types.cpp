/*
 * Keeps the process-wide registry of type descriptions and reads, writes, remaps and prints
 * instances through them. A type enters by detail::add_type, which fixes its name and index, and
 * finish_type gives it its copy callback; entries are not removed, so the pointers that lookups
 * return stay good while the registry lives. A value is reached as a ValueType plus an untyped
 * address, and a switch on the field kind picks the cast, so the two must belong together. JSON
 * defaults and reference remapping recurse into vectors and records, while value_of and
 * assign_value handle single values only. The registry takes no lock.
 */
#include "engine/types/types.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/types/engine_types.hpp"

namespace eng {

using nlohmann::json;

namespace {

// Each description sits behind its own unique_ptr, so its address survives growth of the vectors;
// base pointers, the other two members and the copy callbacks rely on that. All three members must
// be extended together, as add_type does.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> owned;
    std::vector<const TypeInfo*> order;
    std::unordered_map<std::string, const TypeInfo*> by_qualified;
};

// Built on first use, so a registration that runs during static initialisation still finds it
// ready.
Registry& registry() {
    static Registry r;
    return r;
}

// A float's shortest decimal form, so a default of 0.1f reads 0.1 rather than 0.10000000149...
double tidy(float f) {
    char buf[32];
    // to_chars picks the shortest text that reads back as the same float, at most 15 characters
    // for a finite one, and writes no terminator. The buffer therefore has room for the one that
    // strtod needs.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

const char* kind_text(TypeKind k) {
    switch (k) {
        case TypeKind::Component: return "component";
        case TypeKind::Asset: return "asset";
        case TypeKind::Record: return "record";
        case TypeKind::Enum: return "enum";
    }
    return "?";
}

// Declared ahead because records and their field values print each other recursively.
json default_json(const ValueType& vt, const void* p);

json record_json(const TypeInfo& rec, const void* self) {
    // Starting from an explicit object makes a record without fields print as {} instead of null.
    json out = json::object();
    for (const TypeInfo* t = &rec; t; t = t->base)
        for (const auto& f : t->fields) out[f->name] = default_json(*f->type, f->at(self));
    return out;
}

json default_json(const ValueType& vt, const void* p) {
    switch (vt.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(p);
        case FieldKind::Int: return *static_cast<const int32_t*>(p);
        case FieldKind::Int64: return *static_cast<const int64_t*>(p);
        case FieldKind::Float: return tidy(*static_cast<const float*>(p));
        case FieldKind::Double: return *static_cast<const double*>(p);
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Enum: {
            int64_t v = vt.get_int(p);
            // The first name registered for the value wins. A number without a name, such as 3 in
            // a mask that names only 1 and 2, or an enum whose type is not registered, is written
            // as the number.
            if (const TypeInfo* e = vt.target())
                for (const auto& [name, value] : e->enum_values)
                    if (value == v) return name;
            return v;
        }
        case FieldKind::Vec2: {
            auto& v = *static_cast<const Vec2*>(p);
            return json::array({tidy(v.x), tidy(v.y)});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const Vec3*>(p);
            return json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<const Vec4*>(p);
            return json::array({tidy(v.x), tidy(v.y), tidy(v.z), tidy(v.w)});
        }
        case FieldKind::Quat: {
            auto& v = *static_cast<const Quat*>(p);
            return json::array({tidy(v.x), tidy(v.y), tidy(v.z), tidy(v.w)});
        }
        case FieldKind::Color: {
            auto& v = *static_cast<const Color*>(p);
            return json::array({tidy(v.r), tidy(v.g), tidy(v.b), tidy(v.a)});
        }
        case FieldKind::Curve: {
            auto& curve = *static_cast<const AnimationCurve*>(p);
            auto wrap = [](CurveWrap w) {
                return w == CurveWrap::Loop ? "Loop" : w == CurveWrap::PingPong ? "PingPong" : "Clamp";
            };
            auto tangent = [](float t) -> json {
                // JSON has no infinity and the library would dump one as null, so infinite
                // tangents are written as text.
                if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
                return tidy(t);
            };
            json keys = json::array();
            for (const Keyframe& k : curve.keys)
                keys.push_back({{"time", tidy(k.time)},
                                {"value", tidy(k.value)},
                                {"in", tangent(k.in_tangent)},
                                {"out", tangent(k.out_tangent)}});
            return json{{"keys", keys}, {"pre", wrap(curve.pre_wrap)}, {"post", wrap(curve.post_wrap)}};
        }
        case FieldKind::Vector: {
            json out = json::array();
            // The element accessor wants a mutable pointer; the elements are only read here.
            void* vec = const_cast<void*>(p);
            for (size_t i = 0, n = vt.size(p); i < n; ++i) out.push_back(default_json(*vt.element, vt.at(vec, i)));
            return out;
        }
        case FieldKind::Record: {
            const TypeInfo* rec = vt.target();
            return rec ? record_json(*rec, p) : json();
        }
        case FieldKind::Asset: {
            // An asset is named by its path, so one without a path prints as null, just like an
            // empty field.
            Asset* a = vt.get_asset(p);
            if (a && !a->path().empty()) return json{{"$asset", a->path()}};
            return nullptr;
        }
        // These kinds print as null whatever the field holds.
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Template: return nullptr;
    }
    return nullptr;
}

// Nests for containers: a vector of enums gives kind "vector" with an "element" object holding
// kind "enum" and the enum's type name.
json kind_json(const ValueType& vt) {
    json out = json::object();
    out["kind"] = field_kind_name(vt.kind);
    // Two different absences: an empty target means the kind refers to no described type, while a
    // target that returns null means the type was not registered. The second is marked in the
    // output and does not stop the dump.
    if (vt.target) {
        const TypeInfo* t = vt.target();
        out["type"] = t ? json(t->qualified) : json("?unregistered");
    }
    if (vt.element) out["element"] = kind_json(*vt.element);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
const char* field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Int64: return "int64";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Vec4: return "vec4";
        case FieldKind::Quat: return "quat";
        case FieldKind::Color: return "color";
        case FieldKind::Curve: return "curve";
        case FieldKind::Vector: return "vector";
        case FieldKind::Record: return "record";
        case FieldKind::Asset: return "asset";
        case FieldKind::Object: return "object";
        case FieldKind::Component: return "component";
        case FieldKind::Template: return "template";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
const MethodInfo* TypeInfo::find_method(std::string_view method) const {
    // The walk starts at the most derived type, so its entry hides a base's entry of the same
    // name. The result points into the methods vector, and adding methods to that type later can
    // invalidate it.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

const PropertyInfo* TypeInfo::find_property(std::string_view prop) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& p : t->properties)
            if (p.name == prop) return &p;
    return nullptr;
}

const FieldInfo* TypeInfo::find_field(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name == field) return f.get();
    return nullptr;
}

// Comparing addresses is enough because a registered type has a single description; a type counts
// as being itself.
bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::enum_accepts(int64_t number) const {
    if (enum_flags) {
        // With values 1, 2 and 4 the mask is 7: 5 and 0 are accepted, and 8 is refused because it
        // has a bit outside the mask. Negative numbers are refused before the mask is consulted.
        int64_t bits = 0;
        for (const auto& [name, value] : enum_values) bits |= value;
        return number >= 0 && (number & ~bits) == 0;
    }
    for (const auto& [name, value] : enum_values)
        if (value == number) return true;
    return false;
}

bool TypeInfo::get_value(const void* self, std::string_view member, Value& out) const {
    if (const PropertyInfo* p = find_property(member)) {
        out = p->get(self);
        return true;
    }
    if (const FieldInfo* f = find_field(member)) {
        out = value_of(*f->type, f->at(self));
        // None is ambiguous here: for curves, vectors, records and templates it means that a Value
        // can't hold the field, but for an asset or a reference it is a legitimate empty answer.
        // On failure for such a field, out has already been overwritten.
        return !out.is_none() || f->type->kind == FieldKind::Asset || f->type->kind == FieldKind::Object ||
               f->type->kind == FieldKind::Component;
    }
    return false;
}

bool TypeInfo::set_value(void* self, std::string_view member, const Value& v) const {
    if (const PropertyInfo* p = find_property(member)) {
        // A read-only property ends the search, even if a described field has the same name.
        if (!p->set) return false;
        p->set(self, v);
        // True means that the setter ran; whether it accepted the value is not reported.
        return true;
    }
    if (const FieldInfo* f = find_field(member)) return assign_value(*f->type, f->at(self), v);
    return false;
}

// ---------------------------------------------------------------------------------------------
void remap_value(const ValueType& vt, void* p, const RefRemap& remap) {
    // The flag lets whole vectors and records without references be skipped without visiting their
    // elements.
    if (!vt.has_refs) return;
    switch (vt.kind) {
        case FieldKind::Object:
        case FieldKind::Component: {
            uint32_t slot, gen;
            vt.get_ref(p, slot, gen);
            // Slot 0 with generation 0 is the empty reference; it stays empty and never reaches
            // the map.
            if (slot == 0 && gen == 0) return;
            remap.map(slot, gen);
            vt.set_ref(p, slot, gen);
            return;
        }
        case FieldKind::Vector:
            for (size_t i = 0, n = vt.size(p); i < n; ++i) remap_value(*vt.element, vt.at(p, i), remap);
            return;
        case FieldKind::Record:
            if (const TypeInfo* rec = vt.target()) remap_refs(*rec, p, remap);
            return;
        default: return;
    }
}

// Works in place on an instance whose fields were already copied, since copying leaves references
// pointing at the originals. Nested records come back here through remap_value.
void remap_refs(const TypeInfo& type, void* self, const RefRemap& remap) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->type->has_refs) remap_value(*f->type, f->at(self), remap);
}

// Narrow numbers are widened, so a reader sees only int64 and double. Enums come out as their
// number, not their name, and floats are not tidied: 0.1f arrives as 0.10000000149..., unlike in
// the schema.
Value value_of(const ValueType& vt, const void* p) {
    switch (vt.kind) {
        case FieldKind::Bool: return Value(*static_cast<const bool*>(p));
        case FieldKind::Int: return Value(int64_t(*static_cast<const int32_t*>(p)));
        case FieldKind::Int64: return Value(*static_cast<const int64_t*>(p));
        case FieldKind::Float: return Value(double(*static_cast<const float*>(p)));
        case FieldKind::Double: return Value(*static_cast<const double*>(p));
        case FieldKind::String: return Value(*static_cast<const std::string*>(p));
        case FieldKind::Enum: return Value(vt.get_int(p));
        case FieldKind::Vec2: return Value(*static_cast<const Vec2*>(p));
        case FieldKind::Vec3: return Value(*static_cast<const Vec3*>(p));
        case FieldKind::Vec4: return Value(*static_cast<const Vec4*>(p));
        case FieldKind::Quat: return Value(*static_cast<const Quat*>(p));
        case FieldKind::Color: return Value(*static_cast<const Color*>(p));
        case FieldKind::Asset: return Value(AssetHandle{vt.get_asset(p)});
        case FieldKind::Object: {
            uint32_t s, g;
            vt.get_ref(p, s, g);
            return Value(Ref<Object>::from_raw(s, g));
        }
        case FieldKind::Component: {
            uint32_t s, g;
            vt.get_ref(p, s, g);
            return Value(Ref<Component>::from_raw(s, g));
        }
        default: return Value();
    }
}

bool assign_value(const ValueType& vt, void* p, const Value& v) {
    // Integer and floating values are interchangeable for the numeric kinds, so a script's 1 fits
    // a float field; a bool is not a number here.
    auto number = [&] { return v.is<int64_t>() || v.is<double>(); };
    switch (vt.kind) {
        case FieldKind::Bool:
            if (!v.is<bool>()) return false;
            *static_cast<bool*>(p) = *v.get_if<bool>();
            return true;
        case FieldKind::Int:
            if (!number()) return false;
            *static_cast<int32_t*>(p) = static_cast<int32_t>(v.as_int());
            return true;
        case FieldKind::Int64:
            if (!number()) return false;
            *static_cast<int64_t*>(p) = v.as_int();
            return true;
        case FieldKind::Float:
            if (!number()) return false;
            *static_cast<float*>(p) = static_cast<float>(v.as_float());
            return true;
        case FieldKind::Double:
            if (!number()) return false;
            *static_cast<double*>(p) = v.as_float();
            return true;
        case FieldKind::String:
            if (!v.is<std::string>()) return false;
            *static_cast<std::string*>(p) = *v.get_if<std::string>();
            return true;
        case FieldKind::Enum:
            if (number()) {
                vt.set_int(p, v.as_int());
                return true;
            }
            // A name must match exactly, and it can be resolved only when the enum's type is
            // registered.
            if (const std::string* s = v.get_if<std::string>())
                if (const TypeInfo* e = vt.target())
                    for (const auto& [name, value] : e->enum_values)
                        if (name == *s) {
                            vt.set_int(p, value);
                            return true;
                        }
            return false;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Quat:
        case FieldKind::Color: {
            Value::Kind want = vt.kind == FieldKind::Vec2   ? Value::Kind::Vec2
                               : vt.kind == FieldKind::Vec3 ? Value::Kind::Vec3
                               : vt.kind == FieldKind::Vec4 ? Value::Kind::Vec4
                               : vt.kind == FieldKind::Quat ? Value::Kind::Quat
                                                            : Value::Kind::Color;
            // The kinds must be identical: a Vec4 is refused for a Quat or Color field although
            // all of them hold four floats.
            if (v.kind() != want) return false;
            std::visit(
                [&](const auto& x) {
                    using X = std::decay_t<decltype(x)>;
                    // visit compiles this body for every alternative a Value can hold, so the test
                    // removes the assignment where it would not fit. After the kind check above,
                    // the alternative that runs is the field's own type.
                    if constexpr (std::is_same_v<X, Vec2> || std::is_same_v<X, Vec3> || std::is_same_v<X, Vec4> ||
                                  std::is_same_v<X, Quat> || std::is_same_v<X, Color>)
                        *static_cast<X*>(p) = x;
                },
                v.storage());
            return true;
        }
        case FieldKind::Asset:
            // None clears the field. The result of set_asset is passed on in both cases, so the
            // field's own type decides whether an asset is taken.
            if (v.is_none()) return vt.set_asset(p, nullptr);
            if (!v.is<AssetHandle>()) return false;
            return vt.set_asset(p, v.get_if<AssetHandle>()->ptr);
        case FieldKind::Object:
            if (v.is_none()) {
                vt.set_ref(p, 0, 0);
                return true;
            }
            if (!v.is<Ref<Object>>()) return false;
            vt.set_ref(p, v.get_if<Ref<Object>>()->slot(), v.get_if<Ref<Object>>()->gen());
            return true;
        case FieldKind::Component: {
            if (v.is_none()) {
                vt.set_ref(p, 0, 0);
                return true;
            }
            if (!v.is<Ref<Component>>()) return false;
            Ref<Component> r = *v.get_if<Ref<Component>>();
            // The component itself is shown to the field's type test before anything is written,
            // so a refused one leaves the old reference in place.
            if (!vt.accepts(v.as_component())) return false;
            vt.set_ref(p, r.slot(), r.gen());
            return true;
        }
        // Curves, vectors, records and templates can't be set through a Value, matching the kinds
        // for which value_of returns none.
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
namespace detail {

// Both checks throw before the registry is touched, so a failed registration leaves no partial
// entry. The mutable pointer returned is for filling in the description; the public lookups give
// out const ones.
TypeInfo* add_type(std::string_view qualified, TypeKind kind) {
    Registry& r = registry();
    std::string q(qualified);
    if (q.empty()) throw std::logic_error("a type needs a name");
    // Only qualified names have to be unique; "ui.Label" and "game.Label" can coexist and share
    // the short name "Label".
    if (r.by_qualified.count(q)) throw std::logic_error("type name registered twice: " + q);
    auto info = std::make_unique<TypeInfo>();
    info->qualified = q;
    size_t dot = q.rfind('.');
    info->name = dot == std::string::npos ? q : q.substr(dot + 1);
    info->kind = kind;
    // Read before the push_back below, so the index equals the type's position in the order list.
    info->index = r.order.size();
    // Taken before the move, which leaves info null.
    TypeInfo* raw = info.get();
    r.owned.push_back(std::move(info));
    r.order.push_back(raw);
    r.by_qualified.emplace(q, raw);
    return raw;
}

void finish_type(TypeInfo& info) {
    // Every instance copies its described state the same way: field by field, bases first,
    // with references left as they are (instantiate remaps them afterwards).
    if (info.kind == TypeKind::Enum) return;
    const TypeInfo* self = &info;
    // Captures the description's address, not its fields, so the base and field lists are read at
    // the time of each copy.
    info.copy_fields = [self](void* dst, const void* src) {
        // Collected from derived to base and then walked backwards: for C derived from B derived
        // from A, the fields are copied in the order A, B, C.
        std::vector<const TypeInfo*> chain;
        for (const TypeInfo* t = self; t; t = t->base) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& f : (*it)->fields) f->type->assign(f->at(dst), f->at(src));
    };
}

}  // namespace detail

// An exact qualified name wins over any short name. Otherwise the first type registered with that
// short name is returned, so for an ambiguous name the result depends on registration order.
const TypeInfo* find_type(std::string_view name) {
    Registry& r = registry();
    auto it = r.by_qualified.find(std::string(name));
    if (it != r.by_qualified.end()) return it->second;
    for (const TypeInfo* t : r.order)
        if (t->name == name) return t;
    return nullptr;
}

// This is the live list, not a copy; registering a type while iterating over it can invalidate the
// iterators.
const std::vector<const TypeInfo*>& all_types() { return registry().order; }

// Lists types in registration order, while the keys inside each object come out sorted, as the
// JSON library keeps them. Defaults are read from real instances, so a dump runs the constructor
// and destroy callback of each type that can be created.
std::string schema_json() {
    json types = json::array();
    for (const TypeInfo* t : registry().order) {
        json j;
        j["name"] = t->name;
        j["qualified"] = t->qualified;
        j["kind"] = kind_text(t->kind);
        if (t->kind == TypeKind::Enum) {
            json values = json::object();
            for (const auto& [name, v] : t->enum_values) values[name] = v;
            j["values"] = values;
            types.push_back(std::move(j));
            // Enums have no base, hooks or fields to report, so their entry ends here.
            continue;
        }
        j["base"] = t->base ? json(t->base->qualified) : json(nullptr);
        if (t->kind == TypeKind::Component) {
            j["priority"] = t->priority;
            // Position i names the hook with bit 1 << i, so this list must keep the order of
            // HookBits: a mask of 9 gives "create" and "update". A new hook needs a name here and
            // a higher loop bound.
            static const char* const hook_names[] = {"create",      "enable",       "start",   "update",
                                                     "late_update", "fixed_update", "disable", "destroy",
                                                     "pause",       "focus",        "quit"};
            json hooks = json::array();
            for (int i = 0; i < 11; ++i)
                if (t->hooks & (1u << i)) hooks.push_back(hook_names[i]);
            j["hooks"] = hooks;
        }
        if (!t->create) j["abstract"] = true;
        if (!t->shorthand.empty()) j["shorthand"] = t->shorthand;
        if (t->from_scalar) j["scalar"] = true;
        if (!t->key_field.empty()) j["keyed"] = {{"key", t->key_field}, {"value", t->value_field}};
        void* sample = t->create ? t->create() : nullptr;
        json fields = json::array();
        // Only the type's own fields are listed; a reader finds inherited ones by following
        // "base". The default of a record-valued field, in contrast, includes the fields of the
        // record's bases.
        for (const auto& f : t->fields) {
            json fj = kind_json(*f->type);
            fj["name"] = f->name;
            fj["default"] = sample ? default_json(*f->type, f->at(sample)) : json(nullptr);
            fields.push_back(std::move(fj));
        }
        // The JSON holds copies of the defaults, so the sample can go once the loop is done. A
        // type that sets create must also set destroy.
        if (sample) t->destroy(sample);
        j["fields"] = fields;
        json methods = json::array();
        for (const auto& m : t->methods) methods.push_back({{"name", m.name}, {"arity", m.arity}});
        j["methods"] = methods;
        json props = json::array();
        for (const auto& p : t->properties) props.push_back({{"name", p.name}, {"writable", bool(p.set)}});
        j["properties"] = props;
        types.push_back(std::move(j));
    }
    json out;
    out["types"] = std::move(types);
    // The library's default dump throws on text that is not valid UTF-8, so names and string
    // defaults must be valid UTF-8.
    return out.dump(2);
}

}  // namespace eng
