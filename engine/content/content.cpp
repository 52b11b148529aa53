/*
 * Turns a map of file paths to texts into linked assets, templates and scenes, then answers
 * lookups in them. ContentLoader works in passes over the shared Impl: it reads the project
 * settings, parses files and creates empty assets and templates, fills the assets, builds the
 * object graphs, and last runs the types' own checks. Creating before filling lets references
 * point in either direction. Problems are collected in one error list instead of stopping the
 * work, and steps compare the list's size before and after to learn whether they succeeded. The
 * Resources functions at the end read from the Content bound to the calling thread and fall back
 * to texts added to the current engine.
 */
#include "engine/content/content.hpp"

#include "engine/content/outside_resources.hpp"
#include "engine/json/reader.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/material.hpp"
#include "engine/world/engine.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace eng {

using nlohmann::json;

// An empty pointer stands for the file as a whole and is left out. File "scenes/a.json" with
// pointer "/roots/0" and message "m" gives "scenes/a.json:/roots/0: m".
std::string ContentError::text() const {
    return pointer.empty() ? file + ": " + message : file + ":" + pointer + ": " + message;
}

// `owned` holds the asset objects; `assets` and `texts` are lookup tables of plain pointers into
// it, so an entry there must not outlive its object. The transparent comparators let lookups take
// a string_view without building a string.
struct Content::Impl {
    std::string first_scene;
    json shaders = json::array();  // the project's shader list, declared per engine by apply_project
    // Empty when project.json has no "quality" entry; apply_project then leaves the platform's
    // quality settings as they are.
    std::optional<Quality> quality;
    // Declared tags in project order. "Untagged" is not among them, because objects may use it
    // without a declaration.
    std::vector<std::string> tags;
    // The index is the layer number; an empty string marks a layer without a name.
    std::array<std::string, 32> layers;

    std::vector<std::unique_ptr<Asset>> owned;  // named, inline and text assets
    // Named assets by identity. Inline assets are not listed here and can be reached just through
    // the field that holds them.
    std::map<std::string, Asset*, std::less<>> assets;
    // The keys of `assets` that came from resources/, which is what separates assets open to
    // run-time lookup by path from the rest.
    std::set<std::string, std::less<>> resource_assets;
    std::map<std::string, TextAsset*, std::less<>> texts;  // resources/ only
    // Held by pointer so that a template's address stays fixed: fields take a TemplateRef to a
    // template that may not have been built yet.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, ObjectGraph, std::less<>> scenes;
};

namespace {

// Depth counts from 0 at the root, so an object at depth 128 is still accepted and one at 129 is
// an error. A nested template starts again from 0 in its own build.
constexpr int kMaxDepth = 128;

// Appends a key to a JSON Pointer, escaping the two characters that have a meaning there: key
// "a/b~c" becomes "/a~1b~0c". Without the escape, a slash in a key would read as two steps.
std::string child_ptr(const std::string& ptr, std::string_view key) {
    std::string out = ptr;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Digits need no escaping, so the index is appended as it is.
std::string child_ptr(const std::string& ptr, size_t index) { return ptr + "/" + std::to_string(index); }

// Fewer than ten digits keeps the value at 999999999 or below, so the std::stoul calls made after
// this test cannot overflow.
bool is_index(std::string_view s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A check names list items by index; where content wrote the list as an object (keyed
// records), the pointer names the item's key instead, so it points into the file as written.
std::string written_pointer(const json& fields, const std::string& pointer) {
    // Follows the pointer through the JSON while copying it. With fields
    // {"moves":{"jab":{},"kick":{}}}, the pointer "/moves/1/damage" comes out as
    // "/moves/kick/damage".
    std::string out;
    const json* node = &fields;
    size_t pos = 0;
    // Each round takes one segment, from a slash up to the next slash or the end. A pointer that
    // does not start with a slash skips the loop.
    while (pos < pointer.size() && pointer[pos] == '/') {
        size_t next = pointer.find('/', pos + 1);
        std::string seg = pointer.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        pos = next == std::string::npos ? pointer.size() : next;
        if (node && node->is_object()) {
            // A real key is tried before an index, so an object that has a key "1" is followed by
            // that name and not by position.
            if (auto it = node->find(seg); it != node->end()) {
                node = &*it;
            } else if (is_index(seg) && std::stoul(seg) < node->size()) {
                // Position counts items in the object's iteration order, which is also the order
                // read_keyed fills its list in, so index and key belong to the same item.
                auto item = node->begin();
                std::advance(item, long(std::stoul(seg)));
                out = child_ptr(out, item.key());
                node = &*item;
                continue;
            } else {
                // The pointer names something that is not in the JSON, such as a field left at its
                // default. With no node to follow, the remaining segments are copied unchanged.
                node = nullptr;
            }
        } else if (node && node->is_array() && is_index(seg) && std::stoul(seg) < node->size()) {
            node = &(*node)[std::stoul(seg)];
        } else {
            node = nullptr;
        }
        out += "/" + seg;
    }
    // Adds whatever the loop did not consume; for a well-formed pointer this is empty.
    return out + pointer.substr(pos);
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
bool starts_with(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }

// Removes the last extension only, and only when its dot comes after the last slash:
// "combat/jab.json" gives "combat/jab", "a.b.json" gives "a.b", and "v1.2/hero" stays whole.
std::string strip_extension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string last_segment(std::string_view id) {
    size_t slash = id.rfind('/');
    return std::string(slash == std::string_view::npos ? id : id.substr(slash + 1));
}

// Empty parts are kept: "" gives one empty part and "a//b" gives "a", "" and "b". The result
// therefore has at least one element, which find_object relies on when it looks at the first part.
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        out.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// Gives -1 for a character that is not a hexadecimal digit, which the color reader uses to reject
// the string.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Maps {slot 0, gen 2 + i} handles of one graph onto another graph's targets (template nesting)
// or onto live handles (building).
class GraphRemap : public RefRemap {
public:
    // The function must write slot and gen itself when it has a mapping; map() ignores its result,
    // so a handle it leaves alone keeps its old value.
    explicit GraphRemap(std::function<bool(size_t target, uint32_t& slot, uint32_t& gen)> fn) : fn_(std::move(fn)) {}
    void map(uint32_t& slot, uint32_t& gen) const override {
        // Handles of the form {0, 2 + i} are graph-local, so gen 2 is target 0 and gen 5 is target
        // 3. The empty handle {0, 0} and handles with another slot pass through unchanged.
        if (slot != 0 || gen < 2) return;
        fn_(size_t(gen - 2), slot, gen);
    }

private:
    std::function<bool(size_t, uint32_t&, uint32_t&)> fn_;
};

// A void pointer does not know how to delete its object, so the deleter keeps the type and calls
// its destroy(). The type must have a create function; callers turn abstract types away first.
std::shared_ptr<void> make_prototype(const TypeInfo* type) {
    void* p = type->create();
    return std::shared_ptr<void>(p, [type](void* q) { type->destroy(q); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
class ContentLoader {
public:
    // The error list belongs to the caller and may already hold entries, so success is judged by
    // growth of the list and not by its being empty.
    ContentLoader(Content& content, std::vector<ContentError>& errors) : d_(*content.impl_), errors_(errors) {}

    void run(const std::map<std::string, std::string>& files);

private:
    // The document is kept after creation because filling is a later pass. `asset` stays null when
    // create_asset rejected the file, and the filling pass then skips it.
    struct AssetFile {
        std::string file, id;
        json doc;
        Asset* asset = nullptr;
    };
    // `tmpl` points to the object owned by the content's template map. `state` both prevents a
    // second build and exposes a template that is reached again while it is being built.
    struct TemplateFile {
        std::string file, id;
        json doc;
        Template* tmpl = nullptr;
        int state = 0;  // 0 not built, 1 building, 2 built, 3 failed
    };
    struct SceneFile {
        std::string file, name;
        json doc;
    };

    // Where object references resolve while a template or scene is read.
    struct Scope {
        // The graph being built; the lookups in it are by index, since its object list grows
        // during the build.
        ObjectGraph* graph = nullptr;
        // Chooses how object paths start: at a named root in a scene, or at the single root object
        // in a template.
        bool scene = false;
        // Maps an (object, component) pair to its place in graph->targets; component -1 means the
        // object itself.
        std::map<std::pair<size_t, int>, size_t> target_of;

        // Returns the target index for a pair, adding it on first use, so several fields that
        // point at one component share one target. The index comes from the list's size before the
        // push, which is where push_back then puts the entry.
        size_t target(size_t object, int component) {
            auto [it, fresh] = target_of.emplace(std::make_pair(object, component), graph->targets.size());
            if (fresh) graph->targets.push_back({object, component});
            return it->second;
        }
    };
    // A component whose fields are read once every object of its file exists.
    struct PendingFill {
        // Object and component are kept as indices because both lists can move while nodes are
        // added. `fields` points into the file's parsed document, which must stay in place until
        // fill_pending has run.
        size_t object;
        size_t component;
        const json* fields;
        std::string ptr;
    };
    // What a read needs to know about its surroundings. Scope and pending are null for assets and
    // project settings, where object references have nothing to resolve against. `file` is a
    // reference, so the string must outlive the context.
    struct Ctx {
        const std::string& file;
        Scope* scope;
        std::vector<PendingFill>* pending;
    };

    // Records a problem and lets the caller go on, so one load can report many mistakes. Any entry
    // added here makes from_files return null.
    void error(const std::string& file, const std::string& ptr, std::string msg) {
        errors_.push_back(ContentError{file, ptr, std::move(msg)});
    }

    // Assets whose types check themselves, run once every asset is filled (a check may look
    // through references to other assets). `ptr` points at the asset's fields.
    struct PendingCheck {
        // The file name and pointer are copied because the check runs in a later pass than the
        // read that queued it.
        const Asset* asset;
        std::string file, ptr;
    };
    std::vector<PendingCheck> checks_;
    // `errors_before` is the size of the error list from before the asset was read. Errors inside
    // its inline assets land in the same list, so they also keep the outer asset from being
    // queued.
    void check_later(const Asset* a, const std::string& file, const std::string& ptr, size_t errors_before) {
        if (errors_.size() == errors_before)
            checks_.push_back({a, file, ptr});  // a half-read asset only echoes its errors
    }
    // Walks from the asset's own type up through its bases and runs the checks found on the way.
    // Problem pointers are relative to the asset's fields, hence the prefix.
    void run_checks() {
        for (const PendingCheck& pc : checks_)
            for (const TypeInfo* t = &pc.asset->type(); t; t = t->base)
                if (t->check)
                    for (const CheckProblem& p : t->check(pc.asset)) error(pc.file, pc.ptr + p.pointer, p.message);
    }
    // The kind is named in JSON terms by the library, for example "wrong kind: expected bool, got
    // string".
    void wrong(const Ctx& c, const std::string& ptr, std::string_view expected, const json& got) {
        error(c.file, ptr, "wrong kind: expected " + std::string(expected) + ", got " + got.type_name());
    }
    // Only `allowed` keys may appear; reports the others. False when j isn't an object.
    bool check_keys(const Ctx& c, const std::string& ptr, const json& j,
                    std::initializer_list<std::string_view> allowed, std::string_view what) {
        // The result tells just whether the value is an object. Unknown keys are reported but
        // still give true, so callers go on to read the known keys; the grown error list is what
        // marks the failure.
        if (!j.is_object()) {
            wrong(c, ptr, what, j);
            return false;
        }
        for (const auto& [key, _] : j.items()) {
            bool ok = false;
            for (std::string_view a : allowed) ok = ok || key == a;
            if (!ok) error(c.file, child_ptr(ptr, key), "unknown key \"" + key + "\" in " + std::string(what));
        }
        return true;
    }

    std::optional<json> parse(const std::string& file, const std::string& text);
    void read_project(const std::string& file, const json& doc);
    void create_asset(AssetFile& a, bool in_resources);
    void read_fields(const TypeInfo& type, void* self, const json& fields, const std::string& ptr, const Ctx& c);
    void read(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c);
    void read_record(const TypeInfo& rec, void* p, const json& j, const std::string& ptr, const Ctx& c);
    // The after-read hooks of the type and its bases, with the keys of the object read (none for
    // an asset written without fields).
    void run_after_read(const TypeInfo& type, void* p, const json* fields);
    // Reads an asset's "fields" (at fields_ptr in file), runs its after-read hooks when they read
    // cleanly, and queues its checks.
    void fill_asset(const TypeInfo& type, Asset* asset, const json& doc, const std::string& file,
                    const std::string& fields_ptr);
    void read_keyed(const ValueType& vt, const TypeInfo& rec, void* p, const json& j, const std::string& ptr,
                    const Ctx& c);
    bool read_floats(const json& j, const std::string& ptr, const Ctx& c, const char* names, size_t min_n, size_t max_n,
                     float* out, std::string_view kind);
    void read_curve(void* p, const json& j, const std::string& ptr, const Ctx& c);
    void read_asset(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c);
    void read_ref(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c);
    const Template* read_template_ref(const json& j, const std::string& ptr, const Ctx& c);
    int find_object(const Scope& s, std::string_view path) const;

    bool build_template(TemplateFile& t);
    void build_scene_file(SceneFile& s);
    long build_node(const json& j, const std::string& ptr, int parent, int depth, bool is_root,
                    const std::string& default_name, const Ctx& c);
    void read_node_common(ObjectDesc& node, const json& j, const std::string& ptr, const Ctx& c);
    long expand_template(const json& j, const std::string& ptr, int parent, const Ctx& c);
    void fill_pending(const Ctx& c);

    Content::Impl& d_;
    std::vector<ContentError>& errors_;
    std::vector<AssetFile> asset_files_;
    // Must not grow once building starts: build_template and expand_template hold references to
    // its elements, and pending fills point into their documents.
    std::vector<TemplateFile> template_files_;
    // Identity to position in template_files_, filled after the file loop; expand_template uses it
    // to build a nested template on demand.
    std::map<std::string, size_t, std::less<>> template_index_;
    std::vector<SceneFile> scene_files_;
};

std::optional<json> ContentLoader::parse(const std::string& file, const std::string& text) {
    // The loader below walks a document recursively, and bundles hand it downloaded assets.
    std::string why;
    // The limits apply while parsing, before any recursive reading starts. On failure the error
    // carries an empty pointer, as it concerns the whole file.
    std::optional<json> doc = parse_json(text, why, kDesignerJsonLimits);
    if (!doc) error(file, "", why);
    return doc;
}

// Reads the settings independently of each other, so a mistake in one does not hide mistakes in
// the next. It must run before templates and scenes, whose tags and layers are checked against the
// lists stored here.
void ContentLoader::read_project(const std::string& file, const json& doc) {
    Ctx c{file, nullptr, nullptr};
    if (!check_keys(c, "", doc, {"first_scene", "tags", "layers", "shaders", "quality"}, "project settings")) return;
    if (auto it = doc.find("shaders"); it != doc.end()) {
        if (!it->is_array()) {
            wrong(c, "/shaders", "array of shaders", *it);
        } else {
            // Checked here, on a throwaway list, so a bad entry stops start-up like any content error.
            json only = json::object({{"shaders", *it}});
            // The checker takes text, so the list is wrapped as {"shaders":[...]}, the same shape
            // apply_project hands to Shader::load_list.
            for (const std::string& problem : Shader::check_list(only.dump())) error(file, "/shaders", problem);
            // Stored even when entries were bad, since the reported errors already keep the
            // content from being handed out.
            d_.shaders = *it;
        }
    }
    if (auto it = doc.find("quality"); it != doc.end()) {
        try {
            // Quality reports a bad value by throwing std::invalid_argument; the handler turns it
            // into a content error so that loading goes on.
            d_.quality = Quality::from_json(*it);
        } catch (const std::invalid_argument& e) {
            error(file, "/quality", std::string("bad value: ") + e.what());
        }
    }
    // Only presence and kind are tested here. Whether the scene exists is tested at the end of
    // run(), after the scene files were read.
    if (auto it = doc.find("first_scene"); it == doc.end())
        error(file, "", "missing \"first_scene\"");
    else if (!it->is_string())
        wrong(c, "/first_scene", "string", *it);
    else
        d_.first_scene = it->get<std::string>();

    if (auto it = doc.find("tags"); it != doc.end()) {
        if (!it->is_array()) {
            wrong(c, "/tags", "array of strings", *it);
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& t = (*it)[i];
                std::string ptr = child_ptr("/tags", i);
                if (!t.is_string()) {
                    wrong(c, ptr, "string", t);
                    continue;
                }
                std::string tag = t.get<std::string>();
                // "Untagged" is reserved: objects may carry it without a declaration, so declaring
                // it would give it two meanings.
                if (tag.empty() || tag == "Untagged")
                    error(file, ptr, "bad value: \"" + tag + "\" cannot be declared as a tag");
                else if (std::find(d_.tags.begin(), d_.tags.end(), tag) != d_.tags.end())
                    error(file, ptr, "tag \"" + tag + "\" declared twice");
                else
                    d_.tags.push_back(tag);
            }
        }
    }
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_array()) {
            wrong(c, "/layers", "array of strings", *it);
        } else if (it->size() > 32) {
            error(file, "/layers", "bad value: " + std::to_string(it->size()) + " layers, at most 32");
        } else {
            d_.layers = {};  // the list replaces the lone "Default" of a project without one
            for (size_t i = 0; i < it->size(); ++i) {
                const json& l = (*it)[i];
                std::string ptr = child_ptr("/layers", i);
                if (!l.is_string()) {
                    wrong(c, ptr, "string", l);
                    continue;
                }
                std::string name = l.get<std::string>();
                // Empty names may repeat, because they just hold a number's place:
                // ["Default","","Water"] makes Water layer 2.
                if (!name.empty() && std::find(d_.layers.begin(), d_.layers.end(), name) != d_.layers.end())
                    error(file, ptr, "layer \"" + name + "\" declared twice");
                else
                    d_.layers[i] = name;
            }
        }
    }
}

// Makes the object with its default values and registers it, without reading its fields. On a
// problem it returns early with a.asset still null, and nothing is registered.
void ContentLoader::create_asset(AssetFile& a, bool in_resources) {
    Ctx c{a.file, nullptr, nullptr};
    if (!check_keys(c, "", a.doc, {"type", "fields"}, "asset")) return;
    auto type_it = a.doc.find("type");
    if (type_it == a.doc.end()) {
        error(a.file, "", "missing \"type\"");
        return;
    }
    if (!type_it->is_string()) {
        wrong(c, "/type", "type name", *type_it);
        return;
    }
    std::string name = type_it->get<std::string>();
    const TypeInfo* type = find_type(name);
    if (!type) {
        error(a.file, "/type", "unknown type \"" + name + "\"");
        return;
    }
    if (type->kind != TypeKind::Asset) {
        error(a.file, "/type", "wrong kind: " + type->qualified + " is not an asset type");
        return;
    }
    // A type without a create function cannot be instantiated; this test also protects the
    // create() call below.
    if (!type->create) {
        error(a.file, "/type", "bad value: " + type->qualified + " is abstract");
        return;
    }
    // The same identity can come from two folders: assets/combat/jab.json and
    // resources/combat/jab.json are both "combat/jab". The loop looks up the earlier file for the
    // message; the entry being created has a null asset and cannot match itself.
    if (auto it = d_.assets.find(a.id); it != d_.assets.end()) {
        for (const AssetFile& other : asset_files_)
            if (other.asset == it->second) {
                error(a.file, "", "identity \"" + a.id + "\" is also used by " + other.file);
                return;
            }
    }
    // The cast relies on the kind test above: an Asset type's create() gives the address of an
    // Asset.
    std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
    AssetAccess::stamp(*asset, type, a.id);
    a.asset = asset.get();
    d_.assets.emplace(a.id, asset.get());
    if (in_resources) d_.resource_assets.insert(a.id);
    // Ownership moves last, because the pointers stored above are taken from the unique_ptr, which
    // is empty after the move.
    d_.owned.push_back(std::move(asset));
}

// Sets the fields named in the JSON and leaves the others alone. They keep the type's defaults, or
// in a template override the values copied from the nested template.
void ContentLoader::read_fields(const TypeInfo& type, void* self, const json& fields, const std::string& ptr,
                                const Ctx& c) {
    if (!fields.is_object()) {
        wrong(c, ptr, "object of fields", fields);
        return;
    }
    for (const auto& [key, value] : fields.items()) {
        std::string fptr = child_ptr(ptr, key);
        const FieldInfo* f = type.find_field(key);
        if (!f) {
            error(c.file, fptr, "unknown field \"" + key + "\" of " + type.qualified);
            continue;
        }
        // `at` turns the owner's address into the field's address; the field's value type then
        // decides how the JSON is read into it.
        read(*f->type, f->at(self), value, fptr, c);
    }
}

// Reads a small vector from an array, by position, or from an object, by the letters in `names`.
// The caller fills `out` with the current values first, so {"y":3} changes y alone. On false the
// array may be partly written and the caller must drop it.
bool ContentLoader::read_floats(const json& j, const std::string& ptr, const Ctx& c, const char* names, size_t min_n,
                                size_t max_n, float* out, std::string_view kind) {
    auto number = [&](const json& v, const std::string& vptr, float& dst) {
        if (!v.is_number()) {
            wrong(c, vptr, "number", v);
            return false;
        }
        double x = v.get<double>();
        // Written as a negated <= so that NaN, which fails every comparison, is rejected too. A
        // number such as 1e39 is above FLT_MAX and is refused before the narrowing cast.
        if (!(std::fabs(x) <= double(FLT_MAX))) {
            error(c.file, vptr, "bad value: out of range for a float");
            return false;
        }
        dst = float(x);
        return true;
    };
    std::string expected = std::string(kind) + " as [" + std::to_string(min_n) +
                           (min_n == max_n ? "" : "-" + std::to_string(max_n)) + " numbers] or {\"" + names[0] +
                           "\",...}";
    if (j.is_array()) {
        if (j.size() < min_n || j.size() > max_n) {
            error(c.file, ptr, "bad value: " + expected + ", got " + std::to_string(j.size()) + " numbers");
            return false;
        }
        bool ok = true;
        // number() stands before `&& ok`, so it runs for every element and every bad one is
        // reported, not just the first.
        for (size_t i = 0; i < j.size(); ++i) ok = number(j[i], child_ptr(ptr, i), out[i]) && ok;
        return ok;
    }
    if (j.is_object()) {
        bool ok = true;
        for (const auto& [key, v] : j.items()) {
            // strchr also finds the terminating zero, at an offset equal to the count of letters.
            // The bound test below turns that away, so a key holding a zero character cannot write
            // past the components.
            const char* hit = key.size() == 1 ? std::strchr(names, key[0]) : nullptr;
            if (!hit || size_t(hit - names) >= max_n) {
                error(c.file, child_ptr(ptr, key), "unknown key \"" + key + "\" in " + std::string(kind));
                ok = false;
                continue;
            }
            ok = number(v, child_ptr(ptr, key), out[hit - names]) && ok;
        }
        return ok;
    }
    wrong(c, ptr, expected, j);
    return false;
}

// Reads one JSON value into the constructed value at `p`, whose real type must match vt.kind. A
// scalar with an error keeps its old value. Containers call back in here for their items, so
// nesting in the JSON becomes recursion.
void ContentLoader::read(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c) {
    switch (vt.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return wrong(c, ptr, "bool", j);
            *static_cast<bool*>(p) = j.get<bool>();
            return;
        case FieldKind::Int:
        case FieldKind::Int64: {
            // The library counts unsigned numbers as integers too. A number written with a
            // fraction, such as 1.0, is not an integer and is refused.
            if (!j.is_number_integer()) return wrong(c, ptr, vt.kind == FieldKind::Int ? "int" : "int64", j);
            bool narrow = vt.kind == FieldKind::Int;
            // The unsigned form is tested first because reading a value above INT64_MAX as int64_t
            // would wrap to a negative number and pass as valid. For an Int field, 3000000000
            // already stops here.
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > uint64_t(narrow ? INT32_MAX : INT64_MAX))
                    return error(c.file, ptr, "bad value: " + std::to_string(u) + " is out of range");
            }
            int64_t v = j.get<int64_t>();
            // After the unsigned test this mainly catches negative numbers below INT32_MIN.
            if (narrow && (v < INT32_MIN || v > INT32_MAX))
                return error(c.file, ptr, "bad value: " + std::to_string(v) + " is out of range");
            if (narrow)
                *static_cast<int32_t*>(p) = int32_t(v);
            else
                *static_cast<int64_t*>(p) = v;
            return;
        }
        case FieldKind::Float: {
            if (!j.is_number()) return wrong(c, ptr, "float", j);
            double v = j.get<double>();
            if (!(std::fabs(v) <= double(FLT_MAX))) return error(c.file, ptr, "bad value: out of range for a float");
            *static_cast<float*>(p) = float(v);
            return;
        }
        case FieldKind::Double:
            if (!j.is_number()) return wrong(c, ptr, "double", j);
            *static_cast<double*>(p) = j.get<double>();
            return;
        case FieldKind::String:
            if (!j.is_string()) return wrong(c, ptr, "string", j);
            *static_cast<std::string*>(p) = j.get<std::string>();
            return;
        case FieldKind::Enum: {
            // May be null when the enum's type is not known. A number is then stored without a
            // membership test, while a name cannot be resolved and is an error.
            const TypeInfo* e = vt.target();
            if (j.is_number_integer()) {
                if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX))
                    return error(c.file, ptr, "bad value: out of range");
                // Safe from wrapping because larger unsigned values were refused just above.
                const int64_t number = j.get<int64_t>();
                if (e && !e->enum_accepts(number))
                    return error(c.file, ptr,
                                 "bad value: " + std::to_string(number) + " is not a value of " + e->qualified);
                vt.set_int(p, number);
                return;
            }
            if (!j.is_string()) return wrong(c, ptr, "enum name or number", j);
            std::string name = j.get<std::string>();
            if (e)
                for (const auto& [n, v] : e->enum_values)
                    if (n == name) {
                        vt.set_int(p, v);
                        return;
                    }
            return error(
                c.file, ptr,
                "bad value: \"" + name + "\" is not a value of " + (e ? e->qualified : std::string("the enum")));
        }
        case FieldKind::Vec2: {
            auto& v = *static_cast<Vec2*>(p);
            // Starting from the current value is what lets the object form name some components
            // and keep the others. The array has room for four floats, the most read_floats is
            // asked for.
            float f[4] = {v.x, v.y};
            if (read_floats(j, ptr, c, "xy", 2, 2, f, "vec2")) v = Vec2{f[0], f[1]};
            return;
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<Vec3*>(p);
            float f[4] = {v.x, v.y, v.z};
            if (read_floats(j, ptr, c, "xyz", 3, 3, f, "vec3")) v = Vec3{f[0], f[1], f[2]};
            return;
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<Vec4*>(p);
            float f[4] = {v.x, v.y, v.z, v.w};
            if (read_floats(j, ptr, c, "xyzw", 4, 4, f, "vec4")) v = Vec4{f[0], f[1], f[2], f[3]};
            return;
        }
        case FieldKind::Quat: {
            auto& v = *static_cast<Quat*>(p);
            float f[4] = {v.x, v.y, v.z, v.w};
            if (read_floats(j, ptr, c, "xyzw", 4, 4, f, "quat")) v = Quat{f[0], f[1], f[2], f[3]};
            return;
        }
        case FieldKind::Color: {
            auto& v = *static_cast<Color*>(p);
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                // Seven characters are the # and three pairs of digits, nine add a pair for alpha.
                // Both lengths are odd, which keeps s[i + 1] in range in the loop below.
                bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
                float ch[4] = {0, 0, 0, 1};
                // i runs over 1, 3, 5 and 7, so i / 2 gives channels 0 to 3. "#FF8000" gives red
                // 1, green 128/255 or about 0.5, blue 0, and alpha stays 1.
                for (size_t i = 1; ok && i < s.size(); i += 2) {
                    int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
                    ok = hi >= 0 && lo >= 0;
                    if (ok) ch[i / 2] = float(hi * 16 + lo) / 255.0f;
                }
                if (!ok) return error(c.file, ptr, "bad value: \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
                v = Color{ch[0], ch[1], ch[2], ch[3]};
                return;
            }
            // An array of three numbers means an opaque color, so alpha starts at 1. The object
            // form keeps the current alpha when "a" is not given.
            float f[4] = {v.r, v.g, v.b, j.is_array() ? 1.0f : v.a};
            if (read_floats(j, ptr, c, "rgba", 3, 4, f, "color")) v = Color{f[0], f[1], f[2], f[3]};
            return;
        }
        case FieldKind::Curve: return read_curve(p, j, ptr, c);
        case FieldKind::Vector: {
            // A list of records whose type names a key field may also be written as an object,
            // with the keys standing for that field.
            if (j.is_object() && vt.element->kind == FieldKind::Record && vt.element->target)
                if (const TypeInfo* rec = vt.element->target(); rec && !rec->key_field.empty())
                    return read_keyed(vt, *rec, p, j, ptr, c);
            if (!j.is_array()) return wrong(c, ptr, "array", j);
            // Shrinking to zero first drops the old items, so the new ones start fresh. Resizing
            // straight to the new size would let values from the defaults or a nested template
            // show through where the JSON leaves a field out.
            vt.resize(p, 0);
            vt.resize(p, j.size());
            for (size_t i = 0; i < j.size(); ++i) read(*vt.element, vt.at(p, i), j[i], child_ptr(ptr, i), c);
            return;
        }
        case FieldKind::Record: {
            const TypeInfo* rec = vt.target();
            if (!rec) return error(c.file, ptr, "bad value: the record type of this field is not registered");
            // An object can be the record itself or the value of its shorthand field. It counts as
            // the record when it is empty, when at least one key is a field, or when there is no
            // shorthand.
            if (j.is_object()) {
                bool own = j.empty();
                // One known key is enough, so a misspelled key beside a correct one is reported as
                // an unknown field of the record. For a record with a Vec3 shorthand and no field
                // x, {"x":1} goes to the shorthand instead.
                for (const auto& [key, value] : j.items()) own = own || rec->find_field(key);
                if (own || rec->shorthand.empty()) return read_record(*rec, p, j, ptr, c);
            }
            if (!rec->shorthand.empty()) {
                // The whole JSON value is read into the named field, so errors point at the value
                // as written, without a step for the field.
                const FieldInfo* f = rec->find_field(rec->shorthand);
                if (!f) return error(c.file, ptr, "bad value: " + rec->qualified + " has no field " + rec->shorthand);
                return read(*f->type, f->at(p), j, ptr, c);
            }
            if (rec->from_scalar && (j.is_boolean() || j.is_number() || j.is_string())) {
                if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX))
                    return error(c.file, ptr, "bad value: out of range");
                // The order of the tests matters: integers also count as numbers, so they are
                // picked out first to reach the int64_t form and not become doubles.
                Value v = j.is_boolean()          ? Value(j.get<bool>())
                          : j.is_number_integer() ? Value(j.get<int64_t>())
                          : j.is_number()         ? Value(j.get<double>())
                                                  : Value(j.get<std::string>());
                if (!rec->from_scalar(p, v)) return wrong(c, ptr, "value of " + rec->qualified, j);
                return;
            }
            // Other kinds end up here so that read_fields reports the value as not being an object
            // of fields.
            return read_record(*rec, p, j, ptr, c);
        }
        case FieldKind::Asset: return read_asset(vt, p, j, ptr, c);
        case FieldKind::Object:
        case FieldKind::Component: return read_ref(vt, p, j, ptr, c);
        case FieldKind::Template: {
            if (j.is_null()) {
                *static_cast<TemplateRef*>(p) = TemplateRef();
                return;
            }
            // Just the template's address is taken, so the template may still be unbuilt, or may
            // even be the one being built. A failed lookup has reported its error and leaves the
            // field unchanged.
            if (const Template* t = read_template_ref(j, ptr, c)) *static_cast<TemplateRef*>(p) = TemplateRef(t);
            return;
        }
    }
}

// The type's hooks see a record only after its fields read without an error, so they do not work
// on a half-read one.
void ContentLoader::read_record(const TypeInfo& rec, void* p, const json& j, const std::string& ptr, const Ctx& c) {
    size_t before = errors_.size();
    read_fields(rec, p, j, ptr, c);
    if (!j.is_object() || errors_.size() != before) return;
    run_after_read(rec, p, &j);
}

// `doc` is the whole asset object, {"type",...} in a file or {"$type",...} inline, so named and
// inline assets share this path. A missing "fields" is valid: the hooks run with no keys and the
// checks are queued.
void ContentLoader::fill_asset(const TypeInfo& type, Asset* asset, const json& doc, const std::string& file,
                               const std::string& fields_ptr) {
    const size_t before = errors_.size();
    const json* fields = nullptr;
    if (auto f = doc.find("fields"); f != doc.end()) {
        Ctx c{file, nullptr, nullptr};  // assets hold no object references
        read_fields(type, asset, *f, fields_ptr, c);
        fields = &*f;
    }
    if (errors_.size() == before) run_after_read(type, asset, fields);
    check_later(asset, file, fields_ptr, before);
}

// Runs the hooks from the type itself up to its bases, and gives each the names of the keys that
// were present. A hook can thus tell a field that was written from one left at its default.
void ContentLoader::run_after_read(const TypeInfo& type, void* p, const json* fields) {
    // Few types have the hook; the others should not pay for a copy of their keys.
    const TypeInfo* first = &type;
    while (first && !first->after_read) first = first->base;
    if (!first) return;
    std::vector<std::string> keys;
    if (fields && fields->is_object())
        for (const auto& [key, _] : fields->items()) keys.push_back(key);
    for (const TypeInfo* t = first; t; t = t->base)
        if (t->after_read) t->after_read(p, keys);
}

// Reads {"jab":{...},"kick":{...}} as a list of two records whose key field holds "jab" and
// "kick". nlohmann::json keeps object keys sorted, so the list is in key order and not in the
// order of the file.
void ContentLoader::read_keyed(const ValueType& vt, const TypeInfo& rec, void* p, const json& j, const std::string& ptr,
                               const Ctx& c) {
    const FieldInfo* key = rec.find_field(rec.key_field);
    const FieldInfo* value = rec.value_field.empty() ? nullptr : rec.find_field(rec.value_field);
    // The key field must exist and be a string, since it is written through a string pointer
    // below. A value field is optional, but when named it must exist.
    if (!key || key->type->kind != FieldKind::String || (!rec.value_field.empty() && !value))
        return error(c.file, ptr, "bad value: " + rec.qualified + " names no string key field");
    // Emptied first for the same reason as in read(): old items must not show through.
    vt.resize(p, 0);
    vt.resize(p, j.size());
    size_t i = 0;
    for (const auto& [k, v] : j.items()) {
        void* item = vt.at(p, i++);
        std::string iptr = child_ptr(ptr, k);
        // With a value field, {"jab":5} puts 5 in that field; without one, the JSON value is the
        // whole record. The key is written after the read, so it wins over a key field given
        // inside the record.
        if (value)
            read(*value->type, value->at(item), v, iptr, c);
        else
            read(*vt.element, item, v, iptr, c);
        *static_cast<std::string*>(key->at(item)) = k;
    }
}

// Works on copies of the wraps and keys and replaces the curve at the end. Parts missing from the
// JSON keep their current values.
void ContentLoader::read_curve(void* p, const json& j, const std::string& ptr, const Ctx& c) {
    if (!check_keys(c, ptr, j, {"keys", "pre", "post"}, "curve")) return;
    auto& curve = *static_cast<AnimationCurve*>(p);
    auto wrap = [&](const char* key, CurveWrap& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        std::string wptr = child_ptr(ptr, key);
        if (!it->is_string()) return wrong(c, wptr, "\"Clamp\", \"Loop\" or \"PingPong\"", *it);
        std::string w = it->get<std::string>();
        if (w == "Clamp")
            out = CurveWrap::Clamp;
        else if (w == "Loop")
            out = CurveWrap::Loop;
        else if (w == "PingPong")
            out = CurveWrap::PingPong;
        else
            error(c.file, wptr, "bad value: \"" + w + "\" is not Clamp, Loop or PingPong");
    };
    // A tangent is a number, or "inf"/"-inf" for a step.
    auto number = [&](const json& v, const std::string& vptr, float& out) {
        // The infinite values must be tested before the number test, as they are strings in JSON,
        // which has no literal for infinity.
        if (v.is_string() && (v == "inf" || v == "-inf")) {
            out = v == "inf" ? INFINITY : -INFINITY;
            return;
        }
        if (!v.is_number()) return wrong(c, vptr, "number", v);
        double x = v.get<double>();
        if (!(std::fabs(x) <= double(FLT_MAX))) return error(c.file, vptr, "bad value: out of range for a float");
        out = float(x);
    };
    CurveWrap pre = curve.pre_wrap, post = curve.post_wrap;
    wrap("pre", pre);
    wrap("post", post);
    std::vector<Keyframe> keys = curve.keys;
    if (auto it = j.find("keys"); it != j.end()) {
        std::string kptr = child_ptr(ptr, "keys");
        // Returning here leaves the whole curve as it was, including wraps that were read
        // correctly.
        if (!it->is_array()) return wrong(c, kptr, "array of keys", *it);
        // A "keys" list replaces the current keys as a whole; it is not merged with them.
        keys.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            std::string iptr = child_ptr(kptr, i);
            if (!check_keys(c, iptr, k, {"time", "value", "in", "out"}, "curve key")) continue;
            Keyframe key;
            if (!k.contains("time") || !k.contains("value")) {
                error(c.file, iptr, "bad value: a key needs \"time\" and \"value\"");
                continue;
            }
            number(k["time"], child_ptr(iptr, "time"), key.time);
            number(k["value"], child_ptr(iptr, "value"), key.value);
            if (k.contains("in")) number(k["in"], child_ptr(iptr, "in"), key.in_tangent);
            if (k.contains("out")) number(k["out"], child_ptr(iptr, "out"), key.out_tangent);
            // Needed because the shared number reader also takes "inf", which has no meaning as a
            // point in time.
            if (!std::isfinite(key.time)) error(c.file, child_ptr(iptr, "time"), "bad value: a key's time is a number");
            keys.push_back(key);
        }
    }
    // The new object replaces the old one entirely, so the wraps have to be assigned after this
    // line; set before it, they would be lost.
    curve = AnimationCurve(std::move(keys));
    curve.pre_wrap = pre;
    curve.post_wrap = post;
}

// Accepts null for none, {"$asset":id} for an existing asset, or {"$type":...} for one defined on
// the spot.
void ContentLoader::read_asset(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c) {
    if (j.is_null()) {
        vt.set_asset(p, nullptr);
        return;
    }
    const TypeInfo* want = vt.target();
    std::string want_name = want ? want->qualified : std::string("asset");
    if (!j.is_object() || (!j.contains("$asset") && !j.contains("$type")))
        return wrong(c, ptr, "{\"$asset\":id} or {\"$type\":..,\"fields\":..} for " + want_name, j);
    if (j.contains("$asset")) {
        if (!check_keys(c, ptr, j, {"$asset"}, "asset reference")) return;
        const json& id_j = j["$asset"];
        if (!id_j.is_string()) return wrong(c, child_ptr(ptr, "$asset"), "asset identity", id_j);
        std::string id = id_j.get<std::string>();
        Asset* a = nullptr;
        // Named assets come before text resources, so where both use an identity the named one is
        // taken. Both tables are complete by now, because run() goes through the files before it
        // fills any asset.
        if (auto it = d_.assets.find(id); it != d_.assets.end())
            a = it->second;
        else if (auto t = d_.texts.find(id); t != d_.texts.end())
            a = t->second;
        if (!a) return error(c.file, ptr, "unresolved asset \"" + id + "\"");
        // set_asset refuses an asset of the wrong type and returns false, for example a text
        // resource named by a field that wants a material.
        if (!vt.set_asset(p, a))
            error(c.file, ptr, "wrong kind: asset \"" + id + "\" is a " + a->type().qualified + ", not a " + want_name);
        return;
    }
    // An inline asset, owned by the content like a named one.
    if (!check_keys(c, ptr, j, {"$type", "fields"}, "inline asset")) return;
    const json& type_j = j["$type"];
    if (!type_j.is_string()) return wrong(c, child_ptr(ptr, "$type"), "type name", type_j);
    const TypeInfo* type = find_type(type_j.get<std::string>());
    if (!type) return error(c.file, child_ptr(ptr, "$type"), "unknown type \"" + type_j.get<std::string>() + "\"");
    if (type->kind != TypeKind::Asset || (want && !type->is_a(*want)))
        return error(c.file, child_ptr(ptr, "$type"), "wrong kind: " + type->qualified + " is not a " + want_name);
    if (!type->create) return error(c.file, child_ptr(ptr, "$type"), "bad value: " + type->qualified + " is abstract");
    std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
    // The path joins file and pointer, for example "assets/hero.json#/fields/skin", so an inline
    // asset can be traced back to its place in the file.
    AssetAccess::stamp(*asset, type, c.file + "#" + ptr);
    Asset* raw = asset.get();
    // Handed over before filling. The fields may hold further inline assets that make `owned`
    // grow, but that moves the owning pointers and not the objects, so `raw` stays valid.
    d_.owned.push_back(std::move(asset));
    // Filling goes back through read(), so inline assets can nest. fill_asset makes its own
    // context without a scope, so even inside a scene an inline asset cannot refer to objects.
    fill_asset(*type, raw, j, c.file, child_ptr(ptr, "fields"));
    vt.set_asset(p, raw);
}

// Walks a slash-separated path of names and returns the object's index, or -1. Where siblings
// share a name, the first one is taken.
int ContentLoader::find_object(const Scope& s, std::string_view path) const {
    const auto& objects = s.graph->objects;
    if (objects.empty()) return -1;
    auto child_named = [&](const std::vector<size_t>& list, const std::string& name) -> int {
        for (size_t i : list)
            if (objects[i].name == name) return int(i);
        return -1;
    };
    std::vector<std::string> parts = split_path(path);
    int at;
    size_t first;
    if (s.scene) {
        // Scene paths begin with a root's name, as in "Player/Arm". The root list must therefore
        // be complete before references are read.
        at = child_named(s.graph->roots, parts[0]);
        first = 1;
    } else {
        // Template paths begin below the root, which is object 0: "Arm/Hand" looks for Arm among
        // the root's children. A lone "." or an empty path means the root itself, and the walk is
        // skipped.
        at = 0;
        first = (parts.size() == 1 && (parts[0] == "." || parts[0].empty())) ? 1 : 0;
    }
    for (size_t i = first; i < parts.size() && at >= 0; ++i) at = child_named(objects[size_t(at)].children, parts[i]);
    return at;
}

// Turns a path into a graph-local handle. No live object exists yet, so the field gets slot 0 and
// a number that stands for a target until the graph is copied or built.
void ContentLoader::read_ref(const ValueType& vt, void* p, const json& j, const std::string& ptr, const Ctx& c) {
    if (j.is_null()) {
        // The pair {0, 0} means no reference; GraphRemap leaves it alone.
        vt.set_ref(p, 0, 0);
        return;
    }
    bool comp = vt.kind == FieldKind::Component;
    if (!j.is_object() || !j.contains("$obj"))
        return wrong(c, ptr, comp ? "{\"$obj\":path} or {\"$obj\":path,\"$comp\":type}" : "{\"$obj\":path}", j);
    if (comp ? !check_keys(c, ptr, j, {"$obj", "$comp"}, "component reference")
             : !check_keys(c, ptr, j, {"$obj"}, "object reference"))
        return;
    if (!c.scope) return error(c.file, ptr, "bad value: object references only work inside a scene or template");
    const json& path_j = j["$obj"];
    if (!path_j.is_string()) return wrong(c, child_ptr(ptr, "$obj"), "object path", path_j);
    std::string path = path_j.get<std::string>();
    int obj = find_object(*c.scope, path);
    if (obj < 0) return error(c.file, ptr, "unresolved object \"" + path + "\"");
    if (!comp) {
        // The offset of 2 keeps target 0 apart from the empty handle: target 0 is stored as gen 2,
        // target 3 as gen 5. Component -1 marks the object itself.
        vt.set_ref(p, 0, uint32_t(2 + c.scope->target(size_t(obj), -1)));
        return;
    }
    const TypeInfo* field_type = vt.target ? vt.target() : nullptr;
    const TypeInfo* want = field_type;
    if (auto it = j.find("$comp"); it != j.end()) {
        if (!it->is_string()) return wrong(c, child_ptr(ptr, "$comp"), "type name", *it);
        want = find_type(it->get<std::string>());
        if (!want) return error(c.file, child_ptr(ptr, "$comp"), "unknown type \"" + it->get<std::string>() + "\"");
        // "$comp" may narrow the field's type but not leave it, as the field could not hold such a
        // component.
        if (want->kind != TypeKind::Component || (field_type && !want->is_a(*field_type)))
            return error(c.file, child_ptr(ptr, "$comp"),
                         "wrong kind: " + want->qualified + " is not a " +
                             (field_type ? field_type->qualified : std::string("component type")));
    }
    const auto& comps = c.scope->graph->objects[size_t(obj)].components;
    for (size_t k = 0; k < comps.size(); ++k) {
        // Takes the first component that fits, derived types included. With no wanted type at all,
        // the object's first component is used.
        if (!want || comps[k].type->is_a(*want)) {
            vt.set_ref(p, 0, uint32_t(2 + c.scope->target(size_t(obj), int(k))));
            return;
        }
    }
    error(c.file, ptr,
          "unresolved component: \"" + path + "\" has no " + (want ? want->qualified : std::string("component")));
}

// Finds the template by identity without building it. Null means that the error has been reported
// already.
const Template* ContentLoader::read_template_ref(const json& j, const std::string& ptr, const Ctx& c) {
    if (!j.is_object() || !j.contains("$template")) {
        wrong(c, ptr, "{\"$template\":id}", j);
        return nullptr;
    }
    if (!check_keys(c, ptr, j, {"$template"}, "template reference")) return nullptr;
    const json& id_j = j["$template"];
    if (!id_j.is_string()) {
        wrong(c, child_ptr(ptr, "$template"), "template identity", id_j);
        return nullptr;
    }
    auto it = d_.templates.find(id_j.get<std::string>());
    if (it == d_.templates.end()) {
        error(c.file, ptr, "unresolved template \"" + id_j.get<std::string>() + "\"");
        return nullptr;
    }
    return it->second.get();
}

// ---------------------------------------------------------------------------------------------
void ContentLoader::read_node_common(ObjectDesc& node, const json& j, const std::string& ptr, const Ctx& c) {
    // Changes just the properties present in the JSON. expand_template depends on this to lay a
    // child's settings over those copied from the nested template's root.
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            node.name = it->get<std::string>();
        else
            wrong(c, child_ptr(ptr, "name"), "string", *it);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        std::string tptr = child_ptr(ptr, "tag");
        if (!it->is_string()) {
            wrong(c, tptr, "string", *it);
        } else {
            std::string tag = it->get<std::string>();
            if (tag != "Untagged" && std::find(d_.tags.begin(), d_.tags.end(), tag) == d_.tags.end())
                error(c.file, tptr, "bad value: tag \"" + tag + "\" is not declared in project.json");
            else
                node.tag = tag;
        }
    }
    if (auto it = j.find("layer"); it != j.end()) {
        std::string lptr = child_ptr(ptr, "layer");
        if (it->is_string()) {
            std::string name = it->get<std::string>();
            // An empty name would match the first unnamed layer, so it is treated as not found.
            auto at = name.empty() ? d_.layers.end() : std::find(d_.layers.begin(), d_.layers.end(), name);
            if (at == d_.layers.end())
                error(c.file, lptr, "bad value: layer \"" + name + "\" is not declared in project.json");
            else
                node.layer = int(at - d_.layers.begin());
        } else if (it->is_number_integer()) {
            // Large unsigned values are replaced by 32 before the signed conversion, which could
            // wrap them into the valid range. The message prints the original number.
            int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > 31 ? 32 : it->get<int64_t>();
            if (v < 0 || v > 31)
                error(c.file, lptr, "bad value: layer " + it->dump() + " is not in 0..31");
            else
                node.layer = int(v);
        } else {
            wrong(c, lptr, "layer name or number", *it);
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            node.active = it->get<bool>();
        else
            wrong(c, child_ptr(ptr, "active"), "bool", *it);
    }
    if (auto it = j.find("transform"); it != j.end()) {
        std::string tptr = child_ptr(ptr, "transform");
        if (check_keys(c, tptr, *it, {"pos", "euler", "scale"}, "transform")) {
            const ValueType& v3 = value_type_of<Vec3>();
            // The current vector is the starting value, so {"pos":{"x":1}} moves x and keeps y and
            // z.
            if (auto p = it->find("pos"); p != it->end()) read(v3, &node.position, *p, child_ptr(tptr, "pos"), c);
            if (auto p = it->find("euler"); p != it->end()) read(v3, &node.euler, *p, child_ptr(tptr, "euler"), c);
            if (auto p = it->find("scale"); p != it->end()) read(v3, &node.scale, *p, child_ptr(tptr, "scale"), c);
        }
    }
}

// Adds an object and everything below it to the graph, and returns its index or -1 when no object
// was made. Component fields are not read here but queued, because they may name objects that come
// later in the file.
long ContentLoader::build_node(const json& j, const std::string& ptr, int parent, int depth, bool is_root,
                               const std::string& default_name, const Ctx& c) {
    if (depth > kMaxDepth) {
        error(c.file, ptr, "bad value: objects nested deeper than " + std::to_string(kMaxDepth));
        return -1;
    }
    if (!j.is_object()) {
        wrong(c, ptr, "object description", j);
        return -1;
    }
    // An object with "$template" is a copy of that template, with its own set of allowed keys.
    if (j.contains("$template")) return expand_template(j, ptr, parent, c);
    check_keys(c, ptr, j, {"name", "tag", "layer", "active", "transform", "components", "children"}, "object");

    ObjectGraph& g = *c.scope->graph;
    // Kept as an index and not as a reference, since adding children can move the object list.
    size_t index = g.objects.size();
    g.objects.emplace_back();
    g.objects[index].parent = parent;
    // A template's root takes the last part of its identity as its default name. Scene roots pass
    // false for is_root and start as "Object" like other objects.
    g.objects[index].name = is_root ? default_name : "Object";
    if (parent >= 0) g.objects[size_t(parent)].children.push_back(index);
    read_node_common(g.objects[index], j, ptr, c);

    if (auto it = j.find("components"); it != j.end()) {
        std::string cptr = child_ptr(ptr, "components");
        if (!it->is_array()) {
            wrong(c, cptr, "array of components", *it);
        } else {
            for (size_t k = 0; k < it->size(); ++k) {
                const json& cj = (*it)[k];
                std::string kptr = child_ptr(cptr, k);
                if (!check_keys(c, kptr, cj, {"type", "enabled", "fields"}, "component")) continue;
                auto t = cj.find("type");
                if (t == cj.end()) {
                    error(c.file, kptr, "missing \"type\"");
                    continue;
                }
                if (!t->is_string()) {
                    wrong(c, child_ptr(kptr, "type"), "type name", *t);
                    continue;
                }
                const TypeInfo* type = find_type(t->get<std::string>());
                if (!type) {
                    error(c.file, child_ptr(kptr, "type"), "unknown type \"" + t->get<std::string>() + "\"");
                    continue;
                }
                if (type->kind != TypeKind::Component) {
                    error(c.file, child_ptr(kptr, "type"),
                          "wrong kind: " + type->qualified + " is not a component type");
                    continue;
                }
                if (!type->create) {
                    error(c.file, child_ptr(kptr, "type"), "bad value: " + type->qualified + " is abstract");
                    continue;
                }
                ComponentDesc desc;
                desc.type = type;
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    if (e->is_boolean())
                        desc.enabled = e->get<bool>();
                    else
                        wrong(c, child_ptr(kptr, "enabled"), "bool", *e);
                }
                // The instance is made at once with default fields, so the component already
                // exists for references when the queued fields are read.
                desc.prototype = make_prototype(type);
                auto& comps = g.objects[index].components;
                // Bad entries above are skipped, so a component's place in this list can be lower
                // than k. The queued fill below therefore uses the list's size and not k.
                comps.push_back(std::move(desc));
                if (auto f = cj.find("fields"); f != cj.end())
                    c.pending->push_back({index, comps.size() - 1, &*f, child_ptr(kptr, "fields")});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        std::string chptr = child_ptr(ptr, "children");
        if (!it->is_array()) {
            wrong(c, chptr, "array of objects", *it);
        } else {
            for (size_t k = 0; k < it->size(); ++k)
                build_node((*it)[k], child_ptr(chptr, k), int(index), depth + 1, false, "", c);
        }
    }
    // The object is returned even if parts of it had errors, so its siblings and children are
    // still examined.
    return long(index);
}

// Copies a built template's whole graph to the end of the current graph, then lays the child's
// settings and overrides over the copied root.
long ContentLoader::expand_template(const json& j, const std::string& ptr, int parent, const Ctx& c) {
    check_keys(c, ptr, j, {"$template", "name", "tag", "layer", "active", "transform", "overrides"}, "template child");
    const json& id_j = j["$template"];
    std::string tptr = child_ptr(ptr, "$template");
    if (!id_j.is_string()) {
        wrong(c, tptr, "template identity", id_j);
        return -1;
    }
    std::string id = id_j.get<std::string>();
    auto found = template_index_.find(id);
    if (found == template_index_.end()) {
        error(c.file, ptr, "unresolved template \"" + id + "\"");
        return -1;
    }
    TemplateFile& nested = template_files_[found->second];
    // State 1 means that this call came from inside that template's own build, as when A contains
    // B and B contains A. Going on would recurse without end.
    if (nested.state == 1) {
        error(c.file, ptr, "bad value: template \"" + id + "\" contains itself");
        return -1;
    }
    // Builds the nested template now if that has not happened yet, so the order of the files does
    // not matter.
    if (!build_template(nested)) return -1;  // its own errors are already listed

    ObjectGraph& g = *c.scope->graph;
    // Never the same graph as `g`, as a template still being built was refused above; the copy
    // loop can read from it while `g` grows.
    const ObjectGraph& src = nested.tmpl->graph();
    // Nested object i becomes object base + i here, so every copied index is shifted by this
    // amount.
    size_t base = g.objects.size();
    // Inner references of the nested template become targets of this graph.
    GraphRemap remap([&](size_t target, uint32_t& slot, uint32_t& gen) {
        if (target >= src.targets.size()) return false;
        const ObjectGraph::Target& t = src.targets[target];
        slot = 0;
        // With base 5, a nested target {object 2, component 0} becomes the pair {7, 0}. If that is
        // target 3 of this graph, the field gets gen 5.
        gen = uint32_t(2 + c.scope->target(base + t.object, t.component));
        return true;
    });
    for (const ObjectDesc& s : src.objects) {
        ObjectDesc n;
        n.name = s.name;
        n.tag = s.tag;
        n.layer = s.layer;
        n.active = s.active;
        n.position = s.position;
        n.euler = s.euler;
        n.scale = s.scale;
        // The nested root has no parent of its own and takes the one passed in; the others keep
        // their relations, shifted by base.
        n.parent = s.parent >= 0 ? int(base) + s.parent : parent;
        for (size_t ch : s.children) n.children.push_back(base + ch);
        for (const ComponentDesc& sc : s.components) {
            ComponentDesc dc;
            dc.type = sc.type;
            dc.enabled = sc.enabled;
            // Each copy gets an instance of its own, so overrides filled in later do not reach
            // back into the nested template.
            dc.prototype = make_prototype(sc.type);
            sc.type->copy_fields(dc.prototype.get(), sc.prototype.get());
            n.components.push_back(std::move(dc));
        }
        g.objects.push_back(std::move(n));
    }
    // The copied fields still hold target numbers of the nested graph. They are translated before
    // overrides are read, because overrides write numbers of this graph, and translating those
    // would point them elsewhere.
    for (size_t i = base; i < g.objects.size(); ++i)
        for (ComponentDesc& dc : g.objects[i].components) remap_refs(*dc.type, dc.prototype.get(), remap);
    // The root is the first object a template build creates, so its copy sits at base.
    if (parent >= 0) g.objects[size_t(parent)].children.push_back(base);

    read_node_common(g.objects[base], j, ptr, c);
    if (auto it = j.find("overrides"); it != j.end()) {
        std::string optr = child_ptr(ptr, "overrides");
        if (!it->is_object()) {
            wrong(c, optr, "object of component types", *it);
        } else {
            for (const auto& [key, fields] : it->items()) {
                std::string kptr = child_ptr(optr, key);
                const TypeInfo* type = find_type(key);
                if (!type) {
                    error(c.file, kptr, "unknown type \"" + key + "\"");
                    continue;
                }
                // Overrides reach just the root's components. The first one that is of the named
                // type or derived from it is taken, so a base type name works too.
                const auto& comps = g.objects[base].components;
                size_t k = 0;
                while (k < comps.size() && !comps[k].type->is_a(*type)) ++k;
                if (k == comps.size()) {
                    error(c.file, kptr, "bad value: the root of \"" + id + "\" has no " + type->qualified);
                    continue;
                }
                // Queued like ordinary fields, so an override may refer to any object of the
                // enclosing file. Fields it does not mention keep the nested template's values.
                c.pending->push_back({base, k, &fields, kptr});
            }
        }
    }
    return long(base);
}

// Reads the queued component fields once the graph is complete. Reading adds targets but no
// objects or components, so the reference to the description stays valid in the loop.
void ContentLoader::fill_pending(const Ctx& c) {
    for (const PendingFill& f : *c.pending) {
        ComponentDesc& desc = c.scope->graph->objects[f.object].components[f.component];
        size_t before = errors_.size();
        read_fields(*desc.type, desc.prototype.get(), *f.fields, f.ptr, c);
        if (errors_.size() != before) continue;  // a half-read instance would only echo its field errors
        // The types' checks run here on each cleanly read instance, from its own type up to the
        // bases. A component without fields or overrides is not queued and so is not checked.
        for (const TypeInfo* t = desc.type; t; t = t->base)
            if (t->check)
                for (const CheckProblem& p : t->check(desc.prototype.get()))
                    error(c.file, f.ptr + written_pointer(*f.fields, p.pointer), p.message);
    }
}

// Builds a template at most once; later calls return the remembered outcome. Both run() and
// expand_template call it.
bool ContentLoader::build_template(TemplateFile& t) {
    if (t.state == 2) return true;
    if (t.state == 3) return false;
    // Set before any node is built, so a nested use of this template finds it in progress.
    t.state = 1;
    size_t before = errors_.size();
    // Each template has its own scope and queue, so building one in the middle of another does not
    // mix their targets.
    Scope scope;
    scope.graph = &t.tmpl->graph_;
    std::vector<PendingFill> pending;
    Ctx c{t.file, &scope, &pending};
    // The last part of the identity is the root's default name: "props/crate" gives "crate".
    long root = build_node(t.doc, "", -1, 0, true, last_segment(t.id), c);
    if (root >= 0) scope.graph->roots.push_back(size_t(root));
    fill_pending(c);
    // Errors of nested templates built along the way count as well, so a template that contains a
    // failed one fails too.
    t.state = (errors_.size() == before && root >= 0) ? 2 : 3;
    return t.state == 2;
}

void ContentLoader::build_scene_file(SceneFile& s) {
    // The entry is made before the document is examined, so a scene without "roots" still exists
    // under its name. Map nodes do not move, so the reference stays valid.
    ObjectGraph& g = d_.scenes[s.name];
    Scope scope;
    scope.graph = &g;
    scope.scene = true;
    std::vector<PendingFill> pending;
    Ctx c{s.file, &scope, &pending};
    if (!check_keys(c, "", s.doc, {"roots"}, "scene")) return;
    auto roots = s.doc.find("roots");
    if (roots == s.doc.end()) return;  // an empty scene
    if (!roots->is_array()) return wrong(c, "/roots", "array of objects", *roots);
    for (size_t k = 0; k < roots->size(); ++k) {
        long r = build_node((*roots)[k], child_ptr("/roots", k), -1, 0, false, "", c);
        if (r >= 0) g.roots.push_back(size_t(r));
    }
    // Must follow the loop: object paths in a scene start at the root list, and a reference may
    // name a root that comes last.
    fill_pending(c);
}

// ---------------------------------------------------------------------------------------------
void ContentLoader::run(const std::map<std::string, std::string>& files) {
    register_engine_types();  // text resources load as eng.TextAsset

    // A missing or unreadable project file is an error, but the other files are still read so that
    // their mistakes are listed as well.
    auto project = files.find("project.json");
    if (project == files.end()) {
        error("project.json", "", "missing: a content folder needs project.json");
    } else if (auto doc = parse(project->first, project->second)) {
        read_project(project->first, *doc);
    }

    std::map<std::string, std::string> template_owner;  // identity -> file
    // The map is sorted by path, so when two files share an identity, the one later in that order
    // gets the error.
    for (const auto& [file, text] : files) {
        bool json_file = ends_with(file, ".json");
        if (starts_with(file, "resources/") && (ends_with(file, ".txt") || ends_with(file, ".bytes"))) {
            // Ten is the length of "resources/": "resources/dialog/intro.txt" gives the identity
            // "dialog/intro".
            std::string id = strip_extension(file.substr(10));
            if (d_.texts.count(id)) {
                error(file, "", "identity \"" + id + "\" is also used by another text or binary resource");
                continue;
            }
            auto text_asset = std::make_unique<TextAsset>();
            AssetAccess::stamp(*text_asset, type_of<TextAsset>(), id);
            text_asset->text = text;
            // The flag records the extension; the text holds the file's bytes unchanged in both
            // cases.
            text_asset->binary = ends_with(file, ".bytes");
            d_.texts.emplace(id, text_asset.get());
            d_.owned.push_back(std::move(text_asset));
            continue;
        }
        if (!json_file) continue;
        bool in_assets = starts_with(file, "assets/"), in_templates = starts_with(file, "templates/");
        bool in_resources = starts_with(file, "resources/"), in_scenes = starts_with(file, "scenes/");
        // JSON files elsewhere are ignored. This also passes over project.json, which was handled
        // above.
        if (!in_assets && !in_templates && !in_resources && !in_scenes) continue;
        std::optional<json> doc = parse(file, text);
        if (!doc) continue;
        size_t prefix = file.find('/') + 1;
        std::string id = strip_extension(file.substr(prefix));
        if (in_scenes) {
            scene_files_.push_back({file, id, std::move(*doc)});
        } else if (in_assets || (in_resources && doc->is_object() && doc->contains("type"))) {
            // In resources/ an object with a "type" key is an asset and other JSON is a template.
            // In assets/ every JSON file is taken as an asset, so a missing type is reported
            // there.
            asset_files_.push_back({file, id, std::move(*doc), nullptr});
            create_asset(asset_files_.back(), in_resources);
        } else {
            // Templates from templates/ and resources/ share one set of identities.
            if (auto it = template_owner.find(id); it != template_owner.end()) {
                error(file, "", "identity \"" + id + "\" is also used by " + it->second);
                continue;
            }
            template_owner.emplace(id, file);
            auto t = std::make_unique<Template>();
            t->name_ = id;
            t->in_resources_ = in_resources;
            // The plain pointer is stored before the template moves into the map on the next line;
            // the object itself does not move.
            template_files_.push_back({file, id, std::move(*doc), t.get(), 0});
            d_.templates.emplace(id, std::move(t));
        }
    }
    // Done after the loop, when positions are final, and before the first build, which looks
    // nested templates up here.
    for (size_t i = 0; i < template_files_.size(); ++i) template_index_.emplace(template_files_[i].id, i);

    // Every asset exists before any is filled, so references in any order (cycles too) resolve.
    for (AssetFile& a : asset_files_) {
        // Null when create_asset refused the file; its error is already in the list.
        if (!a.asset) continue;
        fill_asset(a.asset->type(), a.asset, a.doc, a.file, "/fields");
    }
    for (TemplateFile& t : template_files_) build_template(t);
    for (SceneFile& s : scene_files_) build_scene_file(s);
    run_checks();

    // An empty name is passed over, so a missing "first_scene" is not reported a second time as an
    // unknown scene.
    if (project != files.end() && !d_.first_scene.empty() && !d_.scenes.count(d_.first_scene))
        error("project.json", "/first_scene", "unresolved scene \"" + d_.first_scene + "\"");
}

// ---------------------------------------------------------------------------------------------
Content::Content() : impl_(std::make_unique<Impl>()) { impl_->layers[0] = "Default"; }

// Clears the binding if it points here, so that Resources does not go on reading from a destroyed
// Content.
Content::~Content() {
    if (Resources::bound() == this) Resources::bind(nullptr);
}

// All or nothing: a single new error drops the whole content. Comparing sizes ignores errors the
// caller had collected earlier.
std::unique_ptr<Content> Content::from_files(const std::map<std::string, std::string>& files,
                                             std::vector<ContentError>& errors) {
    std::unique_ptr<Content> content(new Content());
    size_t before = errors.size();
    ContentLoader(*content, errors).run(files);
    if (errors.size() != before) return nullptr;
    return content;
}

// Reads the files of a folder into memory and passes them on to from_files, which does not touch
// the disk.
std::unique_ptr<Content> Content::open(const std::string& folder, std::vector<ContentError>& errors) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code ec;
    fs::path root(folder);
    if (!fs::is_directory(root, ec)) {
        errors.push_back({folder, "", "not a content folder"});
        return nullptr;
    }
    // The error-code forms report trouble through `ec` instead of throwing; a failed step ends the
    // loop and is reported after it.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still descend into a hidden folder, so the recursion
            // is turned off as well.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;  // editor and version-control leftovers
        }
        if (!it->is_regular_file(ec)) continue;
        // Paths are relative to the folder and use forward slashes on every platform, as the
        // folder prefixes tested in run() require.
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the input stream on purpose: copying an empty file sets the fail bit on the output
        // stream, so an empty file is still accepted as empty text.
        if (!in) {
            errors.push_back({rel, "", "cannot be read"});
            continue;
        }
        files.emplace(std::move(rel), text.str());
    }
    if (ec) {
        errors.push_back({folder, "", "cannot be listed: " + ec.message()});
        return nullptr;
    }
    size_t before = errors.size();
    std::unique_ptr<Content> content = from_files(files, errors);
    return errors.size() == before ? std::move(content) : nullptr;
}

const std::string& Content::first_scene() const { return impl_->first_scene; }

// Applies the settings to the current engine and the platform, so an engine must be current when
// it is called. Loading by itself changes neither.
void Content::apply_project() const {
    World& world = Engine::current().world();
    for (const std::string& tag : impl_->tags) world.declare_tag(tag);
    // All 32 entries are passed, unnamed ones included, so that positions stay equal to layer
    // numbers.
    world.set_layer_names(std::vector<std::string>(impl_->layers.begin(), impl_->layers.end()));
    Shader::load_list(json::object({{"shaders", impl_->shaders}}).dump());
    if (impl_->quality) {
        Quality& q = platform().quality;
        q = *impl_->quality;
        // The level is chosen after the settings were copied, because the default comes from the
        // project's own list.
        q.set_level(q.default_level());
    }
}
const std::vector<std::string>& Content::tags() const { return impl_->tags; }
bool Content::is_tag_declared(std::string_view tag) const {
    return std::find(impl_->tags.begin(), impl_->tags.end(), tag) != impl_->tags.end();
}
const std::array<std::string, 32>& Content::layer_names() const { return impl_->layers; }
int Content::layer_of(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would find one of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (impl_->layers[size_t(i)] == name) return i;
    return -1;
}
// Sets one bit for each known name: layers 2 and 5 give 4 + 32 = 36. Unknown names add nothing and
// are not reported. The unsigned 1 makes the shift valid for layer 31.
uint32_t Content::layer_mask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int l = layer_of(n); l >= 0) mask |= 1u << l;
    return mask;
}
uint32_t Content::layer_mask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const std::string& n : names)
        if (int l = layer_of(n); l >= 0) mask |= 1u << l;
    return mask;
}

// Finds named assets only; text resources are reached through resource_text or resource_asset.
Asset* Content::find_asset(std::string_view id) const {
    auto it = impl_->assets.find(id);
    return it == impl_->assets.end() ? nullptr : it->second;
}
const Template* Content::find_template(std::string_view id) const {
    auto it = impl_->templates.find(id);
    return it == impl_->templates.end() ? nullptr : it->second.get();
}
// The names come out sorted, since they are the keys of an ordered map.
std::vector<std::string> Content::scene_names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : impl_->scenes) out.push_back(name);
    return out;
}
std::vector<std::string> Content::asset_ids() const {
    std::vector<std::string> out;
    for (const auto& [id, _] : impl_->assets) out.push_back(id);
    return out;
}
std::vector<std::string> Content::template_ids() const {
    std::vector<std::string> out;
    for (const auto& [id, _] : impl_->templates) out.push_back(id);
    return out;
}

bool Content::has_scene(std::string_view name) const { return impl_->scenes.count(name) != 0; }

// An unknown name gives an empty list, just as a scene without objects does; has_scene tells the
// two apart.
std::vector<Object*> Content::build_scene(World& world, std::string_view name) {
    auto it = impl_->scenes.find(name);
    if (it == impl_->scenes.end()) return {};
    return build_graph(world, it->second, nullptr);
}

// An asset known only from assets/ is not found here. Resource assets come before texts of the
// same path, the order read_asset uses too.
Asset* Content::resource_asset(std::string_view path) const {
    if (impl_->resource_assets.count(path)) return find_asset(path);
    auto t = impl_->texts.find(path);
    return t == impl_->texts.end() ? nullptr : t->second;
}
const Template* Content::resource_template(std::string_view path) const {
    // A template from templates/ exists in the same map but is not a resource, so it counts as
    // missing here.
    const Template* t = find_template(path);
    return t && t->in_resources() ? t : nullptr;
}
const TextAsset* Content::resource_text(std::string_view path) const {
    auto t = impl_->texts.find(path);
    return t == impl_->texts.end() ? nullptr : t->second;
}
bool Content::resource_exists(std::string_view path) const {
    return impl_->resource_assets.count(path) || resource_template(path) || impl_->texts.count(path);
}

// ---------------------------------------------------------------------------------------------
namespace {
// One binding per thread, and not an owner: the bound Content must stay alive while it is in use.
thread_local const Content* g_bound = nullptr;
}

void Resources::bind(const Content* content) { g_bound = content; }
const Content* Resources::bound() { return g_bound; }
// The bound content is asked first, then the texts added to the current engine. The pointer refers
// to the stored string and not to a copy; null means that neither has the path.
const std::string* Resources::load_text(std::string_view path) {
    const TextAsset* t = g_bound ? g_bound->resource_text(path) : nullptr;
    return t ? &t->text : OutsideResources::find(path);
}
bool Resources::exists(std::string_view path) {
    return (g_bound && g_bound->resource_exists(path)) || OutsideResources::find(path);
}

namespace {
// Kept through engine_local, so each engine has its own set of added texts.
struct OutsideResourceTexts {
    std::map<std::string, std::string, std::less<>> texts;
};
}  // namespace

void OutsideResources::add(std::string path, std::string text) {
    // Adding a path again replaces its text in place, so a pointer that find() gave out earlier
    // then shows the new text.
    engine_local<OutsideResourceTexts>().texts.insert_or_assign(std::move(path), std::move(text));
}

const std::string* OutsideResources::find(std::string_view path) {
    Engine* engine = Engine::current_or_null();
    // Lookup is allowed with no engine running and then finds nothing.
    if (!engine) return nullptr;
    const auto& texts = engine_local<OutsideResourceTexts>().texts;
    auto found = texts.find(path);
    return found == texts.end() ? nullptr : &found->second;
}

// Adds the .txt and .bytes files below a folder. Problems are passed over in silence: a missing
// folder adds nothing, and a file that cannot be opened is skipped.
void OutsideResources::add_folder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& file = it->path();
        const std::string extension = file.extension().string();
        if (extension != ".txt" && extension != ".bytes") continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        fs::path id = file.lexically_relative(dir);
        // Called without an argument, this removes the extension: dialog/intro.txt becomes
        // "dialog/intro". An intro.bytes beside it has the same path, so whichever is visited
        // later replaces the other.
        id.replace_extension();
        add(id.generic_string(), text.str());
    }
}

}  // namespace eng
