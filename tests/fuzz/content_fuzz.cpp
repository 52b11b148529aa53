// The content loader on one designer file: whatever the text, loading reports errors or
// succeeds, and never crashes. The text is tried both as a resource (an asset when it has a
// top-level "type", else a template) and as a scene, beside a small valid project it can refer to.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"

namespace {

using namespace eng;

// Registers a small family of types whose fields cover numbers, text, an enum, vectors, nested
// structs and lists, and references to assets, objects, components and templates. Each input is
// then laid over a copy of the base project in two places in turn, and the whole project is loaded
// afresh each time. The describe methods tie the JSON field names to members, so the input reaches
// the loader's handling of each kind of field by using those names.
enum class Tier { Low = 0, High = 3 };

// A plain struct rather than an asset; Item holds it both as a single field and as list elements,
// so both paths read it.
struct Span {
    float from = 0, to = 1;
    std::vector<int> marks;
    static void describe(TypeBuilder<Span>& b) {
        b.field("from", &Span::from).field("to", &Span::to).field("marks", &Span::marks);
    }
};

class Item : public Asset {
public:
    int count = 1;
    // Wider than count, so a number such as 3000000000 fits here but not in a 32-bit int.
    int64_t id = 0;
    double weight = 0;
    bool rare = false;
    std::string title;
    Tier tier = Tier::Low;
    Vec2 size{};
    Vec3 offset{};
    Vec4 pad{};
    Quat turn{};
    Color tint{};
    AnimationCurve curve;
    Span span;
    std::vector<Span> spans;
    // A list of lists, whose inner lists may differ in length.
    std::vector<std::vector<float>> grid;
    AssetRef<Item> next;
    std::vector<AssetRef<Item>> parts;
    AssetRef<TextAsset> text;
    static void describe(TypeBuilder<Item>& b) {
        b.field("count", &Item::count)
            .field("id", &Item::id)
            .field("weight", &Item::weight)
            .field("rare", &Item::rare)
            .field("title", &Item::title)
            .field("tier", &Item::tier)
            .field("size", &Item::size)
            .field("offset", &Item::offset)
            .field("pad", &Item::pad)
            .field("turn", &Item::turn)
            .field("tint", &Item::tint)
            .field("curve", &Item::curve)
            .field("span", &Item::span)
            .field("spans", &Item::spans)
            .field("grid", &Item::grid)
            .field("next", &Item::next)
            .field("parts", &Item::parts)
            .field("text", &Item::text);
    }
};

class Tag : public Behaviour {
public:
    std::string text;
    static void describe(TypeBuilder<Tag>& b) { b.field("text", &Tag::text); }
};

// Holds the reference kinds that a component can have: an object, a component of one type, a
// component of any type, a list of objects, an asset and a template.
class Wire : public Behaviour {
public:
    Ref<Object> target;
    Ref<Tag> tag;
    Ref<Component> any;
    std::vector<Ref<Object>> chain;
    AssetRef<Item> item;
    TemplateRef spawn;
    static void describe(TypeBuilder<Wire>& b) {
        // These strings are the keys a file uses under "fields"; the base template fills in "tag"
        // this way.
        b.field("target", &Wire::target)
            .field("tag", &Wire::tag)
            .field("any", &Wire::any)
            .field("chain", &Wire::chain)
            .field("item", &Wire::item)
            .field("spawn", &Wire::spawn);
    }
};

void register_fuzz_types() {
    register_engine_types();
    // The values have a gap: 1 and 2 lie between Low and High but belong to no name.
    register_enum<Tier>("fz.Tier", {{"Low", 0}, {"High", 3}});
    register_type<Span>("fz.Span");
    register_type<Item>("fz.Item");
    register_type<Tag>("fz.Tag");
    register_type<Wire>("fz.Wire");
}

// Built on the first call and shared afterwards, so callers copy the map before they change it.
const std::map<std::string, std::string>& base_files() {
    static const std::map<std::string, std::string> files = {
        {"project.json", R"({"first_scene":"Boot","tags":["Player"],"layers":["Default","UI"]})"},
        {"assets/a.json", R"({"type":"fz.Item","fields":{"next":{"$asset":"a"}}})"},
        {"templates/t.json",
         R"({"name":"T","components":[{"type":"fz.Tag"},{"type":"fz.Wire","fields":{"tag":{"$obj":"."}}}],
                                 "children":[{"name":"C"}]})"},
        {"resources/n.txt", "notes"},
        {"scenes/Boot.json", R"({"roots":[{"name":"Boot"}]})"},
    };
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs the registration while the static is initialised, so it happens
    // once per process and not for each input.
    static bool registered = (register_fuzz_types(), true);
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The first path adds a file to the project; the second replaces the scene that project.json
    // names as first_scene.
    for (const char* where : {"resources/fuzz.json", "scenes/Boot.json"}) {
        // A new copy for each round, so the text placed as a resource is gone when it is tried as
        // a scene.
        std::map<std::string, std::string> files = base_files();
        files[where] = text;
        std::vector<ContentError> errors;
        std::unique_ptr<Content> content = Content::from_files(files, errors);
        // Either it loads cleanly or it says why, every error naming its file.
        if (!content && errors.empty()) __builtin_trap();
        // Runs even when content was returned, so a reported error must be complete whether or not
        // the load succeeded.
        for (const ContentError& e : errors)
            if (e.file.empty() || e.message.empty()) __builtin_trap();
    }
    return 0;
}
