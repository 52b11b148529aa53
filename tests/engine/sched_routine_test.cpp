// Routines: first step, waits and their phases, what ends them, children, signals, ops.
#include <gmock/gmock.h>

#include "engine/sched/routine.hpp"
#include "tests/engine/world_fixture.hpp"

namespace rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes its destruction, to see a frame really went.
struct FrameGuard {
    // Held by value, so the destructor can still build its line while the coroutine frame is being
    // torn down.
    std::string name;
    ~FrameGuard() { note(name + ":frame-gone"); }
};

// Notes `name:0` before its first suspension and one line per resume after that, so `ticker("r",
// 2)` gives r:0, r:1, r:2. The guard is a local of the frame: its line follows the last tick when
// the body ends, or comes at the moment a suspended frame is destroyed. The name is taken by value
// because a reference to the caller's temporary would dangle after the first suspension.
Routine ticker(std::string name, int times) {
    FrameGuard guard{name};
    note(name + ":0");
    for (int i = 1; i <= times; ++i) {
        co_await next_frame();
        note(name + ":" + std::to_string(i));
    }
}

Routine wait_scaled(std::string name, double s) {
    co_await seconds(s);
    note(name + ":done");
}

Routine wait_real(std::string name, double s) {
    co_await real_seconds(s);
    note(name + ":done");
}

Routine wait_eof(std::string name) {
    co_await end_of_frame();
    note(name + ":eof");
}

Routine wait_fixed(std::string name) {
    co_await fixed_step();
    note(name + ":fixed-wait");
}

Routine wait_signal(std::string name, Signal* s) {
    co_await *s;
    note(name + ":signalled");
}

// Reads the op again after resuming, so the op must still exist by then.
Routine wait_op(std::string name, AsyncOp* op) {
    co_await *op;
    note(name + ":op " + (op->failed() ? "failed" : "done"));
}

// The predicate notes each evaluation, so the journal shows when it is polled and not just when it
// turns true. The counter comes in as a pointer so that a test can change it between frames.
Routine wait_until(std::string name, int* counter, int target) {
    co_await until([counter, target] {
        note("test");
        return *counter >= target;
    });
    note(name + ":until");
}

// The `co_return` is what makes this a coroutine; without a `co_` keyword it would be a plain
// function that has to return a Routine itself.
Routine instant_child(std::string name) {
    note(name + ":child-body");
    co_return;
}

Routine slow_child(std::string name) {
    co_await next_frame();
    note(name + ":child-end");
}

// Suspends first, so the exception is thrown on a later resume and not inside `start_routine`.
Routine throwing_child() {
    co_await next_frame();
    throw std::runtime_error("child failed");
}

// `kind` picks the child: 0 ends in its first step, 1 needs one more frame, 2 throws. The "after"
// line is reached only when the awaited child ends normally.
Routine parent(std::string name, int kind) {
    note(name + ":before");
    if (kind == 0) co_await instant_child(name);
    if (kind == 1) co_await slow_child(name);
    if (kind == 2) co_await throwing_child();
    note(name + ":after");
}

// A running coroutine's frame cannot be freed under it, so the stop takes effect on this routine
// at its next `co_await`, and the last note must not appear.
Routine stop_all_then_wait(Behaviour* owner) {
    note("stopper:stop");
    stop_all_routines(*owner);
    note("stopper:goes-on-until-it-suspends");
    co_await next_frame();
    note("stopper:never");
}

Routine destroy_own_object(Behaviour* owner) {
    FrameGuard guard{"destroyer"};
    co_await next_frame();
    owner->world().destroy_now(&owner->object());
    // The owner's destroy hook has already run here, so from this line on the body uses nothing
    // but its own frame.
    note("destroyer:after-destroy");
    co_await next_frame();
    note("destroyer:never");
}

class Routines : public EngineTest {
protected:
    // The start hook has not run yet when this returns: it comes with the first `step()`. Tests
    // that want a journal without "p:start" step once and drain it first.
    Probe* probe(std::string label = "p") {
        Object* o = world().create_object(label);
        Probe* p = add_probe(o, label);
        take_journal();  // its creation and enabled hooks
        return p;
    }
};

TEST_F(Routines, FirstStepRunsInsideStartThenOnePerFrameBetweenUpdateAndLate) {
    Probe* p = probe();
    step();
    take_journal();
    RoutineHandle h = start_routine(*p, ticker("r", 2));
    EXPECT_THAT(take_journal(), ElementsAre("r:0"));
    EXPECT_TRUE(routine_running(h));
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "r:1", "p:late"));
    step();
    // The second resume leaves the loop and ends the body, so the frame goes within the routine
    // phase, ahead of the late hook.
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "r:2", "r:frame-gone", "p:late"));
    EXPECT_FALSE(routine_running(h));
}

TEST_F(Routines, DeactivationStopsItButDisablingDoesNot) {
    Probe* p = probe();
    step();
    start_routine(*p, ticker("r", 10));
    p->set_enabled(false);
    // This frame's r:1 is drained unread, which is why the next one shows r:2. With the probe
    // disabled, no update or late lines surround it.
    step();
    take_journal();
    step();
    EXPECT_THAT(take_journal(), ElementsAre("r:2"));
    EXPECT_EQ(routine_count(*p), 1u);

    // Deactivation destroys the suspended frame inside the call, without waiting for a step.
    // Activating again does not bring the routine back.
    p->object().set_active(false);
    EXPECT_THAT(take_journal(), ElementsAre("r:frame-gone"));
    EXPECT_EQ(routine_count(*p), 0u);
    p->object().set_active(true);
    step(3);
    EXPECT_THAT(take_journal(), IsEmpty());
}

TEST_F(Routines, StartingOnAnInactiveObjectWarnsAndRunsNothing) {
    Probe* p = probe();
    p->object().set_active(false);
    take_journal();
    RoutineHandle h = start_routine(*p, ticker("r", 1));
    EXPECT_FALSE(h);
    EXPECT_THAT(take_journal(), IsEmpty());  // its body never began
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
}

TEST_F(Routines, StoppingAllFromInsideOneIsSafe) {
    Probe* p = probe();
    start_routine(*p, ticker("other", 5));
    // The stopper is in its first step, inside `start_routine`, when it stops everything. The
    // waiting ticker's frame goes at once, while the stopper runs on to its `co_await`; the count
    // is already 0 when the start returns.
    start_routine(*p, stop_all_then_wait(p));
    EXPECT_THAT(take_journal(),
                ElementsAre("other:0", "stopper:stop", "other:frame-gone", "stopper:goes-on-until-it-suspends"));
    EXPECT_EQ(routine_count(*p), 0u);
    step(3);
    auto j = take_journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "stopper:never"), 0);
}

TEST_F(Routines, DestroyingItsOwnObjectFreesItAfterItSuspends) {
    Probe* p = probe();
    step();
    start_routine(*p, destroy_own_object(p));
    take_journal();
    // The routine resumes after the update and destroys its object on the spot, so the disable and
    // destroy hooks run in the middle of its body and the late hook is never reached. The frame
    // itself goes at the second `co_await`.
    step();
    EXPECT_THAT(take_journal(),
                ElementsAre("p:update", "p:disable", "p:destroy", "destroyer:after-destroy", "destroyer:frame-gone"));
    step(2);
    EXPECT_THAT(take_journal(), IsEmpty());
}

TEST_F(Routines, DestroyingTheComponentDestroysWaitingFrames) {
    Probe* p = probe();
    start_routine(*p, ticker("r", 10));
    take_journal();
    // `destroy` is deferred, unlike `destroy_now`: the component still gets its whole frame, r:1
    // included, and is torn down after the late hook together with the waiting routine.
    world().destroy(p);
    step();
    EXPECT_THAT(take_journal(),
                ElementsAre("p:start", "p:update", "r:1", "p:late", "p:disable", "p:destroy", "r:frame-gone"));
}

TEST_F(Routines, SignalResumesItsWaiterBeforeFireReturns) {
    Probe* p = probe();
    Signal s;
    start_routine(*p, wait_signal("a", &s));
    start_routine(*p, wait_signal("b", &s));
    EXPECT_EQ(s.waiting(), 2u);
    take_journal();
    // Both waiters run inside this call, in the order they began to wait, so "fired" comes last.
    // Each wait is used up by one firing.
    s.fire();
    note("fired");
    EXPECT_THAT(take_journal(), ElementsAre("a:signalled", "b:signalled", "fired"));
    s.fire();  // nobody waits any more
    EXPECT_THAT(take_journal(), ElementsAre());
}

TEST_F(Routines, ChildRoutines) {
    Probe* p = probe();
    step();
    take_journal();
    start_routine(*p, parent("instant", 0));
    // A child that ends in its first step lets the parent go on at once.
    EXPECT_THAT(take_journal(), ElementsAre("instant:before", "instant:child-body", "instant:after"));

    start_routine(*p, parent("slow", 1));
    EXPECT_THAT(take_journal(), ElementsAre("slow:before"));
    // The child's end and the parent's continuation fall in the same routine phase; the parent
    // does not lose a frame.
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "slow:child-end", "slow:after", "p:late"));

    // The child's exception ends the parent too: one error is logged, "after" is never noted and
    // no routine stays counted on the probe.
    start_routine(*p, parent("bad", 2));
    step();
    auto j = take_journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "bad:after"), 0);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(logged("child failed"));
    EXPECT_TRUE(logged("parent"));  // the routine is named in the line
    EXPECT_EQ(routine_count(*p), 0u);
    capture.clear();
}

TEST_F(Routines, SecondsFollowTheTimeScaleAndRealSecondsIgnoreIt) {
    Probe* p = probe();
    // At this scale a 1/64 s frame advances scaled time by 1/640 s, and 0.2 * 640 = 128 frames.
    engine->clock().set_time_scale(0.1);
    start_routine(*p, wait_scaled("scaled", 0.2));
    int frames = 0;
    while (frames < 400) {
        step();
        ++frames;
        auto j = take_journal();
        if (std::count(j.begin(), j.end(), "scaled:done")) break;
    }
    // 0.2 s at a tenth of the speed is 2 s of frames (128 steps of 1/64, give or take one for rounding).
    EXPECT_GE(frames, 128);
    EXPECT_LE(frames, 129);

    // Scaled time now stands still, so even 0.01 s never passes in 600 frames (9.375 s of real
    // time), while the real wait ends on frame 32.
    engine->clock().set_time_scale(0);
    start_routine(*p, wait_scaled("frozen", 0.01));
    start_routine(*p, wait_real("real", 0.5));
    take_journal();
    int real_at = -1;
    for (int i = 1; i <= 600; ++i) {
        step();
        for (const std::string& line : take_journal()) {
            EXPECT_NE(line, "frozen:done");
            if (line == "real:done") real_at = i;
        }
    }
    EXPECT_EQ(real_at, 32);  // 0.5 s of 1/64 steps
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterLateHooksInOrder) {
    Probe* p = probe();
    step();
    take_journal();
    start_routine(*p, wait_eof("a"));
    start_routine(*p, wait_eof("b"));
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "p:late", "a:eof", "b:eof"));
}

TEST_F(Routines, FixedStepWaitsFollowTheFixedHooks) {
    Object* o = world().create_object("O");
    auto* p = add_probe<FixedProbe>(o, "p");
    step();
    take_journal();
    start_routine(*p, wait_fixed("w"));
    engine->frame(0.001);  // 0.016625 s accumulated: no fixed step yet
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "p:late"));
    // `w` has waited through a frame without a fixed step, and `w2` joins just before one. The
    // second frame brings the accumulated time to 0.036625 s, enough for a single fixed step, and
    // both resume after its hook in the order they began to wait.
    start_routine(*p, wait_fixed("w2"));
    engine->frame(0.02);
    EXPECT_THAT(take_journal(), ElementsAre("p:fixed", "w:fixed-wait", "w2:fixed-wait", "p:update", "p:late"));
}

TEST_F(Routines, UntilIsFirstTestedAtTheNextRoutinePhase) {
    Probe* p = probe();
    int counter = 5;
    // With the counter at 5 the first test fails and the routine keeps waiting. After the change
    // to 6 a single further test lets it through, so there is one test per frame.
    start_routine(*p, wait_until("u", &counter, 6));
    EXPECT_THAT(take_journal(), IsEmpty());  // not tested inside start
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:start", "p:update", "test", "p:late"));
    counter = 6;
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "test", "u:until", "p:late"));
}

TEST_F(Routines, AsyncOpWaitersResumeAtTheRoutinePhaseAfterCompletion) {
    Probe* p = probe();
    step();
    AsyncOp op;
    start_routine(*p, wait_op("w", &op));
    // Completing before the routine phase (as a frame pump does) resumes in the same frame.
    engine->add_frame_pump([&op] {
        note("pump");
        op.complete();
    });
    take_journal();
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "pump", "w:op done", "p:late"));

    AsyncOp done;
    // Failure reaches the waiter through `failed()`, not as an exception at the `co_await`.
    done.fail("nope");
    start_routine(*p, wait_op("already", &done));  // a finished op does not wait
    auto j = take_journal();
    EXPECT_THAT(j, ElementsAre("already:op failed"));
}

TEST_F(Routines, AnOpDestroyedUnderItsWaiterEndsTheWaiter) {
    Probe* p = probe();
    auto op = std::make_unique<AsyncOp>();
    start_routine(*p, wait_op("w", op.get()));
    EXPECT_EQ(routine_count(*p), 1u);
    // `wait_op` would read the op after resuming, so the waiter has to go together with it. The
    // count drops at once, and the two frames after it run with nothing left to resume.
    op.reset();
    EXPECT_EQ(routine_count(*p), 0u);
    step(2);
}

TEST_F(Routines, BehaviourConveniencesForwardToTheScheduler) {
    Probe* p = probe();
    RoutineHandle h = p->start_routine(ticker("r", 3));
    EXPECT_TRUE(routine_running(h));
    // Stopping destroys the frame inside the call, with no step needed, and the handle can still
    // be asked about afterwards.
    p->stop_routine(h);
    EXPECT_FALSE(routine_running(h));
    EXPECT_THAT(take_journal(), ElementsAre("r:0", "r:frame-gone"));
}

}  // namespace
}  // namespace rt
