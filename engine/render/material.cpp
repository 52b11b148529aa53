/*
 * Keeps the engine's shader list and answers material lookups against it. Project JSON fills the
 * list through Shader::read_list and declare, and a material binds to an entry by name when its
 * shader is first asked for, trying again on later calls while the name is still unknown. Material
 * value getters scan the material's own lists first and then the library's globals, while a
 * property block answers from its own values alone. Setters overwrite the entry of that name or
 * append one. The shared state is the ShaderLibrary that library() returns.
 */
#include "engine/render/material.hpp"

#include <deque>
#include <optional>

#include "engine/json/reader.hpp"
#include "engine/world/engine.hpp"

namespace eng {

// The state behind the static functions of Shader. Materials keep raw pointers into `shaders`, so
// entries may be appended or changed in place, but erasing one or inserting in the middle would
// leave those pointers dangling.
struct ShaderLibrary {
    std::deque<Shader> shaders;  // a deque keeps every Shader* handed out valid
    ShaderValues globals;
    int maximum_lod = INT_MAX;

    // Exact, case-sensitive match by linear scan; null when nothing matches.
    Shader* find(std::string_view name) {
        for (Shader& s : shaders)
            if (s.name_ == name) return &s;
        return nullptr;
    }
};

namespace {

// Asked for at each use instead of being kept in a static, so a call works on whichever library
// engine_local returns at that moment.
ShaderLibrary& library() { return engine_local<ShaderLibrary>(); }

// The first entry with the name wins if a list holds duplicates. Constness follows V, so a const
// list yields a pointer to const. The pointer lasts only until the vector next grows.
template <class V>
auto* find_named(V& vec, std::string_view n) {
    for (auto& e : vec)
        if (e.name == n) return &e;
    // The cast gives both returns the same type, which `auto*` deduction requires. The operand of
    // decltype is not evaluated, so an empty vector is fine here.
    return static_cast<decltype(&vec[0])>(nullptr);
}

template <class V, class X>
void set_named(V& vec, std::string_view n, const X& value) {
    if (auto* e = find_named(vec, n)) {
        e->value = value;
        return;
    }
    // The braces fill the members in order, so the entry types must keep `name` first and `value`
    // second.
    vec.push_back({std::string(n), value});
}

// Finds or creates, so setting just an offset or a scale also adds an entry, with the other
// members at their neutral values. The reference is good until the next append to `vec`.
MaterialTexture& texture_named(std::vector<MaterialTexture>& vec, std::string_view n) {
    if (auto* e = find_named(vec, n)) return *e;
    vec.push_back(MaterialTexture{std::string(n), {}, {0, 0}, {1, 1}});
    return vec.back();
}

}  // namespace

// ---- Shader

bool Shader::has_property(std::string_view p) const {
    for (const std::string& s : properties_)
        if (s == p) return true;
    return false;
}

Shader* Shader::find(std::string_view name) { return library().find(name); }

// A known name is updated in place: the Shader keeps its address, so materials already bound to it
// see the new properties, support flag and queue at once.
Shader* Shader::declare(std::string name, std::vector<std::string> properties, bool supported, int render_queue) {
    ShaderLibrary& lib = library();
    Shader* s = lib.find(name);
    if (!s) {
        s = &lib.shaders.emplace_back();
        s->name_ = std::move(name);
    }
    s->properties_ = std::move(properties);
    s->supported_ = supported;
    s->queue_ = render_queue;
    return s;
}

// A bad document or a "shaders" value that is not an array ends the read, while a bad entry costs
// only itself. Good entries are declared as the loop reaches them, so they stay even when later
// ones are reported. If a name occurs twice, the later entry replaces the data of the earlier one.
std::vector<std::string> Shader::read_list(std::string_view project_json, bool declare_them) {
    using json = nlohmann::json;
    std::vector<std::string> problems;
    std::string why;
    std::optional<json> parsed = parse_json(project_json, why, kDesignerJsonLimits);
    if (!parsed || !parsed->is_object()) {
        // `why` is added only when it has text: valid JSON that is merely not an object can arrive
        // here without a reason.
        problems.push_back("project settings are not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
        return problems;
    }
    const json& doc = *parsed;
    auto it = doc.find("shaders");
    if (it == doc.end()) return problems;
    if (!it->is_array()) {
        problems.push_back("/shaders: expected an array");
        return problems;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        std::string where = "/shaders/" + std::to_string(i);
        // The order matters: contains() guards the const operator[], which must not be used with a
        // missing key.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            problems.push_back(where + ": expected {\"name\":..}");
            continue;
        }
        std::vector<std::string> props;
        // The optional keys share one flag, so an entry gives at most one message and is never
        // declared half-read. With "queue":"high" in the third entry, the result is one problem at
        // /shaders/2 and no declaration for it.
        bool ok = true;
        if (auto p = e.find("properties"); p != e.end()) {
            if (!p->is_array())
                ok = false;
            else
                for (const json& n : *p) {
                    if (!n.is_string()) {
                        ok = false;
                        break;
                    }
                    props.push_back(n.get<std::string>());
                }
        }
        bool supported = true;
        if (auto s = e.find("supported"); s != e.end()) {
            if (s->is_boolean())
                supported = s->get<bool>();
            else
                ok = false;
        }
        int queue = 2000;
        if (auto q = e.find("queue"); q != e.end()) {
            // A number written as 2000.0 is a float to the JSON library and is refused.
            if (q->is_number_integer())
                queue = q->get<int>();
            else
                ok = false;
        }
        if (!ok) {
            problems.push_back(where + ": properties must be strings, supported a bool, queue an integer");
            continue;
        }
        if (declare_them) declare(e["name"].get<std::string>(), std::move(props), supported, queue);
    }
    return problems;
}

std::vector<std::string> Shader::load_list(std::string_view project_json) { return read_list(project_json, true); }
std::vector<std::string> Shader::check_list(std::string_view project_json) { return read_list(project_json, false); }

void Shader::set_global_float(std::string_view n, float v) { library().globals.set_float(n, v); }
// An unset global reads as 0, the same as one set to 0. The other global getters likewise return a
// neutral value instead of failing.
float Shader::global_float(std::string_view n) {
    const float* f = library().globals.find_float(n);
    return f ? *f : 0.0f;
}
void Shader::set_global_color(std::string_view n, Color c) { library().globals.set_color(n, c); }
Color Shader::global_color(std::string_view n) {
    const Color* c = library().globals.find_color(n);
    return c ? *c : Color::clear();
}
void Shader::set_global_vector(std::string_view n, Vec4 v) { library().globals.set_vector(n, v); }
Vec4 Shader::global_vector(std::string_view n) {
    const Vec4* v = library().globals.find_vector(n);
    return v ? *v : Vec4{};
}
// Replaces only the texture; an existing slot keeps its offset and scale.
void Shader::set_global_texture(std::string_view n, Texture* t) { library().globals.texture_slot(n).texture = t; }
Texture* Shader::global_texture(std::string_view n) {
    const MaterialTexture* t = library().globals.find_texture(n);
    return t ? t->texture.get() : nullptr;
}
int Shader::global_maximum_lod() { return library().maximum_lod; }
void Shader::set_global_maximum_lod(int lod) { library().maximum_lod = lod; }

// ---- ShaderValues

void ShaderValues::set_float(std::string_view n, float v) { set_named(floats, n, v); }
// The pointer leads into the vector, so adding another float can invalidate it. Null means unset,
// which sets it apart from a stored 0.
const float* ShaderValues::find_float(std::string_view n) const {
    auto* e = find_named(floats, n);
    return e ? &e->value : nullptr;
}
void ShaderValues::set_color(std::string_view n, Color c) { set_named(colors, n, c); }
const Color* ShaderValues::find_color(std::string_view n) const {
    auto* e = find_named(colors, n);
    return e ? &e->value : nullptr;
}
void ShaderValues::set_vector(std::string_view n, Vec4 v) { set_named(vectors, n, v); }
const Vec4* ShaderValues::find_vector(std::string_view n) const {
    auto* e = find_named(vectors, n);
    return e ? &e->value : nullptr;
}
MaterialTexture& ShaderValues::texture_slot(std::string_view n) { return texture_named(textures, n); }
const MaterialTexture* ShaderValues::find_texture(std::string_view n) const { return find_named(textures, n); }

// ---- Material

Material::Material(Shader* shader) { set_shader(shader); }

std::unique_ptr<Material> Material::clone() const {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->copy_properties_from(*this);
    return m;
}

// Replaces the value lists whole instead of merging them, and leaves `name` alone, which is why
// clone() sets it separately.
void Material::copy_properties_from(const Material& other) {
    shader_name = other.shader_name;
    // Asks through shader() so that a source not yet bound gets its lookup first.
    shader_ = other.shader();
    resolved_ = true;
    render_queue_override = other.render_queue_override;
    floats = other.floats;
    colors = other.colors;
    vectors = other.vectors;
    textures = other.textures;
}

// Const because it only fills the mutable cache. After a hit the cached pointer is returned, so
// writing shader_name directly no longer changes the result; set_shader keeps name and pointer
// together.
Shader* Material::shader() const {
    if (!resolved_ && !shader_name.empty()) {
        shader_ = Shader::find(shader_name);
        resolved_ = shader_ != nullptr;  // a list loaded later can still supply it
    }
    return shader_;
}

// Null is a valid choice: it empties the name and leaves the material without a shader.
void Material::set_shader(Shader* s) {
    shader_ = s;
    resolved_ = true;
    shader_name = s ? s->name() : std::string();
}

int Material::render_queue() const {
    // 0 counts as an override; any negative value defers to the shader, or to 2000 when there is
    // none.
    if (render_queue_override >= 0) return render_queue_override;
    Shader* s = shader();
    return s ? s->render_queue() : 2000;
}

bool Material::has_property(std::string_view prop) const {
    Shader* s = shader();
    return s && s->has_property(prop);
}

void Material::set_float(std::string_view n, float v) { set_named(floats, n, v); }
float Material::get_float(std::string_view n) const {
    // Presence decides, not the value: a material holding _Cutoff 0 returns 0 even when the global
    // is 0.5.
    if (auto* e = find_named(floats, n)) return e->value;
    return Shader::global_float(n);
}
void Material::set_color(std::string_view n, Color c) { set_named(colors, n, c); }
Color Material::get_color(std::string_view n) const {
    if (auto* e = find_named(colors, n)) return e->value;
    return Shader::global_color(n);
}
void Material::set_vector(std::string_view n, Vec4 v) { set_named(vectors, n, v); }
Vec4 Material::get_vector(std::string_view n) const {
    if (auto* e = find_named(vectors, n)) return e->value;
    return Shader::global_vector(n);
}
void Material::set_texture(std::string_view n, Texture* t) { texture_named(textures, n).texture = t; }
Texture* Material::get_texture(std::string_view n) const {
    // An entry whose texture was set to null still counts as the material's own and hides the
    // global one.
    if (auto* e = find_named(textures, n)) return e->texture.get();
    return Shader::global_texture(n);
}
void Material::set_texture_offset(std::string_view n, Vec2 o) { texture_named(textures, n).offset = o; }
// Offsets and scales do not fall back to the global texture's; a missing entry gives the neutral
// value.
Vec2 Material::get_texture_offset(std::string_view n) const {
    auto* e = find_named(textures, n);
    return e ? e->offset : Vec2{0, 0};
}
void Material::set_texture_scale(std::string_view n, Vec2 s) { texture_named(textures, n).scale = s; }
Vec2 Material::get_texture_scale(std::string_view n) const {
    auto* e = find_named(textures, n);
    return e ? e->scale : Vec2{1, 1};
}

// ---- MaterialPropertyBlock

float MaterialPropertyBlock::get_float(std::string_view n) const {
    // Globals are not consulted. A caller that must tell an unset value from a stored 0 can look
    // it up through values(), where a miss is null.
    const float* f = values_.find_float(n);
    return f ? *f : 0.0f;
}
Color MaterialPropertyBlock::get_color(std::string_view n) const {
    const Color* c = values_.find_color(n);
    return c ? *c : Color::clear();
}
Vec4 MaterialPropertyBlock::get_vector(std::string_view n) const {
    const Vec4* v = values_.find_vector(n);
    return v ? *v : Vec4{};
}
Texture* MaterialPropertyBlock::get_texture(std::string_view n) const {
    const MaterialTexture* t = values_.find_texture(n);
    return t ? t->texture.get() : nullptr;
}

}  // namespace eng
