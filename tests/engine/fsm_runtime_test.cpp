// The state-machine runtime: entering and leaving states, events and their queue, "Finished",
// globals, enabling, broadcasts and the transition limit.
#include <gtest/gtest.h>

#include "engine/fsm/actions.hpp"
#include "engine/fsm/register_fsm.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;
using namespace eng::fsm;

// The static local is shared by the Step actions and the tests in this process, so lines outlive a
// test unless SetUp clears them. Hooks append in call order, which lets a test compare the whole
// sequence.
std::vector<std::string>& steps() {
    static std::vector<std::string> lines;
    return lines;
}

// Records its hooks; finishes on entry or after a number of updates; may send an event on entry.
class Step : public Action {
public:
    std::string label;
    int updates_to_finish = 0;  // 0: on entry; -1: never
    std::string send_on_enter;

    void on_enter() override {
        steps().push_back(label + ":enter");
        // Restarting the count here means a state entered again needs its full number of updates
        // again.
        updates_ = 0;
        // The event goes out while the state is still being entered, and before this action can
        // finish.
        if (!send_on_enter.empty()) send_event(send_on_enter);
        if (updates_to_finish == 0) finish();
    }
    void on_update() override {
        steps().push_back(label + ":update");
        // The count rises before the comparison, so a value of 3 finishes in the third update.
        // With -1 the rising count never matches.
        if (++updates_ == updates_to_finish) finish();
    }
    void on_exit() override { steps().push_back(label + ":exit"); }

    static void describe(TypeBuilder<Step>& b) {
        // The base and the three settings are described; the running count is left out because
        // on_enter resets it.
        b.base<Action>()
            .field("label", &Step::label)
            .field("updates_to_finish", &Step::updates_to_finish)
            .field("send_on_enter", &Step::send_on_enter);
    }

private:
    int updates_ = 0;
};

// Adds one Step to the named state. Tests use it without add_state, so add_action has to create a
// state it does not know yet. The state named first is the one the machine starts in.
Step& step(Fsm& m, std::string_view state, std::string label, int updates = 0, std::string send = {}) {
    Step& s = m.add_action<Step>(state);
    s.label = std::move(label);
    s.updates_to_finish = updates;
    s.send_on_enter = std::move(send);
    return s;
}

using Lines = std::vector<std::string>;

class FsmRuntimeTest : public ::testing::Test {
protected:
    // Runs before each test, so the registrations are repeated within one process and have to
    // tolerate that. Clearing the log last gives each test an empty one.
    void SetUp() override {
        register_engine_types();
        register_fsm_types();
        register_type<Step>("fsmtest.Step");
        steps().clear();
    }
    // Without an object, a new one is created under the machine's name. Passing one puts another
    // machine on it, which is how a test gets two on the same object.
    Fsm* machine(Sim& sim, const std::string& name = "M", Object* on = nullptr) {
        if (!on) on = sim.world().create_object(name);
        Fsm* m = on->add<Fsm>();
        m->name = name;
        return m;
    }
};

TEST_F(FsmRuntimeTest, EventSentDuringEntryIsHandledAfterTheEntryInTheSameCall) {
    Sim sim;
    Fsm* m = machine(sim);
    // a1 sends Go before a2 has been entered. Neither action finishes, so only this event can move
    // the machine on.
    step(*m, "A", "a1", -1, "Go");
    step(*m, "A", "a2", -1);
    step(*m, "B", "b", -1);
    m->add_transition("A", "Go", "B");
    sim.step();
    EXPECT_EQ(m->current_state(), "B");
    // a2 is still entered before A is left. The a actions get no update because A is gone before
    // the update part of the step, while b gets its first one in that same step.
    EXPECT_EQ(steps(), (Lines{"a1:enter", "a2:enter", "a1:exit", "a2:exit", "b:enter", "b:update"}));
    EXPECT_EQ(m->history(), (Lines{"enter:A", "event:Go", "enter:B"}));
}

TEST_F(FsmRuntimeTest, FinishedComesOnceEveryActionHasFinishedAndUpdatesRunOnceAFrame) {
    Sim sim;
    Fsm* m = machine(sim);
    step(*m, "Work", "quick", 0);
    // The state waits for its slowest action: quick is finished on entry, slow after updates in
    // steps one, two and three, and only then does Finished lead to Done.
    step(*m, "Work", "slow", 3);
    m->add_state("Done");
    m->add_transition("Work", "Finished", "Done");
    sim.step();  // starts, enters, first update
    EXPECT_EQ(m->current_state(), "Work");
    sim.step();
    EXPECT_EQ(m->current_state(), "Work");
    sim.step();
    EXPECT_EQ(m->current_state(), "Done");
    // quick still gets its exit call, in the order the actions were added, although it finished
    // long before.
    EXPECT_EQ(steps(), (Lines{"quick:enter", "slow:enter", "slow:update", "slow:update", "slow:update", "quick:exit",
                              "slow:exit"}))
        << "a finished action gets no more updates";

    // A state without actions finishes at once.
    Fsm* bare = machine(sim, "Bare");
    bare->add_state("Empty");
    bare->add_state("Next");
    bare->add_transition("Empty", "Finished", "Next");
    sim.step();
    // Next has no actions either, but it has no transition for Finished, so the machine rests
    // there.
    EXPECT_EQ(bare->current_state(), "Next");
}

TEST_F(FsmRuntimeTest, UnknownEventsAreIgnoredAndGlobalTransitionsWorkFromAnyState) {
    Sim sim;
    Fsm* m = machine(sim);
    step(*m, "Idle", "idle", -1);
    step(*m, "Shop", "shop", -1);
    step(*m, "Back", "back", -1);
    m->add_transition("Idle", "Open", "Shop");
    m->add_global("Android_Back_Pressed", "Back");
    sim.step();
    // An event that no transition takes leaves no line in the history either, as the list below
    // shows.
    m->send_event("Nonsense");
    EXPECT_EQ(m->current_state(), "Idle");
    m->send_event("Open");
    EXPECT_EQ(m->current_state(), "Shop");
    m->send_event("Android_Back_Pressed");
    EXPECT_EQ(m->current_state(), "Back");
    // A global transition to the state the machine is already in still enters it again, hence the
    // second enter:Back.
    m->send_event("Android_Back_Pressed");
    EXPECT_EQ(m->history(), (Lines{"enter:Idle", "event:Open", "enter:Shop", "event:Android_Back_Pressed", "enter:Back",
                                   "event:Android_Back_Pressed", "enter:Back"}));
}

TEST_F(FsmRuntimeTest, EventsBeforeTheStartWaitForTheStartStateEntry) {
    Sim sim;
    Fsm* m = machine(sim);
    step(*m, "A", "a", -1);
    step(*m, "B", "b", -1);
    m->add_transition("A", "Go", "B");
    // No state has been entered yet, so the event is held. The first step enters A and then
    // handles it.
    m->send_event("Go");
    EXPECT_EQ(m->current_state(), "");
    sim.step();
    EXPECT_EQ(m->history(), (Lines{"enter:A", "event:Go", "enter:B"}));
}

TEST_F(FsmRuntimeTest, DisabledMachinesIgnoreEventsAndRestartWhenEnabled) {
    Sim sim;
    Fsm* m = machine(sim);
    step(*m, "A", "a", -1);
    step(*m, "B", "b", -1);
    m->add_transition("A", "Go", "B");
    m->add_transition("B", "Go", "A");
    sim.step();
    // Sent between steps, the event is handled before send_event returns, so the state can be
    // checked without another step.
    m->send_event("Go");
    EXPECT_EQ(m->current_state(), "B");
    m->set_enabled(false);
    EXPECT_EQ(steps().back(), "b:exit");
    // This event is dropped, not queued. Had it been kept, enabling would have led from A on to B.
    m->send_event("Go");
    EXPECT_FALSE(m->running());
    m->set_enabled(true);
    EXPECT_EQ(m->current_state(), "A");

    // Deactivating the object has the same effect as disabling the machine: the event is lost and
    // activation starts again at A.
    m->object().set_active(false);
    m->send_event("Go");
    m->object().set_active(true);
    EXPECT_EQ(m->current_state(), "A");
    // The last two entries come from enabling and from reactivating; no event line stands before
    // them because both later Go events were dropped.
    EXPECT_EQ(m->history(), (Lines{"enter:A", "event:Go", "enter:B", "enter:A", "enter:A"}));
}

TEST_F(FsmRuntimeTest, BroadcastReachesEnabledMachinesOnActiveObjectsAndAllOnKeepsComponentOrder) {
    Sim sim;
    // Each machine starts in Wait and moves to Got on Ping. The name in the labels tells the
    // machines apart in the shared log.
    auto make = [&](const std::string& name, Object* on = nullptr) {
        Fsm* m = machine(sim, name, on);
        step(*m, "Wait", name + ":wait", -1);
        step(*m, "Got", name + ":got", -1);
        m->add_transition("Wait", "Ping", "Got");
        return m;
    };
    Fsm* a = make("a");
    Fsm* b = make("b");
    Fsm* c = make("c");
    Fsm* second = make("a2", &a->object());
    sim.step();
    b->set_enabled(false);
    c->object().set_active(false);
    Fsm::broadcast("Ping");
    EXPECT_EQ(a->current_state(), "Got");
    EXPECT_EQ(second->current_state(), "Got");
    EXPECT_FALSE(b->running());
    EXPECT_EQ(c->current_state(), "");
    EXPECT_EQ(Fsm::all_on(&a->object()), (std::vector<Fsm*>{a, second}));
    // Only the last four lines belong to the broadcast. One machine completes its exit and entry
    // before the next receives the event.
    EXPECT_EQ(Lines(steps().end() - 4, steps().end()),
              (Lines{"a:wait:exit", "a:got:enter", "a2:wait:exit", "a2:got:enter"}));
}

TEST_F(FsmRuntimeTest, ACycleOfInstantStatesStopsAfterOneHundredTransitions) {
    Sim sim;
    Fsm* m = machine(sim, "Loop");
    m->add_state("A");
    m->add_state("B");
    m->add_transition("A", "Finished", "B");
    m->add_transition("B", "Finished", "A");
    // The expected error is announced before the step that causes it. It is still logged, so it
    // can be counted below.
    sim.expect_error("more than 100 transitions");
    sim.step();
    size_t entered = 0;
    // rfind with position 0 tests for the prefix only, and the comparison adds 1 or 0.
    for (const std::string& h : m->history()) entered += h.rfind("enter:", 0) == 0;
    EXPECT_EQ(entered, 101u) << "the start state, then 100 transitions";
    size_t errors = 0;
    for (const LogRecord& r : sim.log()) errors += r.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    sim.step();
    // 101 entries plus one event line for each of the 100 transitions make 201, and the second
    // step adds none.
    EXPECT_EQ(m->history().size(), 201u) << "stopped: no more transitions in later frames";
}

TEST_F(FsmRuntimeTest, VariablesAreTypedAndCheckedByName) {
    Sim sim;
    Fsm* m = machine(sim);
    m->add_variable("count", Value(3));
    m->add_variable("title", Value("Shop"));
    m->add_state("A");
    sim.step();
    // The variable was created from an integer but accepts 4.0 and reads back as 4, so numbers
    // convert. The string variable below refuses a number.
    EXPECT_TRUE(m->set("count", Value(4.0)));
    EXPECT_EQ(m->get("count").as_int(), 4);
    // Reading an unknown name quietly gives none, whereas setting one reports an error and returns
    // false.
    EXPECT_TRUE(m->get("missing").is_none());
    sim.expect_error("variable \"title\" is String");
    EXPECT_FALSE(m->set("title", Value(5)));
    sim.expect_error("no variable \"nope\"");
    EXPECT_FALSE(m->set("nope", Value(1)));
}

}  // namespace
