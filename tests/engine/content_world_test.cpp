// Content meeting a world: scenes built from descriptions, copies of templates and of live
// objects, run-time assets.
#include "content_fixture.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"

namespace ct {
namespace {

// Object paths in a template start at its root: "." is the root itself and "Spark/Ember" is a
// grandchild, with the name Hit left out. Scene paths, in contrast, start with the name of a root,
// as in "Stage/Door". Ember is inactive and has its own Label, so a copy has to carry both the
// flag and the component down two levels.
const char* kHitTemplate = R"({
  "name": "Hit",
  "components": [{"type": "ct.Label", "fields": {"text": "pow"}},
                 {"type": "ct.Link", "fields": {"target": {"$obj": "Spark"}, "label": {"$obj": "."},
                                                "path": [{"$obj": "."}, {"$obj": "Spark/Ember"}],
                                                "stats": {"$asset": "s"}}}],
  "children": [{"name": "Spark", "transform": {"pos": [0, 1, 0]},
                "children": [{"name": "Ember", "active": false, "components": [{"type": "ct.Label"}]}]}]
})";

std::map<std::string, std::string> files_with(std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> files = {
        {"project.json", kProject},
        {"assets/s.json", R"({"type": "ct.Stats", "fields": {"hp": 7}})"},
        {"templates/fx/hit.json", kHitTemplate},
        {"scenes/Boot.json", R"({"roots": [{"name": "Boot"}]})"},
    };
    // Assigning through operator[] lets a test replace a default file by using the same path,
    // where insert would keep the default. The values can be moved out because extra is this
    // function's own copy.
    for (auto& [k, v] : extra) files[k] = std::move(v);
    return files;
}

class ContentWorldTest : public ::testing::Test {
protected:
    // Runs before each test body, so the ct types that the JSON names are registered before a Sim
    // is built from it. Several tests in one process repeat the call, so it has to tolerate that.
    void SetUp() override { register_content_test_types(); }
};

// Covers the reference forms a description can hold: a plain object, a component found through its
// object, a component named by type, and a template. The second half checks that a template nested
// in a scene keeps its references within its own copy.
TEST_F(ContentWorldTest, SceneBuildsTreeFieldsAndReferences) {
    Sim sim({.files = files_with({{"scenes/Arena.json", R"({
      "roots": [
        {"name": "Stage", "tag": "Player", "layer": "UI", "transform": {"pos": [1, 2, 3], "scale": [2, 2, 2]},
         "components": [{"type": "ct.Label", "fields": {"text": "stage"}},
                        {"type": "ct.Link", "enabled": false,
                         "fields": {"target": {"$obj": "Judge"}, "label": {"$obj": "Stage/Door"},
                                    "any": {"$obj": "Stage", "$comp": "ct.Label"}, "spawn": {"$template": "fx/hit"}}}],
         "children": [{"name": "Door", "active": false, "components": [{"type": "ct.Label"}]},
                      {"$template": "fx/hit", "name": "Blast", "overrides": {"ct.Label": {"text": "bam"}}}]},
        {"name": "Judge"}
      ]})"}})});
    // Stops the test here if the content did not load, since the pointer is followed further down.
    ASSERT_TRUE(sim.content());
    ASSERT_TRUE(sim.load_scene_now("Arena"));
    World& w = sim.world();
    Object* stage = w.find("Stage");
    Object* judge = w.find("Judge");
    ASSERT_TRUE(stage && judge);
    EXPECT_EQ(stage->tag(), "Player");
    // The scene gives the layer by name, UI, and the object holds it as the number 5.
    EXPECT_EQ(stage->layer(), 5);
    EXPECT_FLOAT_EQ(stage->local_position().z, 3);
    EXPECT_FLOAT_EQ(stage->local_scale().y, 2);
    ASSERT_EQ(stage->children().size(), 2u);
    Object* door = stage->child(0);
    EXPECT_EQ(door->name(), "Door");
    EXPECT_FALSE(door->active_self());

    auto* label = stage->get<Label>();
    auto* link = stage->get<Link>();
    ASSERT_TRUE(label && link);
    EXPECT_EQ(label->text, "stage");
    EXPECT_EQ(label->created, 1);  // the world woke it after the build
    EXPECT_FALSE(link->enabled());
    // Judge is listed after Stage, so this reference points forward. It can be set only once both
    // roots exist, not while Stage's fields are being read.
    EXPECT_EQ(link->target.get(), judge);
    // The field wants a Label but the scene gives just an object path, so the Label on that object
    // is taken.
    EXPECT_EQ(link->label.get(), door->get<Label>());
    // This field accepts a component of whatever type, so the path alone would not tell which one
    // is meant. The "$comp" entry picks the Label over the Link that sits on the same object.
    EXPECT_EQ(link->any.get(), label);
    // A template reference yields the loaded template itself, not a copy made from it.
    EXPECT_EQ(link->spawn.get(), sim.content()->find_template("fx/hit"));
    EXPECT_EQ(door->get<Label>()->created, 0);  // inactive: not woken yet
    // Activation wakes the component within the call: the counter goes from 0 to 1 with no frame
    // run in between.
    door->set_active(true);
    EXPECT_EQ(door->get<Label>()->created, 1);

    // The nested template: renamed, overridden, its own references inside its copy.
    Object* blast = stage->child(1);
    EXPECT_EQ(blast->name(), "Blast");
    // Overrides are keyed by component type; here the template's "pow" gives way to "bam".
    EXPECT_EQ(blast->get<Label>()->text, "bam");
    Object* spark = blast->find_child("Spark");
    ASSERT_TRUE(spark);
    auto* blink = blast->get<Link>();
    // The copy was renamed from Hit to Blast, yet this still resolves, because template paths do
    // not mention the root's name.
    EXPECT_EQ(blink->target.get(), spark);
    EXPECT_EQ(blink->label.get(), blast->get<Label>());
    EXPECT_EQ(blink->path[1].get(), spark->find_child("Ember"));
    // A Stats made without a file has hp 100, so 7 shows that the values came from assets/s.json.
    EXPECT_EQ(blink->stats->hp, 7);
}

// Makes two copies of one template, one placed under a parent and one with the defaults, so that a
// reference leaking from one copy into the other would show.
TEST_F(ContentWorldTest, InstantiatedTemplateIsACloneWithInnerReferences) {
    Sim sim({.files = files_with({})});
    ASSERT_TRUE(sim.content());
    sim.start();
    const Template* hit = sim.content()->find_template("fx/hit");
    ASSERT_TRUE(hit);
    Object* holder = sim.world().create_object("Holder");
    Object* a = instantiate(sim.world(), *hit, Vec3{5, 0, 0}, Quat{}, holder);
    Object* b = instantiate(sim.world(), *hit);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Hit(Clone)");
    EXPECT_EQ(b->name(), "Hit(Clone)");
    EXPECT_EQ(a->parent(), holder);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    // Spark sits at y 1 under a root at y 0, so its world y is 1; the root's offset of 5 is along
    // x.
    EXPECT_FLOAT_EQ(a->find_child("Spark")->position().y, 1);
    for (Object* copy : {a, b}) {
        auto* link = copy->get<Link>();
        ASSERT_TRUE(link);
        EXPECT_EQ(link->target.get(), copy->find_child("Spark"));
        EXPECT_EQ(link->label.get(), copy->get<Label>());
        EXPECT_EQ(link->path[0].get(), copy);
        EXPECT_EQ(link->path[1].get(), copy->find_child("Spark/Ember"));
        EXPECT_EQ(link->stats.get(), sim.content()->find_asset("s"));  // assets are shared, not copied
        // The Label is already awake when instantiate returns, and was woken once; no frame has
        // run since.
        EXPECT_EQ(copy->get<Label>()->created, 1);
        EXPECT_FALSE(copy->find_child("Spark/Ember")->active_self());
    }
    EXPECT_NE(a->get<Link>()->target, b->get<Link>()->target);
}

// Copies a live tree, Fighter > Arm > Hand, whose Link points both into the tree and out of it.
// References to objects inside must move to their counterparts in the copy, while those to Outside
// must stay as they are.
TEST_F(ContentWorldTest, InstantiatedLiveObjectRemapsInnerReferencesOnly) {
    Sim sim({.files = files_with({})});
    sim.start();
    World& w = sim.world();
    Object* outside = w.create_object("Outside");
    Object* src = w.create_object("Fighter");
    Object* arm = w.create_object("Arm", src);
    Object* hand = w.create_object("Hand", arm);
    auto* label = arm->add<Label>();
    label->text = "arm";
    auto* link = src->add<Link>();
    link->target = hand->ref();
    link->label = Ref<Label>(label);
    link->any = Ref<Component>(outside->add<Label>());
    // One list mixes the three cases: an object outside the tree, the root being copied, and an
    // empty reference.
    link->path = {outside->ref(), src->ref(), Ref<Object>()};
    // Differs from the default of 5, so the check below can tell a copied value from a fresh one.
    link->untouched = 99;
    link->set_enabled(false);
    hand->set_active(false);

    Object* copy = instantiate(w, *src, Vec3{0, 0, 4}, Quat{}, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Fighter(Clone)");
    EXPECT_EQ(src->name(), "Fighter");
    // The "(Clone)" suffix goes on the copied root alone; descendants keep their names, so the
    // same paths work in the copy.
    Object* carm = copy->find_child("Arm");
    Object* chand = copy->find_child("Arm/Hand");
    ASSERT_TRUE(carm && chand);
    EXPECT_NE(carm, arm);
    EXPECT_FALSE(chand->active_self());
    EXPECT_FLOAT_EQ(copy->position().z, 4);
    auto* clink = copy->get<Link>();
    ASSERT_TRUE(clink);
    EXPECT_FALSE(clink->enabled());
    EXPECT_EQ(clink->target.get(), chand);
    EXPECT_EQ(clink->label.get(), carm->get<Label>());
    EXPECT_EQ(carm->get<Label>()->text, "arm");
    EXPECT_EQ(clink->any.get(), outside->get<Label>());  // out of the copy: kept
    EXPECT_EQ(clink->path[0].get(), outside);
    EXPECT_EQ(clink->path[1].get(), copy);
    // An empty reference stays empty and keeps its place in the list.
    EXPECT_FALSE(clink->path[2]);
    EXPECT_EQ(clink->untouched, 5);       // undescribed state is not copied
    EXPECT_EQ(link->target.get(), hand);  // the source is unchanged

    // A copy placed under its own source copies the tree as it was.
    Object* nested = instantiate(w, *arm, src);
    EXPECT_EQ(nested->name(), "Arm(Clone)");
    // The one child is Hand's copy. Below, src counts 2 because it now holds Arm and Arm(Clone).
    EXPECT_EQ(nested->children().size(), 1u);
    EXPECT_EQ(src->children().size(), 2u);
}

// Assets made at run time live in an arena kept per engine. make_asset takes no engine argument,
// so a Sim has to be alive when it is called.
TEST_F(ContentWorldTest, RunTimeAssetsBelongToTheirEngine) {
    Stats* first = nullptr;
    {
        Sim sim;
        first = make_asset<Stats>();
        Stats* second = make_asset<Stats>();
        EXPECT_EQ(&first->type(), type_of<Stats>());
        // No file stands behind this asset, so it has no path.
        EXPECT_TRUE(first->path().empty());
        EXPECT_EQ(first->hp, 100);
        first->next = second;
        EXPECT_EQ(first->next, AssetRef<Stats>(second));
        EXPECT_FALSE(first->next == AssetRef<Stats>(first));
        // The arena counts both assets, although the test holds them just through raw pointers and
        // one reference.
        EXPECT_EQ(engine_local<AssetArena>().size(), 2u);
    }
    Sim again;
    // The new engine starts with an empty arena: the two assets made under the first Sim do not
    // carry over.
    EXPECT_EQ(engine_local<AssetArena>().size(), 0u);
}

}  // namespace
}  // namespace ct
