// What an action yields is waited for as the engine would wait for it; a forwarding action hands
// its inner action's waits on, parks included.
#include <gmock/gmock.h>

#include <functional>

#include "tests/core/action_fixture.hpp"

namespace action_test {
namespace {

using qs::ActionRoutine;
using qs::GameObjectContext;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lives on the test's stack and has to outlast the wait made from it, since the Until case keeps
// the address of flag.
struct Triggers {
    bool flag = false;
    eng::AsyncOp op;
    eng::Signal signal;
};

// Both parameters are taken by value, so they are kept in the coroutine frame after the lambda
// that started the routine has returned.
ActionRoutine yields(std::string name, qs::ActionWait wait) {
    note(name + ":run");
    co_yield wait;
    note(name + ":resumed");
}

struct WaitCase {
    const char* name;
    std::function<qs::ActionWait(Triggers&)> wait;
    double scale;                          // time scale while waiting
    int frames_before;                     // frames that must not resume it
    // Left empty where the passing of frames alone ends the wait; the test checks for that before
    // calling it.
    std::function<void(Triggers&)> cause;  // then this, and one more frame resumes it
};

class ActionWaits : public ActionRunner, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ActionWaits, AnEngineWaitIsPassedThroughUnchanged) {
    const WaitCase& c = GetParam();
    Triggers t;
    qs::ActionWait wait = c.wait(t);
    auto* a = action("a", [wait](ScriptedAction* self, GameObjectContext) { return yields(self->name, wait); });
    sim->clock().set_time_scale(c.scale);
    schedule(0, a);
    // No frame has been stepped yet: an action scheduled at time 0 runs up to its first yield
    // inside the schedule call.
    EXPECT_THAT(take_journal(), ElementsAre("a:run"));
    step(c.frames_before);
    EXPECT_THAT(take_journal(), IsEmpty());
    if (c.cause) c.cause(t);
    step();
    EXPECT_THAT(take_journal(), ElementsAre("a:resumed", "a:finish"));
    controller->FinishAllActions(true);  // ended before the op and signal go
}

// With frames of 1/64 s, 0.5 s of game time at scale 0.5 takes one real second, so 63 frames are
// quiet and the 64th resumes. The real-time wait of 0.25 s takes 16 frames even at scale 0, so 15
// are quiet.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionWaits,
    ::testing::Values(
        WaitCase{"NextFrameAsNothing", [](Triggers&) { return qs::ActionWait(); }, 1, 0, {}},
        WaitCase{"ScaledSeconds", [](Triggers&) { return qs::ActionWait(eng::seconds(0.5)); }, 0.5, 63, {}},
        WaitCase{"RealSecondsIgnoreAStoppedClock",
                 [](Triggers&) { return qs::ActionWait(eng::real_seconds(0.25)); },
                 0,
                 15,
                 {}},
        WaitCase{"Until",
                 [](Triggers& t) {
                     // The predicate is polled after this lambda has returned, so it holds the
                     // address of the flag in the test's Triggers.
                     bool* flag = &t.flag;
                     return qs::ActionWait(eng::until([flag] { return *flag; }));
                 },
                 1, 5, [](Triggers& t) { t.flag = true; }},
        WaitCase{"AsyncOp", [](Triggers& t) { return qs::ActionWait(eng::AnyWait(t.op)); }, 1, 5,
                 [](Triggers& t) { t.op.complete(); }},
        WaitCase{"EndOfFrame", [](Triggers&) { return qs::ActionWait(eng::end_of_frame()); }, 1, 0, {}},
        WaitCase{
            "FixedStepAtTheFirstFixedStep", [](Triggers&) { return qs::ActionWait(eng::fixed_step()); }, 1, 1, {}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// A signal resumes its waiters inside fire(), so it has its own test.
TEST_F(ActionRunner, ASignalWaitResumesWhenFired) {
    eng::Signal signal;
    qs::ActionWait wait{eng::AnyWait(signal)};
    auto* a = action("a", [wait](ScriptedAction* self, GameObjectContext) { return yields(self->name, wait); });
    schedule(0, a);
    step(5);
    EXPECT_THAT(take_journal(), ElementsAre("a:run"));
    // No step follows, so the resumed line and the finish must both come from within this call.
    signal.fire();
    EXPECT_THAT(take_journal(), ElementsAre("a:resumed", "a:finish"));
}

// Keeps its own shared pointer to the park, because WasInterrupted is read from that same object
// after the routine resumes.
ActionRoutine parks_inner(std::string name) {
    auto wait = std::make_shared<qs::WaitForFinish>();
    co_yield eng::seconds(0.25);
    note(name + ":parks");
    co_yield wait;
    note(name + (wait->WasInterrupted ? ":after interrupted" : ":after normal"));
}

// Runs an object action on the attacker it is given and hands on whatever it yields.
class OnAttacker : public eng::Asset, public qs::CombatActionInterface {
public:
    qs::GameObjectActionInterface* inner = nullptr;
    eng::Ref<eng::Object> attacker;
    qs::ActionRoutine Run(qs::CombatContext) override { return Forward(inner, attacker); }
    // The controller knows only the outer action, so the inner one has to be finished by hand,
    // with the same interrupted flag.
    void Finish(qs::CombatContext, bool interrupted) override { inner->Finish(attacker, interrupted); }

private:
    // Step runs the inner routine to its next yield and returns false once it has ended; Current
    // is the wait it yielded. Passing on that same object, not a new wait, lets the inner routine
    // see WasInterrupted on its own park.
    static qs::ActionRoutine Forward(qs::GameObjectActionInterface* inner, eng::Ref<eng::Object> attacker) {
        qs::ActionRoutine routine = inner->Run(attacker);
        while (routine.Step()) co_yield routine.Current();
    }
};

TEST_F(ActionRunner, AForwardingActionParksWithItsInnerAction) {
    eng::register_type<OnAttacker>("test.OnAttacker");
    auto* inner = action("inner", [](ScriptedAction* self, GameObjectContext) { return parks_inner(self->name); });
    auto* outer = eng::make_asset<OnAttacker>();
    outer->inner = inner;
    outer->attacker = owner->ref();
    std::vector<qs::ScheduledCombatAction> entries(1);
    entries[0].Action = outer;
    controller->ScheduleCombatActions(entries, std::make_shared<FakeCombatContext>());
    step(8);
    EXPECT_THAT(take_journal(), IsEmpty());  // the inner timed wait holds the outer action
    // The 0.25 s wait lasts 16 frames: 8 have passed and these 9 make 17, so the inner routine has
    // reached its park.
    step(9);
    EXPECT_THAT(take_journal(), ElementsAre("inner:parks"));
    step(50);
    EXPECT_THAT(take_journal(), IsEmpty());
    // Interrupting resumes the parked routine first, so its last lines run before Finish is
    // called.
    controller->FinishAllActions(true);
    EXPECT_THAT(take_journal(), ElementsAre("inner:after interrupted", "inner:finish interrupted"));
}

}  // namespace
}  // namespace action_test
