// The state machine: dispatch order of actions and transitions, chained Update changes, the
// events processes receive, finished reports, errors and what they leave behind.
#include <gmock/gmock.h>

#include "tests/core/state_machine_fixture.hpp"

namespace sm_test {
namespace {

using qs::RVStateMachine::StateEventWrapper;
using qs::RVStateMachine::StateMachineError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A power of two, so the value is exact in binary: frames add up without rounding and 64 of them
// make exactly one second.
constexpr float kFrame = 1.0f / 64;

// Self-transitions are wired for all three event types, and none may restart the process.
// ProcessEvent and ChangeState return false, and the journal shows neither an interrupt nor a
// second start.
TEST_F(MachineTest, ATransitionToTheCurrentStateDoesNothing) {
    qs::StateParameters* a = state("A");
    auto* poke = event(EventType::Custom);
    transition(a, poke, a);
    transition(a, event(EventType::Update), a);
    transition(a, event(EventType::Finished), a);
    auto& m = make_machine(a);
    m.Start();
    EXPECT_THAT(take_journal(), ElementsAre("A:start none"));

    EXPECT_FALSE(m.ProcessEvent(*poke));
    // If a self-transition counted as a change, this loop would take it again and again. It stops
    // instead, and the process still receives its normal update.
    m.Update(kFrame);  // the Update loop ends at once
    process_of(a)->Last()->Report();
    EXPECT_THAT(take_journal(), ElementsAre("A:update 0.015625"));
    EXPECT_EQ(process_of(a)->built, 1);
    EXPECT_FALSE(m.ChangeState(a, nullptr));
}

TEST_F(MachineTest, TheFirstValidTransitionIsTakenAndCustomEventsMatchOnlyThemselves) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    qs::StateParameters* c = state("C");
    qs::StateParameters* d = state("D");
    auto* go = event(EventType::Custom);
    auto* lookalike = event(EventType::Custom);  // same type, another asset
    transition(a, go, b, condition(false));
    // Three transitions share one event: B's condition fails, C is unconditional and wins, and D
    // is never reached although it would be valid too.
    transition(a, go, c);
    transition(a, go, d);
    auto& m = make_machine(a);
    m.Start();

    EXPECT_FALSE(m.CanProcessEvent(*lookalike));
    EXPECT_FALSE(m.ProcessEvent(*lookalike));
    EXPECT_EQ(m.CurrentState(), a);
    EXPECT_TRUE(m.ProcessEvent(*go));
    EXPECT_EQ(m.CurrentState(), c);
    // The new process received the very event that caused the change.
    EXPECT_EQ(process_of(c)->Last()->started_with, go);
    EXPECT_THAT(take_journal(), ElementsAre("A:start none", "A:interrupt", "C:start custom"));
}

// Matching is by type for Update: the three updates ask the condition three times, and the
// Finished event sent afterwards leaves the count at 3.
TEST_F(MachineTest, AnUpdateTypeEventAssetFiresOnEveryUpdateWhoseConditionHolds) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    TestCondition* ready = condition(false);
    transition(a, event(EventType::Update), b, ready);
    auto& m = make_machine(a);
    m.Start();
    for (int i = 0; i < 3; ++i) m.Update(kFrame);
    EXPECT_EQ(ready->asked, 3);
    EXPECT_EQ(m.CurrentState(), a);
    // Finished and custom events are not Update events.
    m.ProcessEvent(StateEventWrapper(EventType::Finished));
    EXPECT_EQ(ready->asked, 3);

    ready->value = true;
    m.Update(kFrame);
    EXPECT_EQ(m.CurrentState(), b);
}

// One Update goes from A to B to C. B is started and interrupted without being updated, and just
// C, where the chain ends, gets the frame's delta time.
TEST_F(MachineTest, OneUpdateChainsTransitionsAndUpdatesOnlyTheLastProcess) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    qs::StateParameters* c = state("C");
    auto* update = event(EventType::Update);
    auto* leaving = named<NoteStateAction>("actions/leaving");
    leaving->label = "A's update action";
    // A's action shares the event with A's transition, and the expected journal shows it running
    // before A is interrupted.
    action(a, update, leaving);
    transition(a, update, b);
    transition(b, update, c, condition(true));
    auto& m = make_machine(a);
    m.Start();
    // Removes A's start line, so the assertion below covers one Update alone.
    take_journal();

    m.Update(kFrame);
    EXPECT_EQ(m.CurrentState(), c);
    EXPECT_THAT(take_journal(), ElementsAre("A's update action:run on Enemy", "A:interrupt", "B:start Update",
                                            "B:interrupt", "C:start Update", "C:update 0.015625"));
    EXPECT_EQ(process_of(a)->built, 1);
}

TEST_F(MachineTest, OnlyProcessEventRunsActionsAndBothAgreeAboutTheTransition) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    auto* go = event(EventType::Custom);
    auto* act = named<NoteStateAction>("actions/note");
    bool ran_inside = false;
    act->hook = [&] { ran_inside = true; };
    action(a, go, act);
    transition(a, go, b);
    auto& m = make_machine(a);
    m.Start();
    take_journal();

    // Asked twice to show that the query leaves no trace: no action runs, the journal stays empty
    // and A remains current.
    EXPECT_TRUE(m.CanProcessEvent(*go));
    EXPECT_TRUE(m.CanProcessEvent(*go));
    EXPECT_THAT(journal(), IsEmpty());
    EXPECT_EQ(m.CurrentState(), a);

    EXPECT_TRUE(m.ProcessEvent(*go));
    EXPECT_TRUE(ran_inside);  // its first step ran before ProcessEvent returned
    EXPECT_THAT(take_journal(), ElementsAre("act:run on Enemy", "A:interrupt", "B:start custom"));
    // The action started in A is still parked after the machine has moved to B, so leaving a state
    // does not end the state actions it launched.
    EXPECT_EQ(controller->RunningActions().size(), 1u);
}

TEST_F(MachineTest, ActionsRunOnlyForTheirEventAndCondition) {
    qs::StateParameters* a = state("A");
    auto* go = event(EventType::Custom);
    auto* other = event(EventType::Custom);
    auto* yes = named<NoteStateAction>("actions/yes");
    yes->label = "yes";
    auto* no = named<NoteStateAction>("actions/no");
    no->label = "no";
    // This asset implements the object action interface and not the state action one. The machine
    // passes over it without an error, and its label is missing from the journal.
    auto* object_action = named<NoteObjectAction>("actions/object");  // over another kind of context
    action(a, go, yes);
    action(a, go, no, condition(false));
    action(a, other, no);
    action(a, go, object_action);
    auto& m = make_machine(a);
    m.Start();
    take_journal();
    // False although an action ran: the result tells whether a transition was taken, not whether
    // anything happened.
    EXPECT_FALSE(m.ProcessEvent(*go));
    EXPECT_THAT(take_journal(), ElementsAre("yes:run on Enemy"));
}

TEST_F(MachineTest, ProcessesGetTheEventThatStartedThemAndAReportInsideStartChangesStateAtOnce) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    qs::StateParameters* c = state("C");
    // B reports from inside its own StartProcess, so the change to C is nested in the change to B.
    process_of(b)->finishOnStart = true;
    auto* go = event(EventType::Custom);
    transition(a, go, b);
    transition(b, event(EventType::Finished), c);
    auto& m = make_machine(a);
    m.Start();
    EXPECT_EQ(process_of(a)->Last()->started_with, nullptr);

    // True although the machine ends up in C and not in the requested B. Callers must read
    // CurrentState() afterwards instead of assuming the target.
    EXPECT_TRUE(m.ChangeState(b, go));
    EXPECT_EQ(m.CurrentState(), c);  // before ChangeState returned
    EXPECT_THAT(take_journal(),
                ElementsAre("A:start none", "A:interrupt", "B:start custom", "B:interrupt", "C:start Finished"));
    // Compares the recorded text, because the built-in Finished event no longer exists at this
    // point and its pointer must not be followed.
    EXPECT_EQ(process_of(c)->Last()->started_event, "Finished");
}

TEST_F(MachineTest, ReportsFromProcessesThatAreNotCurrentAreIgnored) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    qs::StateParameters* c = state("C");
    process_of(a)->reportOnInterrupt = true;  // misbehaves: calls back while being interrupted
    auto* go = event(EventType::Custom);
    auto* finished = event(EventType::Finished);
    transition(a, go, b);
    transition(a, finished, c);
    // Both A and B lead to C on Finished. A stale report from A would thus be caught whether the
    // machine credited it to the old state or to the new one.
    transition(b, finished, c);
    auto& m = make_machine(a);
    m.Start();
    // Holding the old process keeps it alive after the machine drops it, so that it can report
    // once more.
    std::shared_ptr<TestProcess> old = process_of(a)->Last();

    EXPECT_TRUE(m.ProcessEvent(*go));
    EXPECT_EQ(old->reports, 1);
    EXPECT_EQ(m.CurrentState(), b);
    old->Report();  // still calling back later
    EXPECT_EQ(m.CurrentState(), b);
    EXPECT_EQ(process_of(c)->built, 0);

    // The same event from the current process does work, which shows that the earlier reports were
    // ignored because of their sender and not because of the wiring.
    process_of(b)->Last()->Report();
    EXPECT_EQ(m.CurrentState(), c);
}

// The target is checked before anything is touched: after the throw the state and the process are
// the same, and A has not been interrupted.
TEST_F(MachineTest, ANonStateTargetThrowsAndLeavesTheMachineAsItWas) {
    qs::StateParameters* a = state("A");
    auto* lone = named<LoneConstruction>("states/lone");
    auto* go = event(EventType::Custom);
    transition(a, go, lone);
    auto& m = make_machine(a);
    m.Start();
    StateProcess* before = m.CurrentProcess();
    try {
        m.ProcessEvent(*go);
        FAIL() << "no error";
    } catch (const StateMachineError& e) {
        EXPECT_STREQ(e.what(), "Don't know how to construct a state using states/lone (test.LoneConstruction)");
    }
    EXPECT_EQ(m.CurrentState(), a);
    EXPECT_EQ(m.CurrentProcess(), before);
    EXPECT_EQ(process_of(a)->Last()->interrupts, 0);

    // Replaces the machine, so m is no longer usable. An initial state of the wrong kind fails in
    // Start() and not in the constructor, leaving no current state.
    auto& n = make_machine(lone);
    EXPECT_THROW(n.Start(), StateMachineError);
    EXPECT_EQ(n.CurrentState(), nullptr);
}

// Here the failure comes later than for a bad target. The new state is already current when its
// process fails to build, while the old process stays in place and is not interrupted, so state
// and process no longer belong together.
TEST_F(MachineTest, AProcessThatCannotBeBuiltLeavesTheNewStateWithTheOldProcess) {
    // Ranged movement needs a launcher context, and the machine runs with the enemy's, so
    // Construct() throws.
    auto* launcher_only = eng::make_asset<qs::StateProcess_RangedMovementParameters>();
    struct Case {
        eng::Asset* process;
        const char* error;
    } cases[] = {
        {nullptr, "No process parameters set"},
        {launcher_only, "Projectile process only works with projectile launchers."},
    };
    for (const Case& c : cases) {
        qs::StateParameters* a = state("A");
        auto* broken = named<qs::StateParameters>("states/broken");
        broken->Process = eng::AssetRef<eng::Asset>(c.process);
        auto* go = event(EventType::Custom);
        transition(a, go, broken);
        auto& m = make_machine(a);
        m.Start();
        StateProcess* before = m.CurrentProcess();
        try {
            m.ProcessEvent(*go);
            // Records the failure without leaving the function, so the remaining case still runs.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const StateMachineError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(m.CurrentState(), broken);
        EXPECT_EQ(m.CurrentProcess(), before);
        EXPECT_EQ(process_of(a)->Last()->interrupts, 0);
    }
}

// With the first false, the second is asked 0 times. The next two calls have the first true and
// ask it once each, giving 2, whatever the second one answers.
TEST_F(MachineTest, BothAsksTheSecondConditionOnlyWhenTheFirstHolds) {
    auto* both = eng::make_asset<qs::StateTransitionCondition_Both>();
    TestCondition* first = condition(false);
    TestCondition* second = condition(true);
    both->condition1 = eng::AssetRef<eng::Asset>(first);
    both->condition2 = eng::AssetRef<eng::Asset>(second);
    const StateEventWrapper evt(EventType::Update);
    EXPECT_FALSE(both->IsValid(context, evt));
    EXPECT_EQ(second->asked, 0);
    first->value = true;
    EXPECT_TRUE(both->IsValid(context, evt));
    second->value = false;
    EXPECT_FALSE(both->IsValid(context, evt));
    EXPECT_EQ(second->asked, 2);
    both->condition2 = nullptr;  // an absent condition does not hold
    EXPECT_FALSE(both->IsValid(context, evt));
}

TEST_F(MachineTest, ACycleOfUpdateTransitionsIsCappedWithOneErrorPerMachine) {
    qs::StateParameters* a = state("A");
    qs::StateParameters* b = state("B");
    auto* update = event(EventType::Update);
    transition(a, update, b);
    transition(b, update, a);
    auto& m = make_machine(a);
    m.Start();
    // Announced before the update that logs it. The text names state A because the capped chain
    // has an even number of changes and ends where it began.
    sim->expect_error("stopped in state states/A (core.StateParameters)");

    m.Update(kFrame);
    // A is built once by Start and 32 times by the chain, B 32 times, so one Update makes 64
    // changes before it stops.
    EXPECT_EQ(process_of(a)->built, 1 + 32);
    EXPECT_EQ(process_of(b)->built, 32);
    EXPECT_EQ(m.CurrentState(), a);
    // Reaching the cap does not cost the frame: the process that is current at the end still gets
    // its update.
    EXPECT_EQ(process_of(a)->Last()->updates, 1);
    EXPECT_EQ(process_of(b)->Last(), nullptr);  // every process left behind is dropped

    // The second update runs into the same cap, yet the log holds a single error afterwards, so
    // the report is made once per machine and not once per frame.
    m.Update(kFrame);
    size_t errors = 0;
    for (const eng::LogRecord& r : sim->log())
        if (r.level == eng::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1u);
}

TEST_F(MachineTest, TheNoneStateParksTheMachineUntilItIsChangedAgain) {
    qs::StateParameters* a = state("A");
    transition(a, event(EventType::Update), a);
    auto& m = make_machine(a);
    m.Start();
    // Keeps the process readable after the machine has released it, so the interrupt and the
    // missing updates can be checked.
    std::shared_ptr<TestProcess> first = process_of(a)->Last();
    // Parking interrupts the running process and leaves the current process null, so code that
    // reads CurrentProcess() must allow for null.
    m.SetNoneState();
    EXPECT_EQ(m.CurrentState(), m.NoneState());
    EXPECT_EQ(m.CurrentProcess(), nullptr);
    EXPECT_EQ(first->interrupts, 1);
    m.Update(kFrame);
    m.ProcessEvent(StateEventWrapper(EventType::Finished));
    EXPECT_EQ(m.CurrentState(), m.NoneState());
    EXPECT_EQ(first->updates, 0);

    EXPECT_TRUE(m.ChangeState(a, nullptr));
    // Returning to A builds a second process; the interrupted one is not reused.
    EXPECT_EQ(process_of(a)->built, 2);
    EXPECT_NE(m.CurrentProcess(), nullptr);
}

TEST_F(MachineTest, DestroyingAMachineDoesNotInterruptItsProcessAndLateReportsReachNothing) {
    qs::StateParameters* a = state("A");
    transition(a, event(EventType::Finished), state("B"));
    make_machine(a).Start();
    std::shared_ptr<TestProcess> running = process_of(a)->Last();
    // Destruction differs from leaving a state: the process gets no interrupt, so its cleanup
    // cannot depend on InterruptProcess().
    machine.reset();
    EXPECT_EQ(running->interrupts, 0);
    // The process outlives its machine here and still holds the callback. The call has to return
    // normally and must not start B, as the journal confirms.
    running->Report();
    EXPECT_EQ(running->reports, 1);
    EXPECT_THAT(take_journal(), ElementsAre("A:start none"));
}

// Before Start() there is no current state, so queries answer false and Update neither builds a
// process nor writes to the journal.
TEST_F(MachineTest, NothingHappensBeforeStart) {
    qs::StateParameters* a = state("A");
    auto* go = event(EventType::Custom);
    transition(a, go, state("B"));
    auto& m = make_machine(a);
    EXPECT_FALSE(m.CanProcessEvent(*go));
    EXPECT_FALSE(m.ProcessEvent(*go));
    m.Update(kFrame);
    EXPECT_EQ(m.CurrentState(), nullptr);
    EXPECT_THAT(journal(), IsEmpty());
}

}  // namespace
}  // namespace sm_test
