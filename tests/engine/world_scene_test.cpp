// Scene loads (single, asynchronous, additive), start-up, quit and per-engine state.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/prefs/prefs.hpp"
#include "engine/world/startup_hooks.hpp"
#include "tests/engine/world_fixture.hpp"

namespace rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Scenes : public EngineTest {
protected:
    // Every builder uses raw probes, whose create and enable hooks wait until the world wakes them
    // after the build. For "Alpha" the result is AlphaRoot with probe "Alpha", and below it Child
    // with probe "Alpha/child".
    Scenes() {
        // Each scene: one root named after it with a probe, and a child with another.
        for (const char* name : {"Alpha", "Beta", "Extra"}) {
            // The name is captured as a string of its own, because the builder is stored and runs
            // long after the loop has ended.
            source.scenes[name] = [n = std::string(name)](World& w) {
                Object* root = w.create_object(n + "Root");
                raw_probe(root, n);
                Object* child = w.create_object("Child", root);
                raw_probe(child, n + "/child");
                return std::vector<Object*>{root};
            };
        }
        engine->set_scene_source(&source);
        // The notice goes into the same journal as the hooks, so a test can check its place among
        // them.
        engine->add_scene_loaded([](const std::string& name, LoadMode mode) {
            note("loaded " + name + (mode == LoadMode::Single ? " single" : " additive"));
        });
    }

    // This drains the whole journal, so lines that do not match are lost too. Take everything
    // needed from one call.
    std::vector<std::string> lines_with(std::string_view text) {
        std::vector<std::string> out;
        for (const std::string& l : take_journal())
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }

    HandScenes source;
};

TEST_F(Scenes, SingleLoadKeepsPersistentObjectsAndNoticesAfterTheNewHooks) {
    Object* keep = world().create_object("Keep");
    add_probe(keep, "keep");
    // Keep itself is never marked. It survives because marking a child reaches up to the root of
    // its tree.
    world().mark_persistent(world().create_object("KeepChild", keep));  // applies to its root
    add_probe(world().create_object("Drop"), "drop");
    world().create_hidden_object("Hidden");
    step();
    take_journal();

    // The call only queues the request. Old objects are destroyed and new ones built at the scene
    // step of the next frame.
    engine->load_scene("Alpha");
    EXPECT_NE(world().find("Drop"), nullptr);  // applies at the frame's scene step
    step();
    auto j = take_journal();
    // Updates of the old objects still ran this frame; the load is the frame's last work.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(at("drop:update"), at("drop:destroy"));
    EXPECT_LT(at("drop:destroy"), at("Alpha:create"));
    EXPECT_LT(at("Alpha:enable"), at("Alpha/child:create"));
    EXPECT_LT(at("Alpha/child:enable"), at("loaded Alpha single"));
    // The lookup gives j.size() for a line that is missing, so this check also confirms that the
    // notice is there at all.
    EXPECT_EQ(at("loaded Alpha single"), long(j.size()) - 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "keep:destroy"), 0);

    EXPECT_NE(world().find("Keep"), nullptr);
    EXPECT_EQ(world().find("Drop"), nullptr);
    EXPECT_NE(world().find("AlphaRoot/Child"), nullptr);
    EXPECT_EQ(engine->active_scene(), "Alpha");
    // Objects made by a single load carry the handle of the active scene.
    EXPECT_EQ(world().find("AlphaRoot")->scene(), world().active_scene_handle());

    step();  // the scene's objects start at the next frame's start step
    j = take_journal();
    // The persistent probe started long ago, so the first line of this frame belongs to the new
    // scene's root.
    EXPECT_EQ(j.front(), "Alpha:start");
}

// The listener asks for Beta while Alpha's load is still being announced. That request must stay
// queued, so Alpha is active after the first step and Beta only after the second.
TEST_F(Scenes, ARequestDuringTheSceneStepWaitsForTheNextOne) {
    int loads = 0;
    engine->add_scene_loaded([&](const std::string& name, LoadMode) {
        // The counter limits this to the first notice. Without it, Beta's own notice would ask for
        // Beta again, and so on in each frame.
        if (++loads == 1) engine->load_scene("Beta");
    });
    engine->load_scene("Alpha");
    step();
    EXPECT_EQ(engine->active_scene(), "Alpha");
    step();
    EXPECT_EQ(engine->active_scene(), "Beta");
}

TEST_F(Scenes, AsyncLoadIsDoneAfterOneFrameWithTheNoticeBetweenFrames) {
    step();
    // The op is held by reference and read again after the frame, so it has to outlive the load it
    // tracks.
    AsyncOp& op = engine->load_scene_async("Beta");
    EXPECT_FALSE(op.done());
    take_journal();
    step();
    EXPECT_TRUE(op.done());
    EXPECT_FALSE(op.failed());
    EXPECT_THAT(lines_with("loaded"), ElementsAre("loaded Beta single"));
    EXPECT_EQ(engine->active_scene(), "Beta");
}

// The scene name is taken by value so that the coroutine frame owns it. A reference to the
// caller's temporary would dangle once the routine is suspended.
Routine await_load(std::string scene) {
    // The second argument asks for a load that is not additive, so the old scene's objects go.
    AsyncOp& op = Engine::current().load_scene_async(scene, false);
    note("asked");
    co_await op;
    note("resumed");
}

TEST_F(Scenes, AsyncWaitersResumeAtTheNextRoutinePhase) {
    Probe* host = add_probe(world().create_object("Host"), "host");
    // A single load destroys ordinary objects. The host must survive it, because its update and
    // late lines mark the place of the resume in the following frame.
    world().mark_persistent(&host->object());
    step();
    start_routine(*host, await_load("Alpha"));
    take_journal();
    // The scene step comes after this frame's routine phase, so the op completes too late for the
    // waiter, which resumes one frame on.
    step();  // built at this frame's scene step
    EXPECT_THAT(lines_with("loaded"), ElementsAre("loaded Alpha single"));
    step();
    auto j = take_journal();
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    // The routine phase lies between the updates and the late updates.
    EXPECT_LT(at("host:update"), at("resumed"));
    EXPECT_LT(at("resumed"), at("host:late"));
}

TEST_F(Scenes, AsyncFramesDelayTheBuild) {
    // The old engine must go first. One statement that builds and assigns would construct the new
    // engine while the old one still exists, and a second engine on the same thread throws.
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{.async_frames = 3});
    engine->set_scene_source(&source);
    AsyncOp& op = engine->load_scene_async("Alpha");
    // With three async frames the op is still open after two steps and done after the third.
    step(2);
    EXPECT_FALSE(op.done());
    step();
    EXPECT_TRUE(op.done());
}

TEST_F(Scenes, AdditiveLoadHangsUnderOneRootAndGoesWithIt) {
    engine->load_scene_now("Alpha");
    take_journal();
    AsyncOp& op = engine->load_scene_async("Extra", true);
    step();
    ASSERT_TRUE(op.done());
    EXPECT_THAT(lines_with("loaded"), ElementsAre("loaded Extra additive"));
    EXPECT_EQ(engine->active_scene(), "Alpha");  // additive loads don't change it
    // The load makes a root named after the scene and hangs the scene's own roots under it, so
    // ExtraRoot is found below Extra rather than at the top level.
    Object* root = world().find("Extra");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_NE(world().find("Extra/ExtraRoot/Child"), nullptr);
    // An additive scene has a handle of its own, distinct from the active scene's.
    EXPECT_NE(root->scene(), world().find("AlphaRoot")->scene());

    // Destroying that one root unloads the additive scene, and the active scene stays as it was.
    world().destroy(root);
    step();
    EXPECT_EQ(world().find("ExtraRoot"), nullptr);
    EXPECT_NE(world().find("AlphaRoot"), nullptr);
}

TEST_F(Scenes, UnknownSceneLogsDestroysNothingAndFailsTheOp) {
    engine->load_scene_now("Alpha");
    AsyncOp& op = engine->load_scene_async("Nowhere");
    engine->load_scene("AlsoNowhere");
    step();
    // A failed op also counts as done, so code that waits for done does not wait for ever.
    EXPECT_TRUE(op.failed());
    EXPECT_TRUE(op.done());
    // One error comes from each of the two requests. The immediate load further down fails after
    // this count is taken.
    EXPECT_EQ(errors(), 2u);
    EXPECT_TRUE(logged("Nowhere"));
    EXPECT_NE(world().find("AlphaRoot"), nullptr);
    EXPECT_EQ(engine->active_scene(), "Alpha");
    EXPECT_FALSE(engine->load_scene_now("Nope"));
    capture.clear();
}

TEST_F(Scenes, HiddenObjectsSurviveLoadsAndAreNeverFound) {
    Object* h = world().create_hidden_object("Ghost");
    add_probe(h, "ghost");
    engine->load_scene_now("Alpha");
    engine->load_scene_now("Beta");
    EXPECT_TRUE(h->ref());
    // The lookup includes inactive objects, so being hidden is what keeps this one out.
    EXPECT_EQ(world().find("Ghost", true), nullptr);
    EXPECT_EQ(h->scene(), 0);
}

TEST_F(Scenes, StartRunsTheHooksAroundTheFirstLoadOnce) {
    engine->on_before_first_scene([] { note("before"); });
    engine->on_after_first_scene([] { note("after"); });
    engine->start("Alpha");
    // Each expected line contains an "e", so this filter works as a take of the whole journal.
    EXPECT_THAT(lines_with("e"), ElementsAre("before", "Alpha:create", "Alpha:enable", "Alpha/child:create",
                                             "Alpha/child:enable", "loaded Alpha single", "after"));
    engine->start("Beta");  // a second start is refused
    EXPECT_EQ(errors(), 1u);
    capture.clear();
}

// The hook list is the process's, so these note only while a test arms them.
bool hooks_armed = false;
// The hooks are named functions, so the same one can be registered twice and recognised as a
// duplicate.
void hook_first_before() {
    if (hooks_armed) note("hook before 1");
}
void hook_second_before() {
    if (hooks_armed) note("hook before 2");
}
void hook_after() {
    if (hooks_armed) note("hook after");
}
// The registration outlasts the test that made it, so without the flag this would throw in each
// later start in the same process.
void hook_throws() {
    if (hooks_armed) throw std::runtime_error("hook failed");
}

TEST_F(Scenes, StartupHooksRunOnceEachAfterTheCallbacksOfTheirPhaseInOrder) {
    register_startup_hook(StartupPhase::AfterFirstScene, hook_after);
    register_startup_hook(StartupPhase::BeforeFirstScene, hook_first_before);
    // The throwing hook sits between two others, so "hook before 2" in the journal shows that the
    // rest of the list still runs.
    register_startup_hook(StartupPhase::BeforeFirstScene, hook_throws);
    register_startup_hook(StartupPhase::BeforeFirstScene, hook_second_before);
    // Registering again, as a second set-up of the game's types does, adds nothing.
    register_startup_hook(StartupPhase::BeforeFirstScene, hook_first_before);
    register_startup_hook(StartupPhase::AfterFirstScene, hook_after);
    engine->on_before_first_scene([] { note("callback before"); });
    engine->on_after_first_scene([] { note("callback after"); });
    // The hooks are armed only around the start call, which keeps them silent for other tests.
    hooks_armed = true;
    engine->start("Alpha");
    hooks_armed = false;
    EXPECT_THAT(lines_with("e"), ElementsAre("callback before", "hook before 1", "hook before 2", "Alpha:create",
                                             "Alpha:enable", "Alpha/child:create", "Alpha/child:enable",
                                             "loaded Alpha single", "callback after", "hook after"));
    EXPECT_EQ(errors(), 1u) << "the throwing hook is reported and start-up goes on";
    capture.clear();
}

// Preferences whose save is recorded in the journal, to see when quit saves.
class JournalPrefs : public Prefs {
protected:
    // Nothing is stored. Returning true reports the save as successful.
    bool write_all(const Map&) override {
        note("prefs saved");
        return true;
    }
};

TEST_F(Scenes, QuitRunsQuitHooksThenDestroysThenSavesOnce) {
    JournalPrefs prefs;
    engine->set_prefs(&prefs);
    engine->load_scene_now("Alpha");
    Object* keep = world().create_object("Keep");
    world().mark_persistent(keep);
    add_probe(keep, "keep");
    take_journal();
    // Quit hooks reach every object before the first one is destroyed. The scene's tree goes next,
    // then the persistent object, and the save comes last, so preferences changed in a destroy
    // hook are still written.
    engine->quit();
    EXPECT_TRUE(engine->quitting());
    EXPECT_THAT(take_journal(),
                ElementsAre("Alpha:quit", "Alpha/child:quit", "keep:quit", "Alpha:disable", "Alpha/child:disable",
                            "Alpha:destroy", "Alpha/child:destroy", "keep:disable", "keep:destroy", "prefs saved"));
    EXPECT_EQ(world().object_count(), 0u);
    // A second quit does nothing: no hooks and no further save.
    engine->quit();
    EXPECT_THAT(take_journal(), IsEmpty());
}

TEST_F(Scenes, PauseAndFocusReachEnabledBehavioursThatOverrideThem) {
    struct App : Behaviour {
        void on_pause(bool p) override { note(p ? "paused" : "resumed"); }
        void on_focus(bool f) override { note(f ? "focus" : "blur"); }
    };
    register_type<App>("rt.App");
    Object* o = world().create_object("O");
    App* a = o->add<App>();
    engine->pause(true);
    engine->focus(false);
    // The disabled component misses the pause(false) that follows, so "resumed" never appears,
    // while the engine's own paused state still changes.
    a->set_enabled(false);
    engine->pause(false);
    EXPECT_THAT(take_journal(), ElementsAre("paused", "blur"));
    EXPECT_FALSE(engine->paused());
    EXPECT_FALSE(engine->focused());
}

// ---------------------------------------------------------------------------------------------

struct Counter {
    int value = 0;
    Ref<Object> remembered;
};

// Counts its live instances, which shows when per-engine state is made and when it is destroyed.
struct Tracked {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

TEST(EngineLocal, TwoEnginesInSequenceShareNothing) {
    LogCapture capture;
    {
        Engine first;
        engine_local<Counter>().value = 7;
        // The first access creates the instance, which raises the count to 1.
        engine_local<Tracked>();
        EXPECT_EQ(Tracked::alive, 1);
        // The free function resolves to the current engine, so both ways reach the same object.
        EXPECT_EQ(&engine_local<Counter>(), &first.local<Counter>());
    }
    EXPECT_EQ(Tracked::alive, 0);  // gone with its engine
    EXPECT_EQ(Engine::current_or_null(), nullptr);
    // With no engine, current throws, while current_or_null is the form that can be asked without
    // one.
    EXPECT_THROW(Engine::current(), std::logic_error);
    {
        Engine second;
        // The 7 stored under the first engine does not carry over: the second one builds a fresh
        // Counter.
        EXPECT_EQ(engine_local<Counter>().value, 0);
    }
}

TEST(EngineLocal, RefsHeldInPerEngineStateReadEmptyAfterDestroyNow) {
    LogCapture capture;
    Engine e;
    Object* o = e.world().create_object("O");
    engine_local<Counter>().remembered = o->ref();
    EXPECT_EQ(engine_local<Counter>().remembered.get(), o);
    e.world().destroy_now(o);
    // Nobody cleared the stored Ref. It reads empty because its object has been destroyed.
    EXPECT_FALSE(engine_local<Counter>().remembered);
}

TEST(EngineLocal, OneEnginePerThread) {
    LogCapture capture;
    Engine e;
    EXPECT_THROW(Engine second, std::logic_error);
    // The failed construction must leave the first engine registered as the current one.
    EXPECT_EQ(&Engine::current(), &e);
}

}  // namespace
}  // namespace rt
