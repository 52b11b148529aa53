// The versioned bundle cache over a scripted HTTP client, and reading bundles.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/net/fake_http.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/engine_types.hpp"

namespace {

using namespace eng;

// Bundles are JSON documents whose entries hold bytes, text, typed assets or object templates, and
// the tests read them both straight from memory and through a cache that fetches them by URL and
// version. A fetch returns an operation at once; it completes when the HTTP client and then the
// cache are pumped, by hand or inside an engine frame. A failed download and a download that
// cannot be read as a bundle are kept apart: the first is an error, the second a success with a
// null bundle. This text has one entry for each form except the template.
const char* kHeroBundle = R"({"bundle":"hero","assets":{
    "HeroSkin":{"bytes":"AAEC/w=="},
    "Notes":{"text":"plain words"},
    "chars/HeroBody":{"type":"eng.Material","fields":{"name":"body","shader":"Unlit/Texture",
        "textures":[{"name":"_MainTex","texture":null}]}},
    "Hero.Alt":{"type":"eng.Material","fields":{"name":"alt"}}}})";

// A record as deep as its content: each knot is an object holding a list of knots.
struct Knot {
    // A vector may name its still incomplete element type here, which C++17 allows as long as the
    // type is complete before the vector's members are used.
    std::vector<Knot> inner;
    static void describe(TypeBuilder<Knot>& b) { b.field("inner", &Knot::inner); }
};

// Gives the knots an asset to live in, so that the nesting sits inside a typed field and not in
// loose JSON.
class Rope : public Asset {
public:
    Knot knot;
    static void describe(TypeBuilder<Rope>& b) { b.field("knot", &Rope::knot); }
};

// A bundle of one rope whose asset nests `knots` knots: 2 levels for the asset and its fields,
// then 2 a knot (its object and its list).
std::string rope_bundle(int knots) {
    std::string s = R"({"bundle":"rope","assets":{"Rope":{"type":"test.Rope","fields":{"knot":)";
    // The innermost knot closes itself with an empty list, so the next loop closes one knot fewer.
    // For two knots the result is {"inner":[{"inner":[]}]}.
    for (int i = 0; i < knots; ++i) s += i + 1 < knots ? R"({"inner":[)" : R"({"inner":[]})";
    for (int i = 1; i < knots; ++i) s += "]}";
    return s + "}}}}";
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before a bundle is parsed, because an entry that names an unknown
        // type makes the whole bundle unreadable.
        register_device_types();
        register_type<Knot>("test.Knot");
        register_type<Rope>("test.Rope");
    }

    // Runs the HTTP pump, then the cache's, as the frame does.
    void pump(net::FakeHttp& http, BundleCache& cache) {
        // In this order an answer delivered by the client can be taken up by the cache in the same
        // call, so one call completes a fetch.
        http.pump();
        cache.pump();
    }
};

TEST_F(BundleTest, ParseReadsAssetsBytesAndTexts) {
    Sim sim;
    std::string err;
    std::string text = kHeroBundle;
    // The span only views the characters, so the string has to outlive the parse.
    auto b = Bundle::parse(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->name(), "hero");
    EXPECT_EQ(b->asset_names().size(), 4u);
    auto* body = b->load<Material>("chars/HeroBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name, "body");
    EXPECT_EQ(body->shader_name, "Unlit/Texture");
    EXPECT_NE(b->load<Material>("Hero.Alt"), nullptr);
    auto* skin = b->load<TextAsset>("HeroSkin");
    ASSERT_NE(skin, nullptr);
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(skin->text, std::string("\x00\x01\x02\xff", 4));
    EXPECT_EQ(b->load<TextAsset>("Notes")->text, "plain words");
    EXPECT_EQ(b->load("Missing"), nullptr);
    EXPECT_EQ(b->load<TextAsset>("chars/HeroBody"), nullptr);  // another kind

    // In turn: no text, a root that is not an object, a name that is not a string, bytes that do
    // not decode, an entry name that climbs out with "..", and an unknown type. One bad entry
    // refuses the whole bundle.
    for (const char* bad :
         {"", "[]", "{\"bundle\":1,\"assets\":{}}", "{\"bundle\":\"x\",\"assets\":{\"a\":{\"bytes\":\"@@@@\"}}}",
          "{\"bundle\":\"x\",\"assets\":{\"../up\":{\"text\":\"t\"}}}",
          "{\"bundle\":\"x\",\"assets\":{\"a\":{\"type\":\"NoSuchType\"}}}"}) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check below.
        std::string e;
        std::string s = bad;
        EXPECT_FALSE(Bundle::parse(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()), e)) << bad;
        EXPECT_FALSE(e.empty()) << bad;
    }
}

// A model template whose filter names the bundle's mesh, beside the mesh and a material.
const char* kModelBundle = R"({"bundle":"model","assets":{
    "BodyMesh":{"type":"eng.Mesh","fields":{"name":"body"}},
    "Skin":{"type":"eng.Material","fields":{"name":"skin"}},
    "Model":{"template":{"name":"Model","active":false,"components":[
        {"type":"eng.MeshFilter","fields":{"mesh":{"$asset":"BodyMesh"}}},
        {"type":"eng.MeshRenderer","fields":{"materials":[{"$asset":"Skin"}]}}]}}}})";

// Returns null and puts the reason in err when the text is not a readable bundle.
std::unique_ptr<Bundle> parse_text(const std::string& text, std::string& err) {
    return Bundle::parse(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
}

TEST_F(BundleTest, TemplatesBuildObjectsOnTheBundlesAssetsUntilUnloadedWithAll) {
    Sim sim;
    std::string err;
    auto b = parse_text(kModelBundle, err);
    ASSERT_TRUE(b) << err;
    // The bundle keeps ownership of the template; the pointer stays good through unload(false) and
    // ends with unload(true).
    const Template* model = b->load_template("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(b->load("Model"), nullptr);              // a template is no asset
    EXPECT_EQ(b->load_template("BodyMesh"), nullptr);  // nor an asset a template
    EXPECT_EQ(b->load_template("Missing"), nullptr);

    // The copy takes its inactive state from the template, and its mesh and material are the
    // bundle's own objects, as the pointer comparisons below show.
    Object* copy = instantiate(sim.world(), *model);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->active_self());
    ASSERT_NE(copy->get<MeshFilter>(), nullptr);
    EXPECT_EQ(copy->get<MeshFilter>()->mesh.get(), b->load<Mesh>("BodyMesh"));
    ASSERT_NE(copy->get<MeshRenderer>(), nullptr);
    EXPECT_EQ(copy->get<MeshRenderer>()->shared_material(), b->load<Material>("Skin"));

    EXPECT_TRUE(b->owns_live(model));
    b->unload(false);
    EXPECT_EQ(b->load_template("Model"), nullptr);
    EXPECT_TRUE(b->owns_live(model));
    b->unload(true);
    // After unload(true) the pointer serves as a key for the question and must not be followed.
    EXPECT_FALSE(b->owns_live(model));
}

TEST_F(BundleTest, ABadTemplateEntryMakesTheBundleUnreadable) {
    Sim sim;
    const struct {
        const char* entry;
        const char* reason;
    } cases[] = {
        {R"({"template":[1]})", "template must be an object description"},
        {R"({"template":{"components":[{"type":"NoSuchType"}]}})", "NoSuchType"},
        {R"({"template":{"components":[{"type":"eng.MeshFilter","fields":{"mesh":{"$asset":"Gone"}}}]}})", "Gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string err;
        // Wraps the entry in an otherwise valid bundle, so the entry alone can be the cause of the
        // refusal.
        EXPECT_FALSE(parse_text(std::string(R"({"bundle":"x","assets":{"Model":)") + c.entry + "}}", err));
        // The reason has to name the culprit: the unknown type or the asset that the reference did
        // not find.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST_F(BundleTest, FetchesDownloadOncePerVersion) {
    Sim sim;
    net::FakeHttp http;
    BundleCache cache(http, sim.data_dir());
    const std::string url = "https://cdn.example/hero.bundle";
    http.on("GET", url, net::FakeResponse::text(200, kHeroBundle));

    auto first = cache.fetch(url, 3);
    // fetch does no more than start the operation; the result arrives with the pump.
    EXPECT_FALSE(first->done());
    pump(http, cache);
    ASSERT_TRUE(first->done());
    ASSERT_FALSE(first->failed()) << first->error();
    ASSERT_TRUE(first->bundle());
    EXPECT_FALSE(first->from_cache());
    EXPECT_TRUE(cache.is_cached(url, 3));

    // A cached version still completes through the pump, so callers wait in the same way for both.
    // The request count of 1 shows that the network was not used again.
    auto second = cache.fetch(url, 3);
    pump(http, cache);
    ASSERT_TRUE(second->done());
    EXPECT_TRUE(second->from_cache());
    ASSERT_TRUE(second->bundle());
    EXPECT_NE(second->bundle()->load("Notes"), nullptr);
    EXPECT_EQ(http.requests().size(), 1u);

    // A new version downloads again and replaces the old one.
    auto v4 = cache.fetch(url, 4);
    pump(http, cache);
    ASSERT_TRUE(v4->bundle());
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_FALSE(cache.is_cached(url, 3));
    EXPECT_TRUE(cache.is_cached(url, 4));

    // Clearing drops version 4 as well, so asking for it again makes the third request.
    cache.clear_cache();
    EXPECT_FALSE(cache.is_cached(url, 4));
    auto again = cache.fetch(url, 4);
    pump(http, cache);
    EXPECT_TRUE(again->bundle());
    EXPECT_EQ(http.requests().size(), 3u);
}

TEST_F(BundleTest, UnreadableDataGivesANullBundleAndFailuresStoreNothing) {
    Sim sim;
    net::FakeHttp http;
    BundleCache cache(http, sim.data_dir());
    http.on("GET", "https://cdn.example/junk", net::FakeResponse::text(200, "\x89PNG not a bundle"));
    http.on("GET", "https://cdn.example/denied", net::FakeResponse::text(403, "no"));

    auto junk = cache.fetch("https://cdn.example/junk", 1);
    auto denied = cache.fetch("https://cdn.example/denied", 1);
    pump(http, cache);
    ASSERT_TRUE(junk->done());
    // The download itself worked, so the operation has not failed. The data is stored even though
    // no bundle can be made of it.
    EXPECT_FALSE(junk->failed());
    EXPECT_EQ(junk->bundle(), nullptr);
    EXPECT_TRUE(cache.is_cached("https://cdn.example/junk", 1));

    ASSERT_TRUE(denied->done());
    EXPECT_TRUE(denied->failed());
    // rfind with position 0 tests for a prefix: the error text begins with the HTTP status.
    EXPECT_EQ(denied->error().rfind("403", 0), 0u);
    EXPECT_FALSE(cache.is_cached("https://cdn.example/denied", 1));

    sim.expect_error("https://cdn.example/unknown");
    // An address with no scripted answer comes back as a 404 together with an error line, and like
    // the 403 it leaves nothing in the cache.
    auto unknown = cache.fetch("https://cdn.example/unknown", 1);
    pump(http, cache);
    EXPECT_TRUE(unknown->failed());
    EXPECT_EQ(unknown->error().rfind("404", 0), 0u);
    EXPECT_FALSE(cache.is_cached("https://cdn.example/unknown", 1));
}

TEST_F(BundleTest, FileUrlsAreReadDirectlyAndUnloadingEndsLoads) {
    Sim sim;
    net::FakeHttp http;
    BundleCache cache(http, sim.data_dir());
    std::filesystem::path file = sim.data_dir() / "local.bundle";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the fetch reads it.
    std::ofstream(file) << kHeroBundle;
    std::string url = "file://" + file.string();

    auto op = cache.fetch(url, 1);
    pump(http, cache);
    ASSERT_TRUE(op->bundle()) << op->error();
    EXPECT_TRUE(http.requests().empty());
    // A file address counts as cached although no HTTP request was made for it.
    EXPECT_TRUE(cache.is_cached(url, 1));

    Bundle& b = *op->bundle();
    Asset* body = b.load("chars/HeroBody");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(b.owns_live(body));
    // Ends lookups by name but keeps what was already handed out; unload(true) below ends that
    // too.
    b.unload(false);
    EXPECT_EQ(b.load("chars/HeroBody"), nullptr);
    EXPECT_TRUE(b.owns_live(body));  // what was loaded stays usable
    b.unload(true);
    EXPECT_FALSE(b.owns_live(body));

    auto missing = cache.fetch("file://" + (sim.data_dir() / "nope.bundle").string(), 1);
    pump(http, cache);
    // A file that is not there is a failed operation, unlike a file that is there but cannot be
    // read as a bundle.
    EXPECT_TRUE(missing->failed());
}

TEST_F(BundleTest, NestingIsBoundedBeforeTheBundleIsRead) {
    Sim sim;
    net::FakeHttp http;
    BundleCache cache(http, sim.data_dir());

    // 60 levels in the asset, 62 in the file: under the limit, and read as deep as written.
    http.on("GET", "https://cdn.example/rope", net::FakeResponse::text(200, rope_bundle(29)));
    auto rope = cache.fetch("https://cdn.example/rope", 1);
    pump(http, cache);
    ASSERT_TRUE(rope->bundle());
    auto* asset = rope->bundle()->load<Rope>("Rope");
    ASSERT_NE(asset, nullptr);
    // Starts at 1 for the outermost knot and adds one for each step inward, until a knot with an
    // empty list ends the walk.
    int knots = 1;
    for (const Knot* k = &asset->knot; !k->inner.empty(); k = &k->inner.front()) ++knots;
    EXPECT_EQ(knots, 29);

    // 100,000 arrays inside a real asset's field: a 200 KB file, far under the download cap.
    std::string deep = R"({"bundle":"deep","assets":{"Rope":{"type":"test.Rope","fields":{"knot":{"inner":)";
    // The brackets balance and the five braces close the knot, the fields, the entry, the assets
    // and the root, so depth is the reason left to refuse the text. A reader that recursed once
    // per level could exhaust the stack on it.
    deep += std::string(100'000, '[') + std::string(100'000, ']') + "}}}}}";
    http.on("GET", "https://cdn.example/deep", net::FakeResponse::text(200, deep));
    // Emptied so that the single line expected below must come from this fetch.
    sim.clear_log();
    auto op = cache.fetch("https://cdn.example/deep", 1);
    pump(http, cache);
    ASSERT_TRUE(op->done());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->bundle(), nullptr);
    ASSERT_EQ(sim.log().size(), 1u);
    EXPECT_NE(sim.log()[0].text.find("nesting deeper than 64 levels"), std::string::npos) << sim.log()[0].text;
}

TEST_F(BundleTest, AttachedCacheCompletesInsideTheFrame) {
    Sim sim;
    net::FakeHttp http;
    // Locals are destroyed in reverse order, so the cache and this pump go before the client and
    // the engine they were given.
    net::HttpFramePump http_pump(sim.engine(), http);
    BundleCache cache(http, sim.data_dir());
    cache.attach(sim.engine());
    // The last argument holds the answer back for two pumps. Steps 1 and 2 pass without it, and
    // step 3 both delivers it and reads the bundle, with no pump called by hand.
    http.on("GET", "https://cdn.example/hero", net::FakeResponse::text(200, kHeroBundle, 2));
    auto op = cache.fetch("https://cdn.example/hero", 1);
    sim.steps(2);
    EXPECT_FALSE(op->done());
    sim.step();
    EXPECT_TRUE(op->done());
    EXPECT_TRUE(op->bundle());
}

}  // namespace
