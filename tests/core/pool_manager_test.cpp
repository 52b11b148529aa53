/*
 * Checks the pool that hands out copies of templates and how its order changes with each call.
 * Pools go by template name and keep their next copy in front: GetNext gives that one and moves it
 * to the back, Pop takes it out, and CreateNew adds a placed copy. How many copies a pool keeps
 * depends on whether the manager has a set-up entry for the template. Tests that need the entries
 * load the Pooled scene and run one step, which does the pre-caching; the others let Instance make
 * a bare manager.
 */
#include "core/pool_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/content.hpp"
#include "tests/core/core_fixture.hpp"

namespace {

using namespace core_test;
using qs::PoolManager;

std::map<std::string, std::string> pool_files() {
    auto f = base_files();
    f["templates/fx/hit.json"] = R"({"name":"Hit","transform":{"pos":[1,2,3]}})";
    f["templates/fx/spark.json"] = R"({"name":"Spark"})";
    // The three entries cover a pre-cached pool, an entry without a template and a pool that is
    // set up but starts empty. The middle one asks for 4 copies, so treating it as valid would
    // show in the object count.
    f["scenes/Pooled.json"] = R"({"roots":[{"name":"Pools","components":[{"type":"core.PoolManager","fields":{
        "PoolsSetup":[{"Prefab":{"$template":"fx/hit"},"PreCacheCount":3},
                      {"Prefab":null,"PreCacheCount":4},
                      {"Prefab":{"$template":"fx/spark"},"PreCacheCount":0}]}}]}]})";
    return f;
}

struct PoolTest : ::testing::Test {
    std::unique_ptr<eng::Sim> sim = make_sim(pool_files());
    // Both templates belong to the simulation's content. They are found in SetUp and stay usable
    // as long as sim lives.
    const eng::Template* hit = nullptr;
    const eng::Template* spark = nullptr;

    void SetUp() override {
        sim->start();
        hit = sim->content()->find_template("fx/hit");
        spark = sim->content()->find_template("fx/spark");
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(spark, nullptr);
    }

    // A loaded scene whose manager has run its start-up step.
    PoolManager* started_manager() {
        EXPECT_TRUE(sim->load_scene_now("Pooled"));
        // Loading the scene is not enough: the copies are made by the manager's start-up, which
        // runs in this step.
        sim->step();
        PoolManager* m = sim->world().find_first<PoolManager>();
        EXPECT_NE(m, nullptr);
        EXPECT_EQ(PoolManager::Instance(), m);
        return m;
    }

    // Takes a snapshot of the pool as plain pointers. Later calls reorder the pool but not the
    // snapshot, so a test can compare the two.
    std::vector<eng::Object*> pooled(PoolManager& m, const std::string& name) {
        std::vector<eng::Object*> out;
        for (const auto& r : m.PoolOf(name)) out.push_back(r.get());
        return out;
    }
};

TEST_F(PoolTest, PreCachedPoolRotatesWithoutMakingCopies) {
    PoolManager* m = started_manager();
    auto copies = pooled(*m, "fx/hit");
    ASSERT_EQ(copies.size(), 3u);
    for (eng::Object* c : copies) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), "Hit(Clone)");
        EXPECT_FLOAT_EQ(c->position().y, 2.0f);  // the template's own pose
    }
    EXPECT_TRUE(m->HasConfig("fx/hit"));
    EXPECT_TRUE(m->HasConfig("fx/spark"));
    size_t objects = sim->world().object_count();

    std::vector<eng::Object*> got;
    for (int i = 0; i < 5; ++i) got.push_back(m->GetNext(hit));
    // Three copies serve five calls in the order 0, 1, 2, 0, 1. The object count, taken before the
    // calls and again after a step, shows that none was made or destroyed on the way.
    EXPECT_EQ(got, (std::vector<eng::Object*>{copies[0], copies[1], copies[2], copies[0], copies[1]}));
    sim->step();
    EXPECT_EQ(sim->world().object_count(), objects);
}

TEST_F(PoolTest, SetUpPoolWithoutPreCacheTopsUpToTwo) {
    PoolManager* m = started_manager();
    EXPECT_TRUE(pooled(*m, "fx/spark").empty());
    // The pool starts empty, so the first call makes a. The second returns a again but also adds
    // b, which leaves b in front and a behind. From then on the two alternate and the pool stays
    // at 2.
    eng::Object* a = m->GetNext(spark);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pooled(*m, "fx/spark").size(), 1u);
    EXPECT_EQ(m->GetNext(spark), a);
    auto both = pooled(*m, "fx/spark");
    ASSERT_EQ(both.size(), 2u);
    eng::Object* b = both[0];
    EXPECT_NE(b, a);
    EXPECT_EQ(m->GetNext(spark), b);
    EXPECT_EQ(m->GetNext(spark), a);
    EXPECT_EQ(m->GetNext(spark), b);
    EXPECT_EQ(pooled(*m, "fx/spark").size(), 2u);
}

TEST_F(PoolTest, TemplateWithoutSetUpKeepsOneFreshCopy) {
    // No scene with a manager is loaded, so Instance makes one on an object named PoolManager,
    // without set-up entries.
    PoolManager* m = PoolManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().name(), "PoolManager");
    EXPECT_TRUE(m->PoolsSetup.empty());
    EXPECT_FALSE(m->HasConfig("fx/hit"));

    eng::Object* a = m->GetNext(hit);
    ASSERT_NE(a, nullptr);
    // A reference is kept because the raw pointer a can't be used once the object is gone, while
    // the reference can still be asked whether it is alive.
    eng::Ref<eng::Object> a_ref = a->ref();
    // Without a set-up entry each call makes a new copy and gives up the one before. The old copy
    // lives to the end of the frame, so code still holding it in this frame does not lose it.
    eng::Object* b = m->GetNext(hit);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_TRUE(a_ref.alive());  // destroyed at the end of the frame
    sim->step();
    EXPECT_FALSE(a_ref.alive());
    EXPECT_EQ(pooled(*m, "fx/hit"), std::vector<eng::Object*>{b});
}

TEST_F(PoolTest, CopyDestroyedElsewhereIsDroppedKeepingOrder) {
    PoolManager* m = started_manager();
    auto copies = pooled(*m, "fx/hit");
    ASSERT_EQ(copies.size(), 3u);
    // The middle copy goes without the manager being told. The calls then give 0, 2, 0, which
    // leaves 2 in front of 0, and no new copy takes the lost place.
    sim->world().destroy_now(copies[1]);
    EXPECT_EQ(m->GetNext(hit), copies[0]);
    EXPECT_EQ(m->GetNext(hit), copies[2]);
    EXPECT_EQ(m->GetNext(hit), copies[0]);
    EXPECT_EQ(pooled(*m, "fx/hit"), (std::vector<eng::Object*>{copies[2], copies[0]}));
}

TEST_F(PoolTest, PopAndCreateNew) {
    PoolManager* m = PoolManager::Instance();
    // With an empty pool Pop makes a copy and gives it away without storing it. The pool no longer
    // holds it, so later calls won't hand it out again.
    eng::Object* popped = m->Pop(spark);
    ASSERT_NE(popped, nullptr);
    EXPECT_TRUE(pooled(*m, "fx/spark").empty());  // it left the pool

    eng::Quat turn = eng::Quat::from_euler({0, 90, 0});
    // CreateNew does store its copy, and it uses the given place and rotation instead of the
    // template's own.
    eng::Object* placed = m->CreateNew(spark, {5, 6, 7}, turn);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->position().x, 5.0f);
    EXPECT_FLOAT_EQ(placed->position().z, 7.0f);
    EXPECT_NEAR(placed->euler().y, 90.0f, 1e-3);
    EXPECT_EQ(pooled(*m, "fx/spark"), std::vector<eng::Object*>{placed});

    // Pop takes the oldest entry when there is one.
    eng::Object* second = m->CreateNew(spark, {}, {});
    EXPECT_EQ(m->Pop(spark), placed);
    EXPECT_EQ(pooled(*m, "fx/spark"), std::vector<eng::Object*>{second});
}

TEST_F(PoolTest, TemplatesOfOneNameShareAPool) {
    std::vector<eng::ContentError> errors;
    // A second content has a different template under the same path, fx/hit. The path picks the
    // pool, while each copy is still made from the template passed in. Popping with the other
    // template therefore gives the older Hit copy.
    auto other = eng::Content::from_files({{"project.json", R"({"first_scene":"S"})"},
                                           {"scenes/S.json", R"({"roots":[]})"},
                                           {"templates/fx/hit.json", R"({"name":"OtherHit"})"}},
                                          errors);
    ASSERT_NE(other, nullptr);
    const eng::Template* other_hit = other->find_template("fx/hit");
    ASSERT_NE(other_hit, nullptr);

    PoolManager* m = PoolManager::Instance();
    eng::Object* mine = m->CreateNew(hit, {}, {});
    eng::Object* theirs = m->CreateNew(other_hit, {}, {});
    EXPECT_EQ(theirs->name(), "OtherHit(Clone)");
    EXPECT_EQ(pooled(*m, "fx/hit"), (std::vector<eng::Object*>{mine, theirs}));
    EXPECT_EQ(m->Pop(other_hit), mine);
}

TEST_F(PoolTest, AbsentTemplateGivesNothingAndMakesNothing) {
    PoolManager* m = started_manager();
    // The count is the scene's one object plus three pre-cached copies. The entry without a
    // template and the one with a count of zero added none.
    size_t objects = sim->world().object_count();
    EXPECT_EQ(m->GetNext(nullptr), nullptr);
    EXPECT_EQ(m->Pop(nullptr), nullptr);
    EXPECT_EQ(m->CreateNew(nullptr, {}, {}), nullptr);
    m->PreparePool(nullptr);
    EXPECT_EQ(sim->world().object_count(), objects);
    // The set-up entry without a template was skipped by the start-up step.
    EXPECT_EQ(objects, 1u + 3u);
}

TEST_F(PoolTest, InstanceSlotFollowsCreationAndDestruction) {
    PoolManager* first = PoolManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PoolManager::Instance(), first);
    // Held as a reference because the scene change destroys the manager and a raw pointer to it
    // could not be tested. New and old are compared as references too, since a new object may be
    // given a freed address.
    eng::Ref<PoolManager> first_ref(first);

    // A scene change takes the manager with it; the next call makes a fresh one.
    ASSERT_TRUE(sim->load_scene_now("Empty"));
    EXPECT_FALSE(first_ref.alive());
    PoolManager* fresh = PoolManager::Instance();
    ASSERT_NE(fresh, nullptr);
    eng::Ref<PoolManager> fresh_ref(fresh);
    EXPECT_NE(fresh_ref, first_ref);

    // The newest manager wins; destroying any manager clears the slot, even the one not held.
    PoolManager* newer = sim->world().create_object("Pools")->add<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), newer);
    eng::Ref<PoolManager> newer_ref(newer);
    // The slot holds the newer manager, but destroying the older one empties it all the same. The
    // next Instance call therefore makes a third although the newer one is still alive.
    sim->world().destroy_now(fresh);
    PoolManager* third = PoolManager::Instance();
    EXPECT_TRUE(newer_ref.alive());
    EXPECT_NE(eng::Ref<PoolManager>(third), newer_ref);
    EXPECT_EQ(third->object().name(), "PoolManager");
}

}  // namespace
