/*
 * Checks how per-type singleton instances are found, made, kept across scene loads and let go. A
 * test builds a simulated engine from an in-memory file map, starts it, loads scenes or creates
 * objects, then compares what Instance() returns with what the world holds. Instance() is called
 * without naming an engine, so the results depend on the slots following whichever sim is running.
 * The quit test gathers its findings inside a hook during quit() and hands them back through a
 * global.
 */
#include "core/singleton.hpp"

#include <gtest/gtest.h>

#include "tests/core/core_fixture.hpp"

namespace {

using namespace core_test;
using qs::SingletonBehaviour;
using qs::SingletonBehaviourManager;

// The counter tells the two ways of getting an instance apart: it is 1 for a component that
// Instance() had to make on the host, and 0 for one that a scene brought in and the lookup merely
// found.
struct Counted : SingletonBehaviour<Counted> {
    int inits = 0;
    void Init() override { ++inits; }
};

// Carried by a host template in one test only.
struct Carried : SingletonBehaviour<Carried> {
    int inits = 0;
    void Init() override { ++inits; }
};

// Replaces the base creation hook, so only a lookup registers it.
struct OwnHook : SingletonBehaviour<OwnHook> {
    bool woke = false;
    void on_create() override { woke = true; }
};

// What the probe saw in its quit hook; the probe itself goes with the quit teardown.
struct QuitFindings {
    bool ran = false;
    bool host_null = false;
    // Kept for comparing addresses; the test does not read through it once quit() has returned.
    Counted* live = nullptr;
    Carried* missing = nullptr;
    bool nothing_made = false;
    bool keeper_gone = false;
    bool host_object_there = false;
};
QuitFindings g_quit;

// Created last, so its quit hook runs after those of the host and of the PersistentLevel.
struct QuitProbe : eng::Behaviour {
    void on_quit() override {
        g_quit.ran = true;
        g_quit.host_null = SingletonBehaviourManager::Instance() == nullptr;
        // Found by name, so a null Instance() just above means the host gave up its role, not that
        // its object was already destroyed.
        g_quit.host_object_there = world().find(SingletonBehaviourManager::NAME) != nullptr;
        g_quit.live = Counted::Instance();
        // Counted before asking for a Carried, which has no instance in this test. A null result
        // with an unchanged count shows that the lookup did not build a new object during quit.
        size_t before = world().object_count();
        g_quit.missing = Carried::Instance();
        g_quit.nothing_made = world().object_count() == before;
        g_quit.keeper_gone = world().find("Keeper", true) == nullptr;
    }
};

// Registers the test types before any engine reads the scenes that name them. It runs again for
// each test, and twice within one of them, so registering the same name repeatedly has to be
// harmless. The map is returned by value, which lets a test add or replace entries before passing
// it to make_sim.
std::map<std::string, std::string> files(bool with_host = true) {
    eng::register_type<Counted>("coretest.Counted");
    eng::register_type<Carried>("coretest.Carried");
    eng::register_type<OwnHook>("coretest.OwnHook");
    eng::register_type<QuitProbe>("coretest.QuitProbe");
    auto f = base_files(with_host);
    f["scenes/WithCounted.json"] = R"({"roots":[{"name":"Placed","components":[{"type":"coretest.Counted"}]}]})";
    // The order of the roots matters: First is listed before Second, and the test expects First to
    // hold the slot.
    f["scenes/TwoCounted.json"] = R"({"roots":[
        {"name":"First","components":[{"type":"coretest.Counted"}]},
        {"name":"Second","components":[{"type":"coretest.Counted"}]}]})";
    // Has the host's own name and a child, so a test can check that a duplicate host goes together
    // with its subtree.
    f["scenes/SecondHost.json"] = R"({"roots":[{"name":"SingletonBehaviourManager",
        "components":[{"type":"core.SingletonBehaviourManager"},{"type":"coretest.Carried"}],
        "children":[{"name":"Inner"}]}]})";
    f["scenes/WithOwnHook.json"] = R"({"roots":[{"name":"Own","components":[{"type":"coretest.OwnHook"}]}]})";
    return f;
}

// Searches by name rather than through Instance(), so checking that no host exists does not rely
// on the lookup under test. Gives null when there is no such object.
eng::Object* host_object(eng::Sim& sim) { return sim.world().find(SingletonBehaviourManager::NAME); }

TEST(Singleton, FirstUseMakesThePersistentHostAndInitsOnce) {
    auto sim = make_sim(files());
    sim->start();
    Counted* c = Counted::Instance();
    ASSERT_NE(c, nullptr);
    eng::Object* host = host_object(*sim);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(&c->object(), host);
    EXPECT_EQ(host->name(), "SingletonBehaviourManager");
    EXPECT_TRUE(host->persistent());
    EXPECT_NE(host->get<SingletonBehaviourManager>(), nullptr);
    EXPECT_EQ(SingletonBehaviourManager::Instance(), host->get<SingletonBehaviourManager>());
    EXPECT_EQ(c->inits, 1);

    EXPECT_EQ(Counted::Instance(), c);
    EXPECT_EQ(c->inits, 1);

    sim->step();
    // The load would drop ordinary objects, so finding the same host and component afterwards
    // depends on the host being persistent. The steps on both sides let pending end-of-frame work
    // finish first.
    ASSERT_TRUE(sim->load_scene_now("Empty"));
    sim->step();
    EXPECT_EQ(host_object(*sim), host);
    EXPECT_EQ(Counted::Instance(), c);
    EXPECT_EQ(c->inits, 1);
    // Instance() would hide a stray second component, so the world is counted directly.
    EXPECT_EQ(sim->world().find_all<Counted>().size(), 1u);
}

TEST(Singleton, SceneInstanceIsUsedAsItIsAndGoesWithItsScene) {
    auto sim = make_sim(files());
    sim->start();
    ASSERT_TRUE(sim->load_scene_now("WithCounted"));
    Counted* placed = Counted::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->object().name(), "Placed");
    EXPECT_EQ(placed->inits, 0);
    EXPECT_FALSE(placed->object().persistent());
    EXPECT_EQ(host_object(*sim), nullptr);  // nothing was made

    ASSERT_TRUE(sim->load_scene_now("Empty"));
    // There is no step between the load and this lookup, so the placed instance must have left the
    // slot during the load itself. With nothing left to find, the lookup makes one on the host and
    // inits becomes 1.
    Counted* made = Counted::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->object(), host_object(*sim));
    EXPECT_EQ(made->inits, 1);
}

TEST(Singleton, ComponentTheTemplateCarriesIsReturnedWithoutInit) {
    auto f = files();
    f["resources/SingletonBehaviourManager.json"] = R"({"name":"SingletonBehaviourManager",
        "components":[{"type":"core.SingletonBehaviourManager"},{"type":"coretest.Carried"}]})";
    auto sim = make_sim(f);
    sim->start();
    Carried* c = Carried::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->object(), host_object(*sim));
    EXPECT_EQ(c->inits, 0);
    // The manager and the template's Carried make two; a Carried added by the lookup would make
    // three.
    EXPECT_EQ(c->object().components().size(), 2u);
}

TEST(Singleton, FirstCreatedOfTwoKeepsTheSlotUntilDestroyed) {
    auto sim = make_sim(files());
    sim->start();
    ASSERT_TRUE(sim->load_scene_now("TwoCounted"));
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "First");

    // A third one made later does not take over either.
    eng::Object* third = sim->world().create_object("Third");
    third->add<Counted>();
    EXPECT_EQ(Counted::Instance(), first);

    sim->world().destroy(&first->object());
    EXPECT_EQ(Counted::Instance(), first);  // alive until the end of the frame
    sim->step();
    // Second and Third are both still there, and Second takes the slot. Its inits of 0 shows that
    // it was found, not made.
    Counted* next = Counted::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->object().name(), "Second");
    EXPECT_EQ(next->inits, 0);
}

TEST(Singleton, OwnCreationHookIsRegisteredByTheSceneSearch) {
    auto sim = make_sim(files());
    sim->start();
    ASSERT_TRUE(sim->load_scene_now("WithOwnHook"));
    // find_first does not go through the singleton slot, so the expected object is known before
    // Instance() is first called.
    OwnHook* own = sim->world().find_first<OwnHook>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->woke);
    EXPECT_EQ(OwnHook::Instance(), own);
    EXPECT_EQ(host_object(*sim), nullptr);
}

TEST(Singleton, LaterHostIsDestroyedWholeAndTheFirstKeepsItsRole) {
    auto sim = make_sim(files());
    sim->start();
    Counted* c = Counted::Instance();
    ASSERT_NE(c, nullptr);
    SingletonBehaviourManager* first = SingletonBehaviourManager::Instance();
    eng::Ref<eng::Object> first_object = first->object().ref();

    ASSERT_TRUE(sim->load_scene_now("SecondHost"));
    std::vector<eng::Object*> hosts;
    // A lookup by name returns a single object, so the roots are walked to collect both hosts.
    for (eng::Object* root : sim->world().roots())
        if (root->name() == SingletonBehaviourManager::NAME) hosts.push_back(root);
    ASSERT_EQ(hosts.size(), 2u);
    // Makes no assumption about root order: the duplicate is whichever host is not the first one.
    eng::Object* duplicate = hosts[0] == first_object.get() ? hosts[1] : hosts[0];
    // References are taken while the duplicate still exists, because a raw pointer could not tell
    // after the step whether its object is alive.
    eng::Ref<eng::Object> dup_ref = duplicate->ref();
    eng::Ref<eng::Object> inner = duplicate->find_child("Inner")->ref();
    EXPECT_EQ(SingletonBehaviourManager::Instance(), first);

    sim->step();
    EXPECT_FALSE(dup_ref.alive());
    EXPECT_FALSE(inner.alive());
    ASSERT_TRUE(first_object.alive());
    EXPECT_EQ(SingletonBehaviourManager::Instance(), first);
    EXPECT_EQ(Counted::Instance(), c);
    // Still the manager and Counted: the duplicate's Carried was not moved over.
    EXPECT_EQ(first_object->components().size(), 2u);
}

TEST(Singleton, NoTemplateAndNoHostGivesNullQuietly) {
    auto sim = make_sim(files(/*with_host=*/false));
    sim->start();
    size_t before = sim->world().object_count();
    // Taken after start(), so lines logged by starting up do not count against the lookups.
    size_t lines = sim->log().size();
    EXPECT_EQ(Counted::Instance(), nullptr);
    EXPECT_EQ(SingletonBehaviourManager::Instance(), nullptr);
    EXPECT_EQ(sim->world().object_count(), before);
    EXPECT_EQ(sim->log().size(), lines);
}

TEST(Singleton, FreshEngineStartsWithEverySlotEmpty) {
    {
        // The inner scope destroys this engine while both slots are filled, before the next one is
        // built.
        auto sim = make_sim(files());
        sim->start();
        ASSERT_NE(Counted::Instance(), nullptr);
        ASSERT_NE(SingletonBehaviourManager::Instance(), nullptr);
    }
    // Without a host template nothing can be made, so a non-null result here could only be a
    // pointer left from the first engine.
    auto sim = make_sim(files(/*with_host=*/false));
    sim->start();
    EXPECT_EQ(Counted::Instance(), nullptr);
    EXPECT_EQ(SingletonBehaviourManager::Instance(), nullptr);
    // The failed lookup above must not stick: an instance that arrives later with a scene is still
    // found.
    ASSERT_TRUE(sim->load_scene_now("WithCounted"));
    Counted* placed = Counted::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->object().name(), "Placed");
}

TEST(Singleton, AfterQuitLiveInstancesStayAndNothingNewIsMade) {
    auto sim = make_sim(files());
    sim->start();
    Counted* c = Counted::Instance();
    ASSERT_NE(c, nullptr);
    eng::Object* keeper = sim->world().create_object("Keeper");
    keeper->add<qs::PersistentLevel>();
    EXPECT_TRUE(keeper->persistent());
    eng::Object* kept = sim->world().create_object("Kept");
    kept->add<qs::TestDontDestroyOnLoad>();
    EXPECT_TRUE(kept->persistent());
    eng::Ref<eng::Object> kept_ref = kept->ref();
    sim->step();
    ASSERT_TRUE(sim->load_scene_now("Empty"));
    EXPECT_TRUE(kept_ref.alive());
    // Created after the scene load, so the load cannot remove it before quit.
    QuitProbe* probe = sim->world().create_object("Probe")->add<QuitProbe>();
    ASSERT_NE(probe, nullptr);

    (void)probe;
    // Clears the global so that ran can become true only through this quit. That matters because
    // missing is null by default, and its check means something only if the hook ran.
    g_quit = {};
    sim->quit();
    EXPECT_TRUE(g_quit.ran);
    EXPECT_TRUE(g_quit.host_null);
    EXPECT_TRUE(g_quit.host_object_there);
    EXPECT_EQ(g_quit.live, c);
    EXPECT_EQ(g_quit.missing, nullptr);
    EXPECT_TRUE(g_quit.nothing_made);
    EXPECT_TRUE(g_quit.keeper_gone);
}

}  // namespace
