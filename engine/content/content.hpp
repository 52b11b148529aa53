#pragma once
// The content database: every designer file of a content folder, parsed, checked and resolved
// when it is opened, so a bad file stops start-up with every error listed, and building a
// scene or instantiating a template later cannot fail.
//
// Layout (JSON with // and /* */ comments):
//   project.json           {"first_scene":"Boot","tags":["Player"],"layers":["Default", ... up to 32],
//                           "shaders":[{"name":"Unlit/Texture","properties":["_MainTex"]}],
//                           "quality":{"levels":["Low","High"],"default":1}}
//   assets/**.json         {"type":"ns.Type","fields":{...}}
//   templates/**.json      an object description (below)
//   resources/**.json      an asset when it has a top-level "type", else a template
//   resources/**.txt|.bytes  text or binary, loadable as eng.TextAsset
//   scenes/<Name>.json     {"roots":[object, ...]}
//
// Identity is the path without extension inside its folder ("combat/attacks/jab"). Assets,
// templates and texts are three namespaces; the same identity twice in one namespace is an error.
//
// Object description:
//   {"name":"Enemy","tag":"Player","layer":"UI" or 5,"active":true,
//    "transform":{"pos":[x,y,z],"euler":[x,y,z],"scale":[x,y,z]},
//    "components":[{"type":"ui.Label","enabled":true,"fields":{...}}],
//    "children":[object or template child, ...]}
// Template child (also allowed as a scene root):
//   {"$template":"fx/hit","name":...,"tag":...,"layer":...,"active":...,"transform":{...},
//    "overrides":{"Label":{"text":"..."}}}      overrides: fields of its root's components, by type
//
// Field values by kind:
//   bool, int, int64, float, double, string   JSON scalars (an int must be a whole number in range)
//   enum        a value name or a number
//   vec2/3/4, quat   [x,y,(z),(w)] or {"x":..,"y":..}
//   color       [r,g,b] / [r,g,b,a] / {"r","g","b","a"} / "#RRGGBB" / "#RRGGBBAA"
//   curve       {"keys":[{"time":t,"value":v,"in":slope,"out":slope}],"pre":"Clamp","post":"Loop"}
//               (in/out default to 0, "inf"/"-inf" makes a step; wraps: Clamp, Loop, PingPong)
//   vector      [element, ...];  record: {field: value, ...}
//   asset       {"$asset":"id"}, inline {"$type":"ns.Type","fields":{...}}, or null
//   object      {"$obj":"path"} or null
//   component   {"$obj":"path"} (first component of the field's type) or {"$obj":"path","$comp":"Type"}, or null
//   template    {"$template":"id"} or null
// Object paths stay within one file: in a scene they start with a root's name ("Root/Child");
// in a template they start below its root ("Child/Sub"), and "." is the root itself.
// A field left out keeps its C++ default.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/world/world.hpp"

namespace eng {

struct ContentError {
    std::string file;     // relative to the content folder, e.g. "assets/combat/jab.json"
    std::string pointer;  // JSON pointer into it; empty when the error is about the whole file
    std::string message;

    // "file:pointer: message", or "file: message" for a whole-file error.
    std::string text() const;
};

// A component as loaded: its prototype holds the described fields, ready to be copied.
struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::shared_ptr<void> prototype;  // a Component* made by type->create(), never in a world
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 euler{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<size_t> children;  // indices into the owning list
    int parent = -1;
};

// Objects of one template or scene, parents before children. References between them are
// held in prototypes as handles {slot 0, generation 2 + i} naming targets[i]; slot 0 never
// holds anything, so such a handle reads as null if it ever escapes.
struct ObjectGraph {
    struct Target {
        size_t object = 0;
        int component = -1;  // -1: the object itself
    };
    std::vector<ObjectDesc> objects;
    std::vector<size_t> roots;
    std::vector<Target> targets;
};

class Template {
public:
    const std::string& name() const { return name_; }  // identity, e.g. "fx/hit"
    const ObjectDesc& root() const { return graph_.objects.front(); }
    const ObjectGraph& graph() const { return graph_; }
    bool in_resources() const { return in_resources_; }

private:
    friend class ContentLoader;
    std::string name_;
    ObjectGraph graph_;
    bool in_resources_ = false;
};

class Content : public SceneSource {
public:
    // Reads a content folder. On any error returns null, with every error appended.
    static std::unique_ptr<Content> open(const std::string& folder, std::vector<ContentError>& errors);
    // The same from files in memory, keyed by path relative to the content folder.
    static std::unique_ptr<Content> from_files(const std::map<std::string, std::string>& files,
                                               std::vector<ContentError>& errors);
    ~Content() override;

    // project.json
    const std::string& first_scene() const;
    // Gives the current engine the project's tags, layer names, shader list and quality table.
    void apply_project() const;
    const std::vector<std::string>& tags() const;
    bool is_tag_declared(std::string_view tag) const;  // "Untagged" is no tag
    const std::array<std::string, 32>& layer_names() const;
    int layer_of(std::string_view name) const;                                 // -1 when no layer has that name
    uint32_t layer_mask(std::initializer_list<std::string_view> names) const;  // unknown names add nothing
    uint32_t layer_mask(const std::vector<std::string>& names) const;

    Asset* find_asset(std::string_view id) const;
    template <class T>
    T* asset(std::string_view id) const {
        return dynamic_cast<T*>(find_asset(id));
    }
    const Template* find_template(std::string_view id) const;
    std::vector<std::string> scene_names() const;
    std::vector<std::string> asset_ids() const;
    std::vector<std::string> template_ids() const;

    bool has_scene(std::string_view name) const override;
    std::vector<Object*> build_scene(World& world, std::string_view name) override;

    // resources/ only.
    Asset* resource_asset(std::string_view path) const;  // a .json asset, else a .txt/.bytes TextAsset
    const Template* resource_template(std::string_view path) const;
    const TextAsset* resource_text(std::string_view path) const;
    bool resource_exists(std::string_view path) const;

private:
    friend class ContentLoader;
    Content();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Loads from resources/ of the content bound on this thread (one Engine per thread; whoever
// owns the Content binds it, and a Content unbinds itself when it goes).
class Resources {
public:
    static void bind(const Content* content);
    static const Content* bound();

    // An asset of type T (none when the path holds another kind), or for T = Template a template.
    template <class T>
    static auto load(std::string_view path) {
        const Content* c = bound();
        if constexpr (std::is_same_v<T, Template>) {
            return c ? c->resource_template(path) : nullptr;
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "Resources::load<T> needs an asset type or Template");
            return c ? dynamic_cast<T*>(c->resource_asset(path)) : static_cast<T*>(nullptr);
        }
    }
    static const std::string* load_text(std::string_view path);  // .txt or .bytes
    static bool exists(std::string_view path);
};

// Copies of templates and live objects. The copy's root is named source name + "(Clone)";
// described fields are copied, references to objects and components inside the source point
// into the copy, others are kept; then the world wakes the copy (creation, enabled hooks).
// With pos and rot the root is placed there in world space; without, it keeps the source's
// local transform under `parent`.
Object* instantiate(World& world, const Template& source, Vec3 pos, Quat rot, Object* parent = nullptr);
Object* instantiate(World& world, const Template& source, Object* parent = nullptr);
Object* instantiate(World& world, Object& source, Vec3 pos, Quat rot, Object* parent = nullptr);
Object* instantiate(World& world, Object& source, Object* parent = nullptr);

// Builds the roots of a graph with add_component_raw, fields copied, no hooks run.
std::vector<Object*> build_graph(World& world, const ObjectGraph& graph, Object* parent);

}  // namespace eng
