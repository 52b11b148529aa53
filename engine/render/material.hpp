#pragma once
// Shaders by name and materials that hold shader values. Nothing is compiled or drawn: the
// shader list (names, properties, whether the device runs them) comes from the project.
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"

namespace eng {

class Shader {
public:
    const std::string& name() const { return name_; }
    const std::vector<std::string>& properties() const { return properties_; }
    bool has_property(std::string_view p) const;
    bool is_supported() const { return supported_; }
    int render_queue() const { return queue_; }
    int maximum_lod = INT_MAX;

    // None when the project lists no shader of that name.
    static Shader* find(std::string_view name);
    // Adds (or replaces the properties of) a shader of this engine.
    static Shader* declare(std::string name, std::vector<std::string> properties, bool supported = true,
                           int render_queue = 2000);
    // Reads the "shaders" list of a project document:
    //   "shaders":[{"name":"Unlit/Texture","properties":["_MainTex"],"supported":true,"queue":2000}]
    // Returns the problems found (each entry is skipped); a document without the list adds nothing.
    static std::vector<std::string> load_list(std::string_view project_json);
    // The same checks, declaring nothing.
    static std::vector<std::string> check_list(std::string_view project_json);

    // Values every material sees unless it sets its own.
    static void set_global_float(std::string_view name, float v);
    static float global_float(std::string_view name);
    static void set_global_color(std::string_view name, Color c);
    static Color global_color(std::string_view name);
    static void set_global_vector(std::string_view name, Vec4 v);
    static Vec4 global_vector(std::string_view name);
    static void set_global_texture(std::string_view name, Texture* t);
    static Texture* global_texture(std::string_view name);
    static int global_maximum_lod();
    static void set_global_maximum_lod(int lod);

private:
    friend struct ShaderLibrary;
    static std::vector<std::string> read_list(std::string_view project_json, bool declare_them);
    std::string name_;
    std::vector<std::string> properties_;
    bool supported_ = true;
    int queue_ = 2000;
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    static void describe(TypeBuilder<MaterialFloat>& b) {
        b.field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
    }
};
struct MaterialColor {
    std::string name;
    Color value;
    static void describe(TypeBuilder<MaterialColor>& b) {
        b.field("name", &MaterialColor::name).field("value", &MaterialColor::value);
    }
};
struct MaterialVector {
    std::string name;
    Vec4 value;
    static void describe(TypeBuilder<MaterialVector>& b) {
        b.field("name", &MaterialVector::name).field("value", &MaterialVector::value);
    }
};
struct MaterialTexture {
    std::string name;
    AssetRef<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    static void describe(TypeBuilder<MaterialTexture>& b) {
        b.field("name", &MaterialTexture::name)
            .field("texture", &MaterialTexture::texture)
            .field("offset", &MaterialTexture::offset)
            .field("scale", &MaterialTexture::scale);
    }
};

// Named values; the few a material or block holds are found by a short scan.
struct ShaderValues {
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    void set_float(std::string_view n, float v);
    const float* find_float(std::string_view n) const;
    void set_color(std::string_view n, Color c);
    const Color* find_color(std::string_view n) const;
    void set_vector(std::string_view n, Vec4 v);
    const Vec4* find_vector(std::string_view n) const;
    MaterialTexture& texture_slot(std::string_view n);
    const MaterialTexture* find_texture(std::string_view n) const;
    bool empty() const { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
    void clear() { *this = ShaderValues(); }
};

// Content form: {"type":"eng.Material","fields":{"shader":"Unlit/Texture","render_queue":-1,
//   "floats":[{"name":"_Cutoff","value":0.5}],"colors":[{"name":"_Color","value":"#FF0000"}],
//   "textures":[{"name":"_MainTex","texture":{"$asset":"tex/wall"},"scale":[2,2]}]}}
class Material : public Asset {
public:
    Material() = default;
    explicit Material(Shader* shader);

    std::string name;
    std::string shader_name;
    int render_queue_override = -1;  // -1: the shader's queue
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    // A new material with this one's shader and values, named the same.
    std::unique_ptr<Material> clone() const;
    void copy_properties_from(const Material& other);

    Shader* shader() const;
    void set_shader(Shader* s);
    int render_queue() const;
    void set_render_queue(int q) { render_queue_override = q; }

    // Whether the material's shader declares the property (false without a shader).
    bool has_property(std::string_view prop) const;

    void set_float(std::string_view n, float v);
    float get_float(std::string_view n) const;  // the material's, else the global value, else 0
    void set_color(std::string_view n, Color c);
    Color get_color(std::string_view n) const;
    Color color() const { return get_color("_Color"); }
    void set_color(Color c) { set_color("_Color", c); }
    void set_vector(std::string_view n, Vec4 v);
    Vec4 get_vector(std::string_view n) const;
    void set_texture(std::string_view n, Texture* t);
    Texture* get_texture(std::string_view n) const;
    Texture* main_texture() const { return get_texture("_MainTex"); }
    void set_main_texture(Texture* t) { set_texture("_MainTex", t); }
    void set_texture_offset(std::string_view n, Vec2 o);
    Vec2 get_texture_offset(std::string_view n) const;
    void set_texture_scale(std::string_view n, Vec2 s);
    Vec2 get_texture_scale(std::string_view n) const;

    static void describe(TypeBuilder<Material>& b) {
        b.field("name", &Material::name)
            .field("shader", &Material::shader_name)
            .field("render_queue", &Material::render_queue_override)
            .field("floats", &Material::floats)
            .field("colors", &Material::colors)
            .field("vectors", &Material::vectors)
            .field("textures", &Material::textures);
    }

private:
    mutable Shader* shader_ = nullptr;  // resolved from shader_name on first use
    mutable bool resolved_ = false;
};

// Per-renderer overrides that leave the shared material alone.
class MaterialPropertyBlock {
public:
    void set_float(std::string_view n, float v) { values_.set_float(n, v); }
    float get_float(std::string_view n) const;
    void set_color(std::string_view n, Color c) { values_.set_color(n, c); }
    Color get_color(std::string_view n) const;
    void set_vector(std::string_view n, Vec4 v) { values_.set_vector(n, v); }
    Vec4 get_vector(std::string_view n) const;
    void set_texture(std::string_view n, Texture* t) { values_.texture_slot(n).texture = t; }
    Texture* get_texture(std::string_view n) const;
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }
    const ShaderValues& values() const { return values_; }

private:
    ShaderValues values_;
};

}  // namespace eng
