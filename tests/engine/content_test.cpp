// Content loading without a world: assets, errors, project settings, resources, templates.
#include "content_fixture.hpp"
#include "engine/content/outside_resources.hpp"
#include "engine/testkit/sim.hpp"

namespace ct {
namespace {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { register_content_test_types(); }
    // GoogleTest builds a new fixture object for each test, so each one starts with its own empty
    // folder and its files go when the fixture is destroyed.
    ContentDir dir;
};

// Between them the grunt and boss files set each field of Stats: grunt leaves out only traits,
// which boss supplies as a number.
TEST_F(ContentTest, ReadsEveryFieldKind) {
    dir.basics()
        .write("assets/enemies/grunt.json", R"({
          "type": "ct.Stats",
          /* block comments too */
          "fields": {
            "hp": -7, "big": 9007199254740993, "speed": 0.25, "precise": 0.1, "boss": true,
            "title": "Brute", "mode": "Frantic",
            "v2": [1, 2], "v3": {"y": 5}, "v4": [1, 2, 3, 4], "q": [0, 0, 1, 0],
            "tint": "#FF800040",
            "list": [3, 1, 2], "words": ["a", "b"],
            "range": {"hi": 9},
            "ranges": [{"lo": 1}, {}],
            "next": {"$asset": "enemies/boss"},
            "friends": [{"$asset": "enemies/boss"}, null, {"$type": "ct.Stats", "fields": {"hp": 1}}],
            "notes": {"$asset": "lore/intro"},
            "ramp": {"keys": [{"time": 2, "value": 8}, {"time": 0, "value": 4, "out": "inf"}], "post": "Loop"}
          }
        })")
        .write("assets/enemies/boss.json",
               R"({"type": "ct.Boss", "fields": {"hp": 900, "phase": 3, "mode": 2, "traits": 5}})")
        .write("resources/lore/intro.txt", "Once upon a time\n");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    auto* g = c->asset<Stats>("enemies/grunt");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->path(), "enemies/grunt");
    EXPECT_EQ(&g->type(), type_of<Stats>());
    EXPECT_EQ(g->hp, -7);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Passing it
    // through a double would give 9007199254740992, so this shows that 64-bit integers stay
    // integers on the way in.
    EXPECT_EQ(g->big, 9007199254740993LL);
    EXPECT_FLOAT_EQ(g->speed, 0.25f);
    EXPECT_DOUBLE_EQ(g->precise, 0.1);
    EXPECT_TRUE(g->boss);
    EXPECT_EQ(g->title, "Brute");
    EXPECT_EQ(g->mode, Mode::Frantic);
    EXPECT_FLOAT_EQ(g->v2.y, 2);
    EXPECT_FLOAT_EQ(g->v3.x, 1);  // object form keeps the keys it leaves out
    EXPECT_FLOAT_EQ(g->v3.y, 5);
    EXPECT_FLOAT_EQ(g->v4.w, 4);
    EXPECT_FLOAT_EQ(g->q.z, 1);
    EXPECT_FLOAT_EQ(g->q.w, 0);
    // #FF800040 holds red, green, blue and alpha in that order, two hex digits each and divided by
    // 255: FF is 1, 80 is 128/255, 00 is 0 and 40 is 64/255.
    EXPECT_FLOAT_EQ(g->tint.r, 1);
    EXPECT_NEAR(g->tint.g, 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(g->tint.b, 0);
    EXPECT_NEAR(g->tint.a, 64 / 255.0, 1e-6);
    EXPECT_EQ(g->list, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(g->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(g->range.lo, 0);
    EXPECT_FLOAT_EQ(g->range.hi, 9);
    ASSERT_EQ(g->ranges.size(), 2u);
    EXPECT_FLOAT_EQ(g->ranges[0].lo, 1);
    EXPECT_FLOAT_EQ(g->ranges[0].hi, 1);  // an element keeps its defaults
    auto* boss = c->asset<Boss>("enemies/boss");
    ASSERT_TRUE(boss);
    EXPECT_EQ(g->next.get(), boss);  // a subtype fits a base-typed reference
    EXPECT_EQ(boss->phase, 3);
    // The boss file gives mode as the number 2, so an enum can be written either by name or by
    // value.
    EXPECT_EQ(boss->mode, Mode::Angry);
    EXPECT_EQ(int(boss->traits), 5);  // a mask takes a combination of its bits
    // The null entry keeps its place as an empty reference. Dropping it would shift the inline
    // asset from index 2 to 1 and spoil the pointer checked in its path.
    ASSERT_EQ(g->friends.size(), 3u);
    EXPECT_EQ(g->friends[0], g->next);
    EXPECT_FALSE(g->friends[1]);
    ASSERT_TRUE(g->friends[2]);
    EXPECT_EQ(g->friends[2]->hp, 1);
    // An inline asset has no id of its own, so its path is the file that holds it, a # and the
    // JSON pointer to where it stands.
    EXPECT_EQ(g->friends[2]->path(), "assets/enemies/grunt.json#/fields/friends/2");
    ASSERT_TRUE(g->notes);
    EXPECT_EQ(g->notes->text, "Once upon a time\n");
    ASSERT_EQ(g->ramp.keys.size(), 2u);
    EXPECT_FLOAT_EQ(g->ramp.keys[0].time, 0);  // sorted by time
    EXPECT_EQ(g->ramp.post_wrap, CurveWrap::Loop);
    EXPECT_EQ(g->ramp.pre_wrap, CurveWrap::Clamp);
    EXPECT_FLOAT_EQ(g->ramp.evaluate(1), 4);     // the infinite tangent holds the first value
    // The keys span times 0 to 2, so looping takes 2.5 back to 0.5. That lies in the segment held
    // at 4; clamping would have given 8, the value of the last key.
    EXPECT_FLOAT_EQ(g->ramp.evaluate(2.5f), 4);  // looped
    // A curve left out keeps its default.
    EXPECT_FLOAT_EQ(boss->ramp.evaluate(0.5f), 0.5f);
}

// plain.json sets one field, while bare.json has no "fields" object at all and names its type
// without the ct. prefix. Both must load without an error and hold the member initialisers for
// whatever they leave out.
TEST_F(ContentTest, MissingFieldsKeepDefaults) {
    dir.basics()
        .write("assets/plain.json", R"({"type": "ct.Stats", "fields": {"hp": 3}})")
        .write("assets/bare.json", R"({"type": "Stats"})");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    for (const char* id : {"plain", "bare"}) {
        auto* s = c->asset<Stats>(id);
        ASSERT_TRUE(s) << id;
        EXPECT_FLOAT_EQ(s->speed, 2.5f);
        EXPECT_EQ(s->title, "grunt");
        EXPECT_FLOAT_EQ(s->tint.a, 1);
        EXPECT_FLOAT_EQ(s->range.hi, 1);
        EXPECT_FALSE(s->next);
    }
    EXPECT_EQ(c->asset<Stats>("plain")->hp, 3);
    EXPECT_EQ(c->asset<Stats>("bare")->hp, 100);
}

// Shows that the hook runs after the fields are in place, for the named asset and also for the one
// written inside it. left starts at -1, so 5 or 3 can only come from the hook copying start.
TEST_F(ContentTest, AnAssetsAfterReadHookSeesItsFields) {
    dir.basics()
        .write("assets/named.json",
               R"({"type": "ct.Countdown", "fields": {"start": 5, "inner": {"$type": "ct.Countdown", "fields": {}}}})")
        .write("assets/bare.json", R"({"type": "ct.Countdown"})");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    Countdown* named = c->asset<Countdown>("named");
    ASSERT_TRUE(named && named->inner);
    EXPECT_EQ(named->left, 5);
    // The file writes start before inner, yet the hook receives the names in alphabetical order. A
    // hook must not read the file's order from this list.
    EXPECT_EQ(named->keys, (std::vector<std::string>{"inner", "start"}));
    EXPECT_EQ(named->inner->left, 3);
    // Only names present in the JSON are passed: the empty "fields" yields no keys, though start
    // still holds its default 3 and left follows it.
    EXPECT_TRUE(named->inner->keys.empty());
    EXPECT_EQ(c->asset<Countdown>("bare")->left, 3);
}

// a leads to b, b to c and c back to a, and a also lists itself among its friends. Whichever file
// is read first therefore names an asset not yet read, so loading cannot demand that the target of
// a reference be finished first.
TEST_F(ContentTest, CyclicGraphKeepsIdentity) {
    dir.basics()
        .write("assets/a.json",
               R"({"type": "ct.Stats", "fields": {"next": {"$asset": "b"}, "friends": [{"$asset": "a"}]}})")
        .write("assets/b.json", R"({"type": "ct.Stats", "fields": {"next": {"$asset": "c"}}})")
        .write("assets/c.json", R"({"type": "ct.Stats", "fields": {"next": {"$asset": "a"}}})");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    Stats* a = c->asset<Stats>("a");
    // Each link is tested before the next is followed, so a broken chain ends the test here
    // instead of dereferencing null.
    ASSERT_TRUE(a && a->next && a->next->next && a->next->next->next);
    EXPECT_EQ(a->next->next->next.get(), a);
    EXPECT_EQ(a->friends[0].get(), a);
    // Pointers are compared, not fields, because a reference must lead to the one loaded instance
    // and not to a copy.
    EXPECT_EQ(a->next.get(), c->find_asset("b"));
    EXPECT_NE(a->next.get(), a->next->next.get());
}

struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string expected;  // the full text of the one error reported
};

TEST_F(ContentTest, EachErrorNamesFileAndPointer) {
    // Some expected texts follow from arithmetic or notation. 3000000000 exceeds 2147483647, the
    // largest 32-bit int, and 1e39 exceeds the float maximum of about 3.4e38. In a JSON pointer, /
    // inside a key becomes ~1 and ~ becomes ~0, so a/b~c appears as a~1b~0c. In the broken JSON,
    // the stray ] is the 14th character of the second line. An identity is the path below the top
    // folder without its extension, which is why assets/x.json and resources/x.json collide.
    const std::vector<ErrorCase> cases = {
        {"unknown field",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"hp":1,"mana":2}})"}},
         "assets/a.json:/fields/mana: unknown field \"mana\" of ct.Stats"},
        {"wrong kind",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"hp":"ten"}})"}},
         "assets/a.json:/fields/hp: wrong kind: expected int, got string"},
        {"unresolved asset",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"next":{"$asset":"nope"}}})"}},
         "assets/a.json:/fields/next: unresolved asset \"nope\""},
        {"asset of another kind",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"next":{"$asset":"o"}}})"},
          {"assets/o.json", R"({"type":"ct.Other"})"}},
         "assets/a.json:/fields/next: wrong kind: asset \"o\" is a ct.Other, not a ct.Stats"},
        {"inline asset of another kind",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"friends":[{"$type":"ct.Other"}]}})"}},
         "assets/a.json:/fields/friends/0/$type: wrong kind: ct.Other is not a ct.Stats"},
        {"unknown type", {{"assets/a.json", R"({"type":"ct.Nope"})"}}, "assets/a.json:/type: unknown type \"ct.Nope\""},
        {"component type as asset",
         {{"assets/a.json", R"({"type":"ct.Label"})"}},
         "assets/a.json:/type: wrong kind: ct.Label is not an asset type"},
        {"unknown top-level key",
         {{"assets/a.json", R"({"type":"ct.Stats","feilds":{}})"}},
         "assets/a.json:/feilds: unknown key \"feilds\" in asset"},
        {"enum name",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"mode":"Sleepy"}})"}},
         "assets/a.json:/fields/mode: bad value: \"Sleepy\" is not a value of ct.Mode"},
        {"enum number",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"mode":3}})"}},
         "assets/a.json:/fields/mode: bad value: 3 is not a value of ct.Mode"},
        {"bit outside a mask",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"traits":6}})"}},
         "assets/a.json:/fields/traits: bad value: 6 is not a value of ct.Traits"},
        {"int range",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"hp":3000000000}})"}},
         "assets/a.json:/fields/hp: bad value: 3000000000 is out of range"},
        {"fraction in an int",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"hp":1.5}})"}},
         "assets/a.json:/fields/hp: wrong kind: expected int, got number"},
        {"float range",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"speed":1e39}})"}},
         "assets/a.json:/fields/speed: bad value: out of range for a float"},
        {"curve wrap",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"ramp":{"keys":[],"pre":"Bounce"}}})"}},
         "assets/a.json:/fields/ramp/pre: bad value: \"Bounce\" is not Clamp, Loop or PingPong"},
        {"curve key",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"ramp":{"keys":[{"time":1,"value":2},{"value":1}]}}})"}},
         "assets/a.json:/fields/ramp/keys/1: bad value: a key needs \"time\" and \"value\""},
        {"vector element",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"list":[1,"x"]}})"}},
         "assets/a.json:/fields/list/1: wrong kind: expected int, got string"},
        {"record field",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"ranges":[{},{"mid":1}]}})"}},
         "assets/a.json:/fields/ranges/1/mid: unknown field \"mid\" of ct.Range"},
        {"vector size",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"v3":[1,2]}})"}},
         "assets/a.json:/fields/v3: bad value: vec3 as [3 numbers] or {\"x\",...}, got 2 numbers"},
        {"colour text",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"tint":"#12345"}})"}},
         "assets/a.json:/fields/tint: bad value: \"#12345\" is not #RRGGBB or #RRGGBBAA"},
        {"pointer escaping",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"a/b~c":1}})"}},
         "assets/a.json:/fields/a~1b~0c: unknown field \"a/b~c\" of ct.Stats"},
        {"object reference in an asset",
         {{"assets/a.json", R"({"type":"ct.Stats","fields":{"next":{"$obj":"X"}}})"}},
         "assets/a.json:/fields/next: wrong kind: expected {\"$asset\":id} or {\"$type\":..,\"fields\":..} for "
         "ct.Stats, "
         "got object"},
        {"invalid JSON",
         {{"assets/a.json", "{\"type\": \"ct.Stats\",\n  \"fields\": {]}"}},
         "assets/a.json: invalid JSON: parse error at line 2, column 14: syntax error while parsing object key - "
         "unexpected ']'; expected string literal"},
        {"identity clash",
         {{"assets/x.json", R"({"type":"ct.Other"})"}, {"resources/x.json", R"({"type":"ct.Other"})"}},
         "resources/x.json: identity \"x\" is also used by assets/x.json"},
        {"template identity clash",
         {{"templates/fx/hit.json", R"({"name":"Hit"})"}, {"resources/fx/hit.json", R"({"name":"Hit"})"}},
         "templates/fx/hit.json: identity \"fx/hit\" is also used by resources/fx/hit.json"},
        {"component field in a template",
         {{"templates/t.json", R"({"name":"T","components":[{"type":"ct.Label","fields":{"txt":"x"}}]})"}},
         "templates/t.json:/components/0/fields/txt: unknown field \"txt\" of ct.Label"},
        {"unresolved object",
         {{"templates/t.json",
           R"({"name":"T","children":[{"name":"A","components":[{"type":"ct.Link","fields":{"target":{"$obj":"B"}}}]}]})"}},
         "templates/t.json:/children/0/components/0/fields/target: unresolved object \"B\""},
        {"missing component",
         {{"templates/t.json", R"({"name":"T","components":[{"type":"ct.Link","fields":{"label":{"$obj":"."}}}]})"}},
         "templates/t.json:/components/0/fields/label: unresolved component: \".\" has no ct.Label"},
        {"component of another kind",
         {{"templates/t.json",
           R"({"name":"T","components":[{"type":"ct.Link","fields":{"label":{"$obj":".","$comp":"ct.Link"}}}]})"}},
         "templates/t.json:/components/0/fields/label/$comp: wrong kind: ct.Link is not a ct.Label"},
        {"asset type as component",
         {{"scenes/Boot.json", R"({"roots":[{"name":"B","components":[{"type":"ct.Stats"}]}]})"}},
         "scenes/Boot.json:/roots/0/components/0/type: wrong kind: ct.Stats is not a component type"},
        {"undeclared tag",
         {{"scenes/Boot.json", R"({"roots":[{"name":"B","tag":"Boss"}]})"}},
         "scenes/Boot.json:/roots/0/tag: bad value: tag \"Boss\" is not declared in project.json"},
        {"undeclared layer",
         {{"scenes/Boot.json", R"({"roots":[{"name":"B","children":[{"layer":"Water"}]}]})"}},
         "scenes/Boot.json:/roots/0/children/0/layer: bad value: layer \"Water\" is not declared in project.json"},
        {"unresolved template child",
         {{"scenes/Boot.json", R"({"roots":[{"$template":"fx/none"}]})"}},
         "scenes/Boot.json:/roots/0: unresolved template \"fx/none\""},
        {"template containing itself",
         {{"templates/a.json", R"({"name":"A","children":[{"$template":"a"}]})"}},
         "templates/a.json:/children/0: bad value: template \"a\" contains itself"},
        {"override of a missing component",
         {{"templates/a.json", R"({"name":"A","components":[{"type":"ct.Label"}]})"},
          {"scenes/Boot.json", R"({"roots":[{"$template":"a","overrides":{"ct.Link":{}}}]})"}},
         "scenes/Boot.json:/roots/0/overrides/ct.Link: bad value: the root of \"a\" has no ct.Link"},
    };
    for (const ErrorCase& tc : cases) {
        std::map<std::string, std::string> files = {{"project.json", kProject},
                                                    {"scenes/Boot.json", R"({"roots":[]})"}};
        // Assignment lets a case replace scenes/Boot.json; insert would keep the empty scene
        // already in the map and the scene cases would report nothing.
        for (const auto& [k, v] : tc.files) files[k] = v;
        std::vector<ContentError> errors;
        auto c = Content::from_files(files, errors);
        EXPECT_FALSE(c) << tc.name;
        // The exact count also rules out follow-on errors, such as a second report about a field
        // that failed to read. It is a fatal check, so errors[0] exists below, and a failure here
        // stops the remaining cases too.
        ASSERT_EQ(errors.size(), 1u) << tc.name << "\n" << joined(errors);
        EXPECT_EQ(errors[0].text(), tc.expected) << tc.name;
    }
}

// project.json is varied while the scene stays fixed, so these errors concern settings only. The
// pointer names the offending entry, such as /tags/1 for the second of two equal tags; a missing
// key has no place to point to, so only the file is named.
TEST_F(ContentTest, ProjectErrors) {
    struct Case {
        std::string project;
        std::string expected;
    };
    // The last project lists a to z and 0 to 6, which is 26 + 7 = 33 layers, one more than the
    // limit of 32.
    const Case cases[] = {
        {R"({"first_scene":"Nowhere"})", "project.json:/first_scene: unresolved scene \"Nowhere\""},
        {R"({"tags":[]})", "project.json: missing \"first_scene\""},
        {R"({"first_scene":"Boot","tags":["A","A"]})", "project.json:/tags/1: tag \"A\" declared twice"},
        {R"({"first_scene":"Boot","layers":[1]})", "project.json:/layers/0: wrong kind: expected string, got number"},
        {R"({"first_scene":"Boot","layers":["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s","t","u","v","w","x","y","z","0","1","2","3","4","5","6"]})",
         "project.json:/layers: bad value: 33 layers, at most 32"},
    };
    for (const Case& tc : cases) {
        std::vector<ContentError> errors;
        // An empty object is a valid scene; otherwise it would add an error of its own and break
        // the count.
        auto c = Content::from_files({{"project.json", tc.project}, {"scenes/Boot.json", "{}"}}, errors);
        EXPECT_FALSE(c);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_EQ(errors[0].text(), tc.expected);
    }
    std::vector<ContentError> errors;
    EXPECT_FALSE(Content::from_files({{"scenes/Boot.json", "{}"}}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "project.json");
}

// Reading goes on after a failure, both within a file and across files: a.json contributes two
// errors, and b.json, the template and the level one each.
TEST_F(ContentTest, EveryErrorIsCollected) {
    dir.basics()
        .write("assets/a.json", R"({"type":"ct.Stats","fields":{"hp":"x","speed":"y"}})")
        .write("assets/b.json", R"({"type":"ct.Nope"})")
        .write("templates/t.json", "{ not json")
        .write("scenes/Level.json", R"({"roots":[{"name":"L","layer":40}]})");
    std::vector<ContentError> errors;
    EXPECT_FALSE(dir.open(errors));
    std::string all = joined(errors);
    // Five is the exact total, so no fault may be dropped or reported twice. The list is printed
    // when the count is off.
    EXPECT_EQ(errors.size(), 5u) << all;
    for (const char* where : {"assets/a.json:/fields/hp:", "assets/a.json:/fields/speed:", "assets/b.json:/type:",
                              "templates/t.json: invalid JSON", "scenes/Level.json:/roots/0/layer:"})
        EXPECT_NE(all.find(where), std::string::npos) << where << "\n" << all;
}

TEST_F(ContentTest, FolderReading) {
    std::vector<ContentError> errors;
    EXPECT_FALSE(Content::open((dir.root() / "missing").string(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "not a content folder");
    // Version-control and editor leftovers are not content; unknown folders are ignored.
    dir.basics()
        .write(".git/assets/x.json", "garbage")
        .write("assets/.swap.json", "garbage")
        .write("notes/readme.json", "garbage")
        .write("assets/ok.json", R"({"type":"ct.Other"})");
    // The stray files hold text that is not JSON, so reading one of them would report an error and
    // fail right here.
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->asset_ids(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(c->scene_names(), (std::vector<std::string>{"Boot"}));
}

TEST_F(ContentTest, ProjectTagsAndLayers) {
    dir.basics();
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->first_scene(), "Boot");
    EXPECT_TRUE(c->is_tag_declared("Enemy"));
    EXPECT_FALSE(c->is_tag_declared("Untagged"));
    EXPECT_FALSE(c->is_tag_declared("Boss"));
    EXPECT_EQ(c->layer_of("Default"), 0);
    // The index is the position in the list, and the three blank names between TransparentFX and
    // UI are counted.
    EXPECT_EQ(c->layer_of("UI"), 5);
    EXPECT_EQ(c->layer_of(""), -1);  // unnamed layers are not found by name
    EXPECT_EQ(c->layer_of("Water"), -1);
    // UI is bit 5 and TransparentFX bit 1, giving 32 + 2 = 34. Water is undeclared and adds no
    // bit, rather than shifting by the -1 that layer_of returns for it.
    EXPECT_EQ(c->layer_mask({"UI", "TransparentFX", "Water"}), (1u << 5) | (1u << 1));
    EXPECT_EQ(c->layer_mask(std::vector<std::string>{"Default"}), 1u);
    EXPECT_TRUE(c->has_scene("Boot"));
    EXPECT_FALSE(c->has_scene("boot"));
}

TEST_F(ContentTest, ResourcesReadResourcesOnly) {
    dir.basics()
        .write("resources/items/sword.json", R"({"type":"ct.Stats","fields":{"title":"Sword"}})")
        .write("resources/ui/panel.json", R"({"name":"Panel"})")
        .write("resources/text/intro.txt", "hello")
        .write("resources/data/blob.bytes", std::string("\0\x01\xff", 3))
        .write("assets/hidden.json", R"({"type":"ct.Stats"})")
        .write("templates/hidden_t.json", R"({"name":"H"})")
        .write("resources/ignored.png", "not json");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    EXPECT_EQ(Resources::load<Stats>("items/sword"), nullptr);  // nothing bound yet
    // bind takes a plain pointer and c keeps ownership, so the content has to outlive the lookups
    // below.
    Resources::bind(c.get());
    auto* sword = Resources::load<Stats>("items/sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->title, "Sword");
    EXPECT_EQ(Resources::load<Boss>("items/sword"), nullptr);  // another kind reads as none
    EXPECT_EQ(Resources::load<Other>("items/sword"), nullptr);
    EXPECT_EQ(Resources::load<Stats>("hidden"), nullptr);  // assets/ is not a resource
    EXPECT_NE(c->find_asset("hidden"), nullptr);
    const Template* panel = Resources::load<Template>("ui/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->root().name, "Panel");
    EXPECT_EQ(Resources::load<Template>("hidden_t"), nullptr);
    EXPECT_NE(c->find_template("hidden_t"), nullptr);
    ASSERT_TRUE(Resources::load_text("text/intro"));
    EXPECT_EQ(*Resources::load_text("text/intro"), "hello");
    ASSERT_TRUE(Resources::load_text("data/blob"));
    // The length is passed because the data begins with a null character; without it the expected
    // string would be empty.
    EXPECT_EQ(*Resources::load_text("data/blob"), std::string("\0\x01\xff", 3));
    auto* blob = Resources::load<TextAsset>("data/blob");
    ASSERT_TRUE(blob);
    EXPECT_TRUE(blob->binary);
    EXPECT_EQ(Resources::load_text("items/sword"), nullptr);
    for (const char* p : {"items/sword", "ui/panel", "text/intro", "data/blob"}) EXPECT_TRUE(Resources::exists(p)) << p;
    // A resource is named without its extension, and neither a folder nor a file of an unread kind
    // counts as one.
    for (const char* p : {"hidden", "hidden_t", "ignored", "items/sword.json", "items"})
        EXPECT_FALSE(Resources::exists(p)) << p;
    c.reset();  // a content unbinds itself when it goes
    EXPECT_EQ(Resources::bound(), nullptr);
    EXPECT_FALSE(Resources::exists("items/sword"));
}

// Nesting is expanded when the content is opened: each template ends up as one flat list of
// objects, and reference strings have become indexes into that template's own graph. The checks
// below walk that data without creating live objects.
TEST_F(ContentTest, TemplatesAreResolvedAtOpen) {
    dir.basics()
        .write("templates/fx/hit.json", R"({
          "name": "Hit", "tag": "Enemy", "layer": "UI",
          "transform": {"pos": [1, 2, 3], "scale": [2, 2, 2]},
          "components": [{"type": "ct.Label", "fields": {"text": "pow"}}],
          "children": [
            {"name": "Spark", "active": false, "components": [
              {"type": "ct.Link", "enabled": false, "fields": {
                "target": {"$obj": "."}, "label": {"$obj": "."}, "any": {"$obj": "Spark", "$comp": "Link"},
                "path": [{"$obj": "Spark"}, null], "stats": {"$asset": "s"}, "spawn": {"$template": "fx/hit"}}}]}
          ]})")
        .write("templates/enemy.json", R"({
          "name": "Enemy",
          "components": [{"type": "ct.Link", "fields": {"target": {"$obj": "Hit/Spark"}, "label": {"$obj": "Hit"}}}],
          "children": [{"$template": "fx/hit", "name": "Hit", "active": false,
                        "overrides": {"ct.Label": {"text": "bam"}}}]})")
        .write("assets/s.json", R"({"type":"ct.Stats"})");
    auto c = dir.open_ok();
    ASSERT_TRUE(c);
    const Template* hit = c->find_template("fx/hit");
    ASSERT_TRUE(hit);
    const ObjectGraph& g = hit->graph();
    ASSERT_EQ(g.objects.size(), 2u);
    const ObjectDesc& root = hit->root();
    EXPECT_EQ(root.name, "Hit");
    EXPECT_EQ(root.tag, "Enemy");
    EXPECT_EQ(root.layer, 5);
    EXPECT_FLOAT_EQ(root.position.z, 3);
    EXPECT_FLOAT_EQ(root.scale.x, 2);
    // children and parent are indexes into graph().objects, with the root at 0.
    ASSERT_EQ(root.children, (std::vector<size_t>{1}));
    const ObjectDesc& spark = g.objects[1];
    EXPECT_EQ(spark.parent, 0);
    EXPECT_FALSE(spark.active);
    ASSERT_EQ(spark.components.size(), 1u);
    EXPECT_FALSE(spark.components[0].enabled);
    // The cast is unchecked and relies on ct.Link being Spark's only component.
    auto* link = static_cast<Link*>(static_cast<Component*>(spark.components[0].prototype.get()));
    // Inner references name targets of the graph until a build turns them into live handles.
    auto target_of = [&](uint32_t slot, uint32_t gen) {
        // A placeholder has slot 0 and a gen that is its index in targets plus 2, so gen 2 means
        // targets[0]. A null reference has gen 0; subtracting 2 then wraps to a huge index and
        // at() throws instead of returning a wrong target.
        EXPECT_EQ(slot, 0u);
        return g.targets.at(gen - 2);
    };
    // Although the link sits on Spark, "." leads to object 0: it means the root of the template,
    // not the object holding the component. A component of -1 stands for the object itself, and 0
    // for its first component.
    EXPECT_EQ(target_of(link->target.slot(), link->target.gen()).object, 0u);
    EXPECT_EQ(target_of(link->target.slot(), link->target.gen()).component, -1);
    EXPECT_EQ(target_of(link->label.slot(), link->label.gen()).component, 0);
    EXPECT_EQ(target_of(link->any.slot(), link->any.gen()).object, 1u);
    EXPECT_EQ(target_of(link->path[0].slot(), link->path[0].gen()).object, 1u);
    EXPECT_EQ(link->path[1].slot(), 0u);
    EXPECT_EQ(link->path[1].gen(), 0u);
    EXPECT_EQ(link->stats.get(), c->find_asset("s"));
    // A template may name itself through a TemplateRef, whereas listing itself as a child is an
    // error.
    EXPECT_EQ(link->spawn.get(), hit);

    // The nested copy carries its overrides; the template it came from is unchanged.
    const Template* enemy = c->find_template("enemy");
    ASSERT_TRUE(enemy);
    const ObjectGraph& eg = enemy->graph();
    // Enemy is object 0, the nested Hit is 1 and its Spark is 2.
    ASSERT_EQ(eg.objects.size(), 3u);
    EXPECT_EQ(eg.objects[1].name, "Hit");
    EXPECT_FALSE(eg.objects[1].active);
    EXPECT_EQ(eg.objects[1].parent, 0);
    EXPECT_EQ(eg.objects[2].parent, 1);
    auto* nested_label = static_cast<Label*>(static_cast<Component*>(eg.objects[1].components[0].prototype.get()));
    // Both labels are read after the override was applied, so pow here shows that enemy got its
    // own copy.
    auto* original_label = static_cast<Label*>(static_cast<Component*>(root.components[0].prototype.get()));
    EXPECT_EQ(nested_label->text, "bam");
    EXPECT_EQ(original_label->text, "pow");
    auto* outer = static_cast<Link*>(static_cast<Component*>(eg.objects[0].components[0].prototype.get()));
    auto t = eg.targets.at(outer->target.gen() - 2);
    // The path Hit/Spark goes through the instance's name down to a child of the nested template,
    // object 2.
    EXPECT_EQ(t.object, 2u);
    // The nested link's own references now name the nested objects of this graph.
    auto* nested_link = static_cast<Link*>(static_cast<Component*>(eg.objects[2].components[0].prototype.get()));
    // In the hit graph these were objects 0 and 1. Enemy now comes first, so both move up by one;
    // left unadjusted, "." would lead to Enemy.
    EXPECT_EQ(eg.targets.at(nested_link->target.gen() - 2).object, 1u);
    EXPECT_EQ(eg.targets.at(nested_link->any.gen() - 2).object, 2u);
}

TEST(OutsideResourcesTest, AFoldersTextsAreFoundWhereTheContentHasNoneForItsEngineOnly) {
    std::filesystem::path folder;
    {
        // This Sim ends with the inner block, before the second one starts, so that what was added
        // can be seen to go with it.
        Sim sim({.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
                           {"scenes/Menu.json", R"({"roots": []})"},
                           {"resources/text/intro.txt", "the content's"}}});
        folder = sim.data_dir() / "outside";
        const std::map<std::string, std::string> files = {{"BuildInfo.txt", "4711\n1\n"},
                                                          {"text/intro.txt", "the folder's"},
                                                          {"data/blob.bytes", std::string("\0\x01", 2)},
                                                          {"notes.json", "{}"}};
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories((folder / path).parent_path());
            std::ofstream(folder / path, std::ios::binary) << text;
        }
        // Nothing is found before the folder is added, so the later hits come from it.
        EXPECT_EQ(Resources::load_text("BuildInfo"), nullptr);
        OutsideResources::add_folder(folder);
        ASSERT_NE(Resources::load_text("BuildInfo"), nullptr);
        EXPECT_EQ(*Resources::load_text("BuildInfo"), "4711\n1\n");
        EXPECT_TRUE(Resources::exists("BuildInfo"));
        ASSERT_NE(Resources::load_text("data/blob"), nullptr);
        EXPECT_EQ(*Resources::load_text("data/blob"), std::string("\0\x01", 2));
        // Both places have text/intro, and the content's own text wins.
        EXPECT_EQ(*Resources::load_text("text/intro"), "the content's");
        // The .json file is passed over: only the .txt and .bytes files of this folder turn into
        // texts.
        EXPECT_EQ(Resources::load_text("notes"), nullptr);
        OutsideResources::add_folder(folder / "missing");  // adds nothing, and says nothing
        // add takes the name without an extension and replaces the text the folder gave for it.
        OutsideResources::add("BuildInfo", "12\n2\n");
        EXPECT_EQ(*Resources::load_text("BuildInfo"), "12\n2\n");
    }
    Sim next({.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
                        {"scenes/Menu.json", R"({"roots": []})"}}});
    // The texts added for the first engine are gone, whether they came from a folder or from add.
    EXPECT_EQ(Resources::load_text("BuildInfo"), nullptr);
}

}  // namespace
}  // namespace ct
