// Lifecycle hooks, frame order, destruction timing and errors escaping hooks.
#include <gmock/gmock.h>

#include "tests/engine/world_fixture.hpp"

namespace rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifecycle = EngineTest;

// add_probe parks the label before it calls add, and the Probe constructor takes it, so even the
// create hook writes the right name. Taking the journal once before the step and once after it
// separates what add runs itself from what the first frame runs.
TEST_F(Lifecycle, HooksRunInsideAddThenStartBeforeFirstUpdateInPriorityOrder) {
    Object* o = world().create_object("O");
    add_probe(o, "late");               // priority 0, created first
    add_probe<EarlyProbe>(o, "early");  // priority -5
    EXPECT_THAT(take_journal(), ElementsAre("late:create", "late:enable", "early:create", "early:enable"));

    step();
    // Starts in creation order, then updates and late hooks by priority, then creation order.
    EXPECT_THAT(take_journal(),
                ElementsAre("late:start", "early:start", "early:update", "late:update", "early:late", "late:late"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Object* o = world().create_object("O");
    Probe* host = add_probe(o, "host");
    step();
    take_journal();

    // The callback unhooks itself first. Left in place, it would add one more probe in every later
    // frame.
    host->on_update_do = [](Probe& p) {
        p.on_update_do = nullptr;
        add_probe(&p.object(), "new");
        note("after-add");
    };
    step();
    // "after-add" comes behind both hooks of the new probe, so create and enable ran inside add.
    // Start, update and late are missing for it, although this frame's late hooks had yet to run.
    EXPECT_THAT(take_journal(), ElementsAre("host:update", "new:create", "new:enable", "after-add", "host:late"));
    step();
    // Pending starts run as a batch ahead of the updates, so new:start comes even before the
    // update of the older host.
    EXPECT_THAT(take_journal(), ElementsAre("new:start", "host:update", "new:update", "host:late", "new:late"));
}

// The child's own flag stays on while its parent is off, so active_self and active_in_hierarchy
// differ. The hooks follow the hierarchy: not even create runs until the whole chain is active.
TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
    Object* parent = world().create_object("P");
    parent->set_active(false);
    Object* child = world().create_object("C", parent);
    add_probe(child, "c");
    step();
    EXPECT_THAT(take_journal(), IsEmpty());
    EXPECT_FALSE(child->active_in_hierarchy());
    EXPECT_TRUE(child->active_self());

    // Create and enable run inside this call, for a component two levels away from the flag that
    // changed. Only start waits for the next frame.
    parent->set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("c:create", "c:enable"));
    step();
    EXPECT_THAT(take_journal(), ElementsAre("c:start", "c:update", "c:late"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledNorStarted) {
    Object* o = world().create_object("O");
    // With the object off, add runs no hooks, which leaves time to disable the component first. On
    // an active object, enable would already have run inside add.
    o->set_active(false);
    Probe* p = add_probe(o, "p");
    p->set_enabled(false);
    o->set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("p:create"));
    step();
    EXPECT_THAT(take_journal(), IsEmpty());

    // The start held back in the disabled frame is not lost: enable runs at once and start follows
    // in the next frame.
    p->set_enabled(true);
    EXPECT_THAT(take_journal(), ElementsAre("p:enable"));
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:start", "p:update", "p:late"));
}

TEST_F(Lifecycle, DisableHookFollowsOnlyAnEnableAndRunsOncePerTransition) {
    Object* parent = world().create_object("P");
    Object* o = world().create_object("O", parent);
    Probe* p = add_probe(o, "p");
    step();
    take_journal();

    // A component counts as enabled when its own flag is on and its object is active in the
    // hierarchy. The first call ends that state, and the next two leave it ended, one flag or the
    // other being off, so a single disable is noted.
    p->set_enabled(false);
    parent->set_active(false);  // already disabled: no second disable
    p->set_enabled(true);       // object inactive: no enable yet
    EXPECT_THAT(take_journal(), ElementsAre("p:disable"));
    // The component's flag was switched back on while the parent was off, so activating the parent
    // is what completes the state and runs enable.
    parent->set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("p:enable"));
    o->set_active(false);
    o->set_active(false);
    EXPECT_THAT(take_journal(), ElementsAre("p:disable"));
    step();
    EXPECT_THAT(take_journal(), IsEmpty());  // inactive: no per-frame hooks
}

TEST_F(Lifecycle, DestroyedInUpdateIsFoundLaterThatFrameAndGoneTheNext) {
    Object* victim = world().create_object("Victim");
    add_probe(victim, "v");
    Object* killer = world().create_object("Killer");
    // Creation order fixes update order as v, k, w. The victim has therefore updated before the
    // request is made, and the watcher searches after it.
    Probe* k = add_probe(killer, "k");
    Object* watcher = world().create_object("Watcher");
    Probe* w = add_probe(watcher, "w");
    step();
    take_journal();

    // A Ref is kept because it can be tested after the object is gone, which the raw victim
    // pointer cannot.
    Ref<Object> ref = victim->ref();
    // This runs for one frame only, since the name lookup would find no victim in the next.
    k->on_update_do = [](Probe& p) {
        p.on_update_do = nullptr;
        p.world().destroy(p.world().find("Victim"));
    };
    w->on_update_do = [](Probe& p) { note(p.world().find("Victim") ? "found" : "absent"); };
    step();
    // The victim still updates in its frame; its hooks run at the destruction step.
    EXPECT_THAT(take_journal(), ElementsAre("v:update", "k:update", "w:update", "found", "v:late", "k:late", "w:late",
                                            "v:disable", "v:destroy"));
    EXPECT_FALSE(ref);
    step();
    EXPECT_THAT(take_journal(), ElementsAre("k:update", "w:update", "absent", "k:late", "w:late"));
}

TEST_F(Lifecycle, DestroyAskedForDuringTheDestructionStepWaitsForTheNextOne) {
    Probe* a = add_probe(world().create_object("A"), "a");
    add_probe(world().create_object("B"), "b");
    step();
    take_journal();

    // on_destroy is called from within the destruction step, so this request arrives while that
    // step is already at work.
    a->on_destroy_do = [](Probe& p) { p.world().destroy(p.world().find("B")); };
    // Asked for between frames, the destruction still waits for the step at the end of the next
    // frame, so a gets one more update and late.
    world().destroy(&a->object());
    step();
    EXPECT_THAT(take_journal(), ElementsAre("a:update", "b:update", "a:late", "b:late", "a:disable", "a:destroy"));
    EXPECT_NE(world().find("B"), nullptr);  // asked for inside the step: alive for one more frame
    step();
    // B lives through one more complete frame, with update and late, before its own disable and
    // destroy.
    EXPECT_THAT(take_journal(), ElementsAre("b:update", "b:late", "b:disable", "b:destroy"));
    EXPECT_EQ(world().find("B"), nullptr);
}

// The hooks go through the tree in two passes: disable for parent and child first, then destroy
// for both. A destroy hook thus runs when the whole tree is already disabled.
TEST_F(Lifecycle, DestroyNowRunsBothHooksAndEmptiesRefsAtOnce) {
    Object* o = world().create_object("O");
    Object* child = world().create_object("Child", o);
    Probe* p = add_probe(o, "p");
    add_probe(child, "c");
    Object* sleeping = world().create_object("Sleeping", o);
    sleeping->set_active(false);
    add_probe(sleeping, "never");  // never created: gets no destroyed hook
    take_journal();

    Ref<Object> ro = o->ref(), rc = child->ref();
    Ref<Component> rp = p->ref();
    world().destroy_now(o);
    EXPECT_THAT(take_journal(), ElementsAre("p:disable", "c:disable", "p:destroy", "c:destroy"));
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    // Passing true includes inactive objects, so a null here means the object is gone and not
    // merely switched off.
    EXPECT_EQ(world().find("O", true), nullptr);
    EXPECT_EQ(world().find("Child", true), nullptr);
    EXPECT_EQ(world().object_count(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Object* o = world().create_object("O");
    Probe* a = add_probe(o, "a");
    add_probe(o, "b");
    step();
    take_journal();
    // Only the component is handed over, so its object and the sibling stay. Like an object, it
    // remains in place and keeps getting hooks until the destruction step.
    world().destroy(a);
    EXPECT_EQ(o->components().size(), 2u);  // still there until the destruction step
    step();
    EXPECT_THAT(take_journal(), ElementsAre("a:update", "b:update", "a:late", "b:late", "a:disable", "a:destroy"));
    // The size must be asserted before the next line indexes the list, because an empty list has
    // no element 0.
    ASSERT_EQ(o->components().size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(o->components()[0])->label, "b");
}

// Each step is 1/64 s, or 1/128 s at half speed. After 31 steps 31/128 = 0.242 s has passed, short
// of 0.25; the 32nd makes it exactly 0.25 and the object goes. These fractions are exact in
// binary, so rounding cannot move the boundary.
TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
    Object* o = world().create_object("O");
    Ref<Object> ref = o->ref();
    engine->clock().set_time_scale(0.5);
    world().destroy(o, 0.25f);  // 0.5 s of frames at half speed
    step(31);
    EXPECT_TRUE(ref);
    step(1);
    EXPECT_FALSE(ref);
}

// Destroys its own object from inside its hooks; run under ASan to see it stays clean.
class SelfDestroyer : public Behaviour {
public:
    int mode = 0;  // 1: destroy_now in update, 2: destroy_now in enable
    void on_enable() override {
        if (mode == 2) world().destroy_now(&object());
    }
    void on_update() override {
        if (mode == 1) {
            // The destroy hook runs before this call returns. The note after it uses no member of
            // the component and shows that control comes back into the hook.
            world().destroy_now(&object());
            note("after-self-destroy");
        }
    }
    void on_destroy() override { note("self:destroy"); }
    static void describe(TypeBuilder<SelfDestroyer>& b) { b.field("mode", &SelfDestroyer::mode); }
};

TEST_F(Lifecycle, SelfDestructionInsideItsOwnHookIsSafe) {
    register_type<SelfDestroyer>("rt.SelfDestroyer");
    Object* o = world().create_object("O");
    auto* s = o->add<SelfDestroyer>();
    Probe* next = add_probe(world().create_object("Next"), "next");
    (void)next;
    // The mode is set after add, so enable has already passed and only the update branch acts. The
    // frame must then carry on to the other object's update.
    s->mode = 1;
    step();
    EXPECT_THAT(take_journal(), ElementsAre("next:create", "next:enable", "next:start", "self:destroy",
                                            "after-self-destroy", "next:update", "next:late"));
    EXPECT_EQ(world().find("O"), nullptr);

    // Inside the enabled hook, which runs inside add: add reports the component as gone.
    Object* o2 = world().create_object("O2");
    // The object is off while the component is added, so mode can be set before enable first runs.
    // Activating the object then triggers the destruction from inside set_active.
    o2->set_active(false);
    auto* s2 = o2->add<SelfDestroyer>();
    s2->mode = 2;
    Ref<Object> r2 = o2->ref();
    o2->set_active(true);
    EXPECT_FALSE(r2);
}

// One throw gives one error entry, which names the type and hook, the object's path and the
// exception's message.
TEST_F(Lifecycle, ExceptionInAHookIsLoggedOnceAndTheFrameGoesOn) {
    Object* parent = world().create_object("Root");
    Object* o = world().create_object("Thrower", parent);
    Probe* bad = add_probe(o, "bad");
    add_probe(world().create_object("Other"), "other");
    bad->on_update_do = [](Probe&) { throw std::runtime_error("kaput"); };
    step();
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(logged("rt.Probe.on_update"));
    EXPECT_TRUE(logged("Root/Thrower"));
    EXPECT_TRUE(logged("kaput"));
    // The other component still ran, before and after.
    auto j = take_journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "other:update"), j.end());
    // The throwing component keeps its later hooks: a failed update does not disable it or skip
    // its late update.
    EXPECT_NE(std::find(j.begin(), j.end(), "bad:late"), j.end());
    capture.clear();
}

TEST_F(Lifecycle, FixedStepsRunPerAccumulatedTwoHundredthsBeforeUpdates) {
    Object* o = world().create_object("O");
    add_probe<FixedProbe>(o, "p");
    take_journal();
    engine->frame(0.05);  // two fixed steps, 0.01 left over
    EXPECT_THAT(take_journal(), ElementsAre("p:start", "p:fixed", "p:fixed", "p:update", "p:late"));
    engine->frame(0.01);  // 0.02 accumulated: one
    EXPECT_THAT(take_journal(), ElementsAre("p:fixed", "p:update", "p:late"));
    // At time scale 0 even a one-second frame adds nothing to the fixed-step accumulator, so no
    // fixed step runs, while update and late still do.
    engine->clock().set_time_scale(0);
    engine->frame(1.0);
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "p:late"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDeactivates) {
    Object* off = world().create_object("Off");
    off->set_active(false);
    Object* o = world().create_object("O");
    add_probe(o, "p");
    take_journal();
    // Moving under an inactive parent changes the active state just as set_active would, so
    // disable runs inside set_parent. Moving back to the top level runs enable.
    o->set_parent(off);
    EXPECT_THAT(take_journal(), ElementsAre("p:disable"));
    EXPECT_EQ(o->path(), "Off/O");
    o->set_parent(nullptr);
    EXPECT_THAT(take_journal(), ElementsAre("p:enable"));
    // A cycle is refused.
    off->set_parent(o);
    // off now sits below o, so this call would make o its own ancestor. It leaves one logged
    // error.
    o->set_parent(off);
    EXPECT_EQ(errors(), 1u);
    capture.clear();
}

TEST_F(Lifecycle, TransformsComposeThroughParents) {
    Object* parent = world().create_object("P");
    parent->set_local_position({1, 0, 0});
    parent->set_local_euler({0, 90, 0});
    parent->set_local_scale({2, 2, 2});
    Object* child = world().create_object("C", parent);
    child->set_local_position({0, 0, 1});
    // Scale applies first, then rotation, then translation: (0,0,1) becomes (0,0,2), then (2,0,0),
    // then (3,0,0) with the parent's offset.
    Vec3 p = child->position();
    // +z turned 90 degrees about y is +x; doubled, then moved by the parent.
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);

    // With no parent, local and world values are the same, so the position 3, the 90 degree turn
    // and the scale 2 must all move into the child's own transform.
    child->set_parent(nullptr, true);  // keeps its world place
    EXPECT_NEAR(child->local_position().x, 3, 1e-5);
    EXPECT_NEAR(child->euler().y, 90, 1e-3);
    EXPECT_NEAR(child->lossy_scale().x, 2, 1e-5);

    // The inverse path brings the old local values back: 3 less the offset 1 is 2 along x, turned
    // back to z and halved gives 1.
    child->set_parent(parent, true);
    EXPECT_NEAR(child->local_position().z, 1, 1e-5);
    EXPECT_NEAR(child->local_scale().x, 1, 1e-5);
    // A world position set on a parented child must be converted to local space and still read
    // back unchanged.
    child->set_position({1, 5, 0});
    EXPECT_NEAR(child->position().y, 5, 1e-5);
}

}  // namespace
}  // namespace rt
