/*
 * Supplies the types that content tests read from JSON and a throwaway folder to read them from.
 * The registration function ties the C++ types to the names used in the JSON, so it has to run
 * before a folder is opened. A test then chains basics() and write() on a ContentDir and calls
 * open() or open_ok(), which pass the folder's path to Content. The member initialisers matter as
 * much as the described fields, because tests compare them with what is left after a file omits a
 * field.
 */
#pragma once
// Content folders written by a test into its own temporary directory, and the types they use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"

namespace ct {

using namespace eng;

// The values have gaps so that a number can be refused: 2 reads as Angry, while 3 lies between two
// enumerators and names neither.
enum class Mode { Calm = 0, Angry = 2, Frantic = 7 };
// Bit 2 is left unclaimed: 5 is Loud plus Quick, but 6 needs 4 plus 2 and is refused.
enum class Traits { None = 0, Loud = 1, Quick = 4 };  // a bit mask

struct Range {
    float lo = 0, hi = 1;
    static void describe(TypeBuilder<Range>& b) { b.field("lo", &Range::lo).field("hi", &Range::hi); }
};

class Stats : public Asset {
public:
    int hp = 100;
    int64_t big = 0;
    float speed = 2.5f;
    double precise = 0;
    bool boss = false;
    std::string title = "grunt";
    Mode mode = Mode::Calm;
    Traits traits = Traits::None;
    Vec2 v2{};
    // Ones rather than zeros, so {"y": 5} shows whether x was kept or cleared.
    Vec3 v3{1, 1, 1};
    Vec4 v4{};
    Quat q{};
    Color tint{1, 1, 1, 1};
    std::vector<int> list;
    std::vector<std::string> words;
    Range range;
    std::vector<Range> ranges;
    AssetRef<Stats> next;
    std::vector<AssetRef<Stats>> friends;
    AssetRef<TextAsset> notes;
    AnimationCurve ramp = AnimationCurve::linear(0, 0, 1, 1);
    static void describe(TypeBuilder<Stats>& b) {
        b.field("hp", &Stats::hp)
            .field("big", &Stats::big)
            .field("speed", &Stats::speed)
            .field("precise", &Stats::precise)
            .field("boss", &Stats::boss)
            .field("title", &Stats::title)
            .field("mode", &Stats::mode)
            .field("traits", &Stats::traits)
            .field("v2", &Stats::v2)
            .field("v3", &Stats::v3)
            .field("v4", &Stats::v4)
            .field("q", &Stats::q)
            .field("tint", &Stats::tint)
            .field("list", &Stats::list)
            .field("words", &Stats::words)
            .field("range", &Stats::range)
            .field("ranges", &Stats::ranges)
            .field("next", &Stats::next)
            .field("friends", &Stats::friends)
            .field("notes", &Stats::notes)
            .field("ramp", &Stats::ramp);
    }
};

// base<Stats>() brings in the inherited fields, so a ct.Boss file may set hp beside phase, and a
// boss fits an AssetRef<Stats>.
class Boss : public Stats {
public:
    int phase = 1;
    static void describe(TypeBuilder<Boss>& b) { b.base<Stats>().field("phase", &Boss::phase); }
};

class Other : public Asset {
public:
    std::string note;
    static void describe(TypeBuilder<Other>& b) { b.field("note", &Other::note); }
};

// Derives a run-time value from its designer one once content has read it.
class Countdown : public Asset {
public:
    int start = 3;
    int left = -1;  // not described
    std::vector<std::string> keys;
    AssetRef<Countdown> inner;
    static void describe(TypeBuilder<Countdown>& b) {
        // The hook gets the names of the fields present in the file, so keys can be empty while
        // left still becomes the default start of 3.
        b.field("start", &Countdown::start)
            .field("inner", &Countdown::inner)
            .after_read([](Countdown& c, const std::vector<std::string>& keys) {
                c.left = c.start;
                c.keys = keys;
            });
    }
};

class Label : public Behaviour {
public:
    std::string text = "label";
    int created = 0;
    void on_create() override { ++created; }
    static void describe(TypeBuilder<Label>& b) { b.field("text", &Label::text); }
};

// References between objects and components of one scene or template.
class Link : public Behaviour {
public:
    Ref<Object> target;
    Ref<Label> label;
    Ref<Component> any;
    std::vector<Ref<Object>> path;
    AssetRef<Stats> stats;
    TemplateRef spawn;
    int untouched = 5;  // not described
    static void describe(TypeBuilder<Link>& b) {
        b.field("target", &Link::target)
            .field("label", &Link::label)
            .field("any", &Link::any)
            .field("path", &Link::path)
            .field("stats", &Link::stats)
            .field("spawn", &Link::spawn);
    }
};

// SetUp calls this for each test, so repeating the registrations in one process has to be
// tolerated.
inline void register_content_test_types() {
    register_engine_types();
    register_enum<Mode>("ct.Mode", {{"Calm", 0}, {"Angry", 2}, {"Frantic", 7}});
    register_enum<Traits>("ct.Traits", {{"None", 0}, {"Loud", 1}, {"Quick", 4}}, /*flags=*/true);
    register_type<Range>("ct.Range");
    register_type<Stats>("ct.Stats");
    register_type<Boss>("ct.Boss");
    register_type<Other>("ct.Other");
    register_type<Countdown>("ct.Countdown");
    register_type<Label>("ct.Label");
    register_type<Link>("ct.Link");
}

// The blank layers hold their places, which puts UI at index 5 rather than 2.
inline const char* kProject = R"({
  // comments are allowed anywhere
  "first_scene": "Boot",
  "tags": ["Player", "Enemy"],
  "layers": ["Default", "TransparentFX", "", "", "", "UI"]
})";

// A content folder under a fresh temporary directory, removed afterwards.
class ContentDir {
public:
    ContentDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qs-content-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable copy ending in a null
        // character.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        // Throwing here leaves no object to destroy, so remove_all never sees an unset path.
        if (!made) throw std::runtime_error("mkdtemp failed");
        root_ = made;
    }
    ~ContentDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentDir& write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps bytes as given, and the temporary stream is closed before the file can
        // be opened for reading.
        std::ofstream(p, std::ios::binary) << text;
        return *this;
    }
    // A project and an empty boot scene, so a test only adds what it is about.
    ContentDir& basics() {
        write("project.json", kProject);
        write("scenes/Boot.json", R"({"roots":[{"name":"Boot"}]})");
        return *this;
    }
    std::unique_ptr<Content> open(std::vector<ContentError>& errors) const {
        return Content::open(root_.string(), errors);
    }
    // Errors are reported as non-fatal failures and the result may still be null, so callers
    // assert it before use.
    std::unique_ptr<Content> open_ok() const {
        std::vector<ContentError> errors;
        auto c = open(errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        return c;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

inline std::string joined(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors) out += e.text() + "\n";
    return out;
}

}  // namespace ct
