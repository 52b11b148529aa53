// Named timers: due times on scaled time, repeats, cancels, destruction and errors.
#include <gmock/gmock.h>

#include "engine/sched/routine.hpp"
#include "engine/sched/scheduler.hpp"
#include "tests/engine/world_fixture.hpp"

namespace rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the scaled time of every firing.
class Alarm : public Behaviour {
public:
    // One list per method, so a test can tell which name fired and when.
    std::vector<double> fired;
    std::vector<double> other;
    void fire() { fired.push_back(Engine::current().clock().time_d()); }
    void fire_other() { other.push_back(Engine::current().clock().time_d()); }
    void chain() {
        note("chain");
        call_later(*this, "Chain", 0);  // a zero delay asked during the timer phase: next phase
    }
    // These strings are the names that `call_later` and `call_repeating` look up; a name not
    // registered here, such as "Missing", is refused.
    static void describe(TypeBuilder<Alarm>& b) {
        b.method("Fire", &Alarm::fire).method("Other", &Alarm::fire_other).method("Chain", &Alarm::chain);
    }
};

class Timers : public EngineTest {
protected:
    // The fixture is built anew for each test, so the type is registered before the test body adds
    // an Alarm.
    Timers() { register_type<Alarm>("rt.Alarm"); }
    Alarm* alarm() { return world().create_object("A")->add<Alarm>(); }
    // Wraps a braced list for the expectation macros, where its bare commas would be taken as
    // argument separators.
    static std::vector<double> times(std::initializer_list<double> t) { return t; }
};

TEST_F(Timers, FirstOneEveryOneFiresAtOneTwoThree) {
    Alarm* a = alarm();
    ASSERT_TRUE(call_repeating(*a, "Fire", 1, 1));
    // 202 frames reach 3.156 s, past the third firing and short of a fourth. Multiples of 1/64 are
    // exact in binary, so the times can be compared for equality.
    step(64 * 3 + 10);
    EXPECT_EQ(a->fired, times({1.0, 2.0, 3.0}));
}

TEST_F(Timers, AtOnceThenEveryInterval) {
    Alarm* a = alarm();
    step(3);  // scheduled at 3/64
    call_repeating(*a, "Fire", 0, 0.95f);
    step(1);
    ASSERT_EQ(a->fired.size(), 1u);
    EXPECT_EQ(a->fired[0], 4.0 / 64);  // the next timer phase
    step(200);
    // Then every 0.95 s after the schedule time: each firing is at the first frame at or past it.
    ASSERT_GE(a->fired.size(), 4u);
    double start = 3.0 / 64;
    for (size_t k = 1; k < a->fired.size(); ++k) {
        // Repeats count from the schedule time, not from the first firing at 4/64. For k = 1 the
        // due time is about 0.9969, so frame 64 fires it at 1.0. The interval is widened from the
        // same float the call received, since a double 0.95 would differ slightly.
        double due = start + double(0.95f) * double(k);
        EXPECT_GE(a->fired[k], due);
        EXPECT_LT(a->fired[k], due + 1.0 / 64);
    }
}

TEST_F(Timers, PositiveDelaysStandStillAtScaleZeroButZeroDelaysStillFire) {
    Alarm* a = alarm();
    engine->clock().set_time_scale(0);
    call_later(*a, "Fire", 0.5f);
    call_later(*a, "Other", 0);
    // The zero delay needs only a timer phase, not the passing of time, so it fires once; the 0.5
    // s one gets no nearer.
    step(500);
    EXPECT_THAT(a->fired, IsEmpty());
    EXPECT_EQ(a->other.size(), 1u);
    engine->clock().set_time_scale(1);
    // 32 frames of 1/64 s make exactly 0.5 s, so the timer falls due on the last of them.
    step(32);
    EXPECT_EQ(a->fired.size(), 1u);
}

TEST_F(Timers, CancellingARunTimeNameLeavesTheOthers) {
    Probe* p = add_probe(world().create_object("P"), "p");
    for (int slot = 0; slot < 5; ++slot) call_later(*p, "InvokeTrigger_" + std::to_string(slot), 0.5f);
    int cancelled = 3;
    // The name is built afresh here, so entries have to match by their text. The remaining four
    // share one due time and fire in scheduling order.
    cancel_calls(*p, "InvokeTrigger_" + std::to_string(cancelled));
    EXPECT_FALSE(is_pending(*p, "InvokeTrigger_3"));
    EXPECT_TRUE(is_pending(*p, "InvokeTrigger_4"));
    take_journal();
    step(40);
    std::vector<std::string> fired;
    for (const std::string& line : take_journal())
        if (line.find("InvokeTrigger") != std::string::npos) fired.push_back(line);
    EXPECT_THAT(fired, ElementsAre("p:InvokeTrigger_0", "p:InvokeTrigger_1", "p:InvokeTrigger_2", "p:InvokeTrigger_4"));
}

TEST_F(Timers, OneNameMayBePendingSeveralTimesAndCancelTakesEveryEntry) {
    Alarm* a = alarm();
    call_later(*a, "Fire", 0.1f);
    call_later(*a, "Fire", 0.2f);
    call_later(*a, "Other", 0.2f);
    cancel_calls(*a, "Fire");
    EXPECT_FALSE(is_pending(*a, "Fire"));
    // Without a name the question covers every timer of the component, and "Other" is still
    // waiting.
    EXPECT_TRUE(is_pending(*a));
    step(20);
    EXPECT_THAT(a->fired, IsEmpty());
    EXPECT_EQ(a->other.size(), 1u);
    EXPECT_FALSE(is_pending(*a));

    call_repeating(*a, "Fire", 0.1f, 0.1f);
    call_later(*a, "Other", 0.1f);
    // Without a name the cancel takes the repeating and the single timer alike, so `other` keeps
    // its one firing from before.
    cancel_calls(*a);
    step(20);
    EXPECT_THAT(a->fired, IsEmpty());
    EXPECT_EQ(a->other.size(), 1u);
}

TEST_F(Timers, DueOrderThenSchedulingOrder) {
    Probe* p = add_probe(world().create_object("P"), "p");
    // The 0.05 s timer falls due on frame 4 (0.0625 s) and the three 0.1 s ones together on frame
    // 7 (0.109375 s). Those three keep the order of these calls, 2, 3, 0, not that of their names.
    call_later(*p, "InvokeTrigger_2", 0.1f);
    call_later(*p, "InvokeTrigger_1", 0.05f);
    call_later(*p, "InvokeTrigger_3", 0.1f);
    call_later(*p, "InvokeTrigger_0", 0.1f);
    take_journal();
    step(10);
    std::vector<std::string> fired;
    for (const std::string& line : take_journal())
        if (line.find("InvokeTrigger") != std::string::npos) fired.push_back(line);
    EXPECT_THAT(fired, ElementsAre("p:InvokeTrigger_1", "p:InvokeTrigger_2", "p:InvokeTrigger_3", "p:InvokeTrigger_0"));
}

TEST_F(Timers, ARepeatFallingBehindFiresOncePerFrame) {
    Alarm* a = alarm();
    // About fifteen intervals pass in each 0.015625 s frame, yet the method is called once per
    // frame and missed repeats are not made up.
    call_repeating(*a, "Fire", 0, 0.001f);
    step(5);
    EXPECT_EQ(a->fired.size(), 5u);
}

TEST_F(Timers, WorkScheduledDuringThePhaseJoinsTheNextOne) {
    Alarm* a = alarm();
    call_later(*a, "Chain", 0);
    take_journal();
    // Each firing asks for another zero delay. If the phase took in work added while it runs, the
    // first step would never end; instead each step gives one "chain".
    step(3);
    EXPECT_THAT(take_journal(), ElementsAre("chain", "chain", "chain"));
}

TEST_F(Timers, DestroyedComponentsTimersNeverFireAndDisablingCancelsNothing) {
    Alarm* doomed = alarm();  // destroyed (deferred) in the very frame it falls due
    call_later(*doomed, "Fire", 0.05f);
    Alarm* gone_now = alarm();
    call_later(*gone_now, "Fire", 0.05f);
    Alarm* sleepy = alarm();
    call_later(*sleepy, "Fire", 0.05f);
    call_later(*sleepy, "Other", 0.05f);
    Probe* killer = add_probe(world().create_object("K"), "k");
    step(3);  // 3/64 < 0.05

    Ref<Component> doomed_ref = doomed->ref();
    killer->on_update_do = [doomed_ref](Probe& p) {
        // The reference turns empty once the component is gone, so it is checked before the cast
        // on every update.
        if (Component* c = doomed_ref.get()) {
            note(static_cast<Alarm*>(c)->fired.empty() ? "not fired yet" : "fired");
            // Updates come before the timer phase, so the destruction is requested while the timer
            // is due but has not fired.
            p.world().destroy(c);
        }
    };
    world().destroy_now(gone_now);
    // Disabled and on an inactive object, this alarm must still get both calls; timers differ here
    // from routines, which deactivation stops.
    sleepy->set_enabled(false);
    sleepy->object().set_active(false);
    take_journal();
    step(1);  // 4/64 >= 0.05: all three are due in this frame's timer phase
    EXPECT_FALSE(doomed_ref);
    EXPECT_THAT(take_journal(), ElementsAre("k:update", "not fired yet", "k:late"));
    EXPECT_EQ(sleepy->fired.size(), 1u);
    EXPECT_EQ(sleepy->other.size(), 1u);
    // No entry may be left behind, including those of the two destroyed alarms.
    EXPECT_EQ(engine->world().scheduler().pending_timers(), 0u);
}

TEST_F(Timers, UnknownMethodLogsAndSchedulesNothing) {
    Alarm* a = alarm();
    // A refused name returns false and logs one error per call, and nothing becomes pending.
    EXPECT_FALSE(call_later(*a, "Missing", 0.1f));
    EXPECT_FALSE(call_repeating(*a, "AlsoMissing", 0, 1));
    EXPECT_EQ(errors(), 2u);
    EXPECT_TRUE(logged("Missing"));
    EXPECT_FALSE(is_pending(*a));
    capture.clear();
}

TEST_F(Timers, AThrowingTimerIsLoggedAndTheOthersStillFire) {
    Probe* p = add_probe(world().create_object("P"), "p");
    // Both fall due in the same phase and "Boom" was scheduled first, so its exception comes
    // before "Tick" has had its turn. The log line has to name type, method and object.
    call_later(*p, "Boom", 0);
    call_later(*p, "Tick", 0);
    take_journal();
    step();
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(logged("rt.Probe.Boom"));
    EXPECT_TRUE(logged("\"P\""));
    auto j = take_journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "p:Tick"), j.end());
    capture.clear();
}

TEST_F(Timers, TimersRunAfterUpdatesAndBeforeRoutines) {
    Probe* p = add_probe(world().create_object("P"), "p");
    // Gets the start hook out of the way, so the next frame's journal holds only update, timer and
    // late lines.
    step();
    call_later(*p, "Tick", 0);
    take_journal();
    step();
    EXPECT_THAT(take_journal(), ElementsAre("p:update", "p:Tick", "p:late"));
    // Behaviour conveniences.
    EXPECT_TRUE(p->invoke("Tick", 1));
    EXPECT_TRUE(p->is_invoking("Tick"));
    p->cancel_invoke();
    EXPECT_FALSE(p->is_invoking());
}

}  // namespace
}  // namespace rt
