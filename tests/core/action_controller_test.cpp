// The action runner: the synchronous first step, delays and conditions, parks, finishing all at
// once (also from inside an action), failures, deactivation.
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/core/action_fixture.hpp"

namespace action_test {
namespace {

using qs::ActionRoutine;
using qs::GameObjectContext;
using qs::WaitForFinish;
using qs::WaitForFinishOr;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The co_return is what makes this body a coroutine, since it has no yield; it ends within its
// first step.
ActionRoutine instant(std::string name) {
    note(name + ":run");
    co_return;
}

// Yielding null waits for the next frame. With a count of 2 it notes step 0 in the first step,
// step 1 a frame later and the end in the third.
ActionRoutine frames(std::string name, int count) {
    for (int i = 0; i < count; ++i) {
        note(name + ":step " + std::to_string(i));
        co_yield nullptr;
    }
    note(name + ":end");
}

// Waits until the controller finishes it, then notes how it was woken. The second yield is a trap:
// an action being finished gets one resume only, so "never" in a journal would mean it was stepped
// again.
ActionRoutine parks(std::string name) {
    auto wait = std::make_shared<WaitForFinish>();
    note(name + ":run");
    co_yield wait;
    note(name + (wait->WasInterrupted ? ":after interrupted" : ":after normal"));
    co_yield nullptr;
    note(name + ":never");
}

// Waits on plain time, which finishing does not cut short by a resume: "after wait" is noted only
// if the full time has passed.
ActionRoutine timed(std::string name, double s) {
    note(name + ":run");
    co_yield eng::seconds(s);
    note(name + ":after wait");
}

// Waits for a finish or a timer, whichever is first, and notes the flag that was set. The further
// second of waiting keeps the routine alive after the wake, so waking and ending can be told
// apart.
ActionRoutine either(std::string name, double s) {
    auto wait = std::make_shared<WaitForFinishOr>(eng::seconds(s));
    note(name + ":run");
    co_yield wait;
    note(name + ":after" + (wait->WasInterrupted ? " interrupted" : "") + (wait->OtherFinished ? " other" : ""));
    co_yield eng::seconds(1);
    note(name + ":end");
}

ActionRoutine throws_second(std::string name) {
    note(name + ":run");
    co_yield nullptr;
    throw std::runtime_error(name + " failed in its second step");
}

// The co_return is never reached but keeps this a coroutine, so the exception goes to the
// routine's promise instead of straight out of the function call.
ActionRoutine throws_first(std::string name) {
    note(name + ":run");
    throw std::runtime_error(name + " failed in its first step");
    co_return;
}

// Calls back into the controller while its own first step is still running, then goes on to show
// that the call did not cut this body off.
ActionRoutine finishes_own(std::string name, qs::ActionController* controller) {
    note(name + ":run");
    controller->FinishAllActions(true);
    note(name + ":goes on to its end");
    co_return;
}

// Switches its object off in the middle of a step; the rest of that step still runs, as the last
// note shows.
ActionRoutine deactivates_own_object(std::string name, eng::Object* object) {
    note(name + ":run");
    co_yield nullptr;
    object->set_active(false);
    note(name + ":ends");
}

// Once woken by a finish it schedules another action on the same controller, so the list grows
// while the controller is going through it.
ActionRoutine parks_then_schedules(std::string name, qs::ActionController* controller, ScriptedAction* next,
                                   GameObjectContext context) {
    co_yield std::make_shared<WaitForFinish>();
    note(name + ":after");
    controller->ScheduleAction<GameObjectContext>(0, next, context);
}

// With time 0 there is no frame between scheduling and running: the journal is read right after
// the call. A routine that ends by itself gets Finish in the same step and leaves the list.
TEST_F(ActionRunner, TimeZeroRunsTheFirstStepInsideTheCallAndAnEndGetsOneFinish) {
    auto* once = action("once", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    schedule(0, once);
    EXPECT_THAT(take_journal(), ElementsAre("once:run", "once:finish"));
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(routines(), 0u);

    auto* two = action("two", [](ScriptedAction* a, GameObjectContext) { return frames(a->name, 2); });
    schedule(0, two);
    EXPECT_THAT(take_journal(), ElementsAre("two:step 0"));
    EXPECT_EQ(running(), 1u);
    step();
    EXPECT_THAT(take_journal(), ElementsAre("two:step 1"));
    step();
    EXPECT_THAT(take_journal(), ElementsAre("two:end", "two:finish"));
    EXPECT_EQ(running(), 0u);
    // The recorded value is the interrupted flag, false for an action that came to its own end.
    EXPECT_THAT(two->finishes, ElementsAre(false));

    // A null action is ignored even under a true condition, and no routine is left waiting for it.
    controller->ScheduleAction<GameObjectContext>(0, nullptr, owner->ref(), flag(true));
    EXPECT_EQ(routines(), 0u);
}

// The condition's value is flipped between scheduling and the end of the delay, in both
// directions, so the outcome can only come from the value it has when the delay ends.
TEST_F(ActionRunner, TheConditionIsAskedOnceAfterTheDelay) {
    struct Case {
        bool at_schedule, at_delay, runs;
    };
    for (Case c : {Case{false, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "condition " << c.at_schedule << " then " << c.at_delay);
        auto* a = action("a", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
        FlagCondition* condition = flag(c.at_schedule);
        schedule(0.5f, a, condition);
        EXPECT_EQ(condition->asked, 0);
        step(16);  // 0.25 s
        condition->value = c.at_delay;
        EXPECT_THAT(take_journal(), IsEmpty());
        // 16 and 17 frames are 33, about 0.52 s, so the 0.5 s delay has just run out.
        step(17);  // past 0.5 s
        EXPECT_EQ(condition->asked, 1);
        EXPECT_EQ(running(), c.runs ? 1u : 0u);
        // Also empties the controller, so the next case does not start with the parked action of
        // this one.
        controller->FinishAllActions(true);
        if (c.runs) {
            EXPECT_THAT(take_journal(), ElementsAre("a:run", "a:after interrupted", "a:finish interrupted"));
        } else {
            EXPECT_THAT(take_journal(), IsEmpty());
            EXPECT_THAT(a->finishes, IsEmpty());
        }
    }
}

// The two kinds of wait differ here: a parked action is resumed once to clean up and then
// finished, while one waiting on time gets its Finish with no further step. Both happen inside the
// call, in the order of scheduling.
TEST_F(ActionRunner, FinishingAllResumesAParkedActionOnceAndNeverStepsATimedOne) {
    auto* parked = action("parked", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
    auto* waiting = action("waiting", [](ScriptedAction* a, GameObjectContext) { return timed(a->name, 1); });
    schedule(0, parked);
    schedule(0, waiting);
    step(10);
    EXPECT_THAT(take_journal(), ElementsAre("parked:run", "waiting:run"));

    controller->FinishAllActions(true);
    EXPECT_THAT(take_journal(),
                ElementsAre("parked:after interrupted", "parked:finish interrupted", "waiting:finish interrupted"));
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(routines(), 0u);
    // 200 frames are over three seconds, well past the one-second wait, so a routine that was
    // still alive would show itself.
    step(200);
    EXPECT_THAT(take_journal(), IsEmpty());

    auto* again = action("again", [](ScriptedAction* a, GameObjectContext) { return timed(a->name, 1); });
    schedule(0, again);
    step(4);
    // The flag is only passed on to Finish; with false the waiting action is still ended without
    // its "after wait".
    controller->FinishAllActions(false);
    step(100);
    EXPECT_THAT(take_journal(), ElementsAre("again:run", "again:finish"));
}

TEST_F(ActionRunner, WaitForFinishOrEndsOnWhicheverComesFirst) {
    // The other wait first: resumed with OtherFinished, and no Finish until its routine ends.
    auto* timely = action("timely", [](ScriptedAction* a, GameObjectContext) { return either(a->name, 0.5); });
    schedule(0, timely);
    step(33);  // past 0.5 s
    EXPECT_THAT(take_journal(), ElementsAre("timely:run", "timely:after other"));
    EXPECT_THAT(timely->finishes, IsEmpty());
    EXPECT_EQ(running(), 1u);
    // 65 frames are just over the second that the routine waits after being woken, so it reaches
    // its own end and its Finish is a normal one.
    step(65);
    EXPECT_THAT(take_journal(), ElementsAre("timely:end", "timely:finish"));
    EXPECT_EQ(running(), 0u);

    // Finishing first: resumed as interrupted, the other wait never counts.
    auto* cut = action("cut", [](ScriptedAction* a, GameObjectContext) { return either(a->name, 0.5); });
    schedule(0, cut);
    step(10);
    // Ten frames are about 0.16 s, so the half-second timer has not fired. The action is resumed
    // once, and its following one-second wait is cut off, which is why no "end" is noted.
    controller->FinishAllActions(true);
    EXPECT_THAT(take_journal(), ElementsAre("cut:run", "cut:after interrupted", "cut:finish interrupted"));
    step(100);
    EXPECT_THAT(take_journal(), IsEmpty());
}

// 8 of the 16 frames of delay have passed, so the action has not begun. It gets neither a run nor
// a Finish, as Finish is only for actions that were started.
TEST_F(ActionRunner, AnEntryStillInItsDelayIsDroppedByFinishingAll) {
    auto* late = action("late", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    schedule(0.25f, late);
    step(8);
    controller->FinishAllActions(false);
    step(100);
    EXPECT_THAT(take_journal(), IsEmpty());
    EXPECT_THAT(late->finishes, IsEmpty());
}

TEST_F(ActionRunner, DelaysAreInScaledTime) {
    auto* late = action("late", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    sim->clock().set_time_scale(0.125);
    schedule(0.25f, late);
    int frame = 0;
    // The cap ends the loop if the action does not run, so a failure shows as a wrong frame count
    // and not as a hang.
    while (journal().empty() && frame < 1000) {
        step();
        ++frame;
    }
    EXPECT_EQ(frame, 128);  // 0.25 s at 1/512 s of scaled time a frame

    sim->clock().set_time_scale(0);
    schedule(0.25f, late);
    // Throws away the notes of the first run, so that the check below sees only what happens while
    // time stands still.
    take_journal();
    step(1000);
    EXPECT_THAT(take_journal(), IsEmpty());
    // At time scale 0 the delay does not advance, but the entry is kept: its routine is still
    // there after 1000 frames.
    EXPECT_EQ(routines(), 1u);
}

// The controller must not resume a routine that is already running. It finishes the other action
// first, as that was scheduled first, then gives this one its Finish and returns into its body.
// When the body ends a moment later, that end must not bring a second Finish.
TEST_F(ActionRunner, AnActionThatFinishesItsOwnControllerGetsExactlyOneFinish) {
    qs::ActionController* c = controller;
    auto* self = action("self", [c](ScriptedAction* a, GameObjectContext) { return finishes_own(a->name, c); });
    auto* other = action("other", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
    schedule(0, other);
    schedule(0, self);
    EXPECT_THAT(take_journal(),
                ElementsAre("other:run", "self:run", "other:after interrupted", "other:finish interrupted",
                            "self:finish interrupted", "self:goes on to its end"));
    EXPECT_THAT(self->finishes, ElementsAre(true));
    EXPECT_EQ(running(), 0u);
    step(3);
    EXPECT_EQ(routines(), 0u);
    EXPECT_THAT(take_journal(), IsEmpty());
    // The recorded finishes are checked again after some frames, so a late second one would show.
    EXPECT_THAT(self->finishes, ElementsAre(true));
}

TEST_F(ActionRunner, AnActionWhoseFinishFinishesAllIsNotFinishedTwice) {
    // A state change started from an action's Finish finishes every action of the controller,
    // the ending one still listed among them.
    auto* ending = action("ending", [](ScriptedAction* a, GameObjectContext) { return frames(a->name, 1); });
    auto* parked = action("parked", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
    qs::ActionController* c = controller;
    // Runs as part of this action's Finish, which makes the call to finish everything a nested
    // one.
    ending->also_on_finish = [c] { c->FinishAllActions(true); };
    schedule(0, ending);
    schedule(0, parked);
    step();
    EXPECT_THAT(take_journal(), ElementsAre("ending:step 0", "parked:run", "ending:end", "ending:finish",
                                            "parked:after interrupted", "parked:finish interrupted"));
    // The single value is false, from its own normal end; the nested call finished the parked
    // action with true but passed over this one.
    EXPECT_THAT(ending->finishes, ElementsAre(false));
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(routines(), 0u);
}

// The first action, when woken, schedules another at time 0, which takes its first step inside
// that nested call and parks. The outer call must then reach the newcomer too, or it would outlive
// a call that promises to finish all.
TEST_F(ActionRunner, AnActionStartedWhileFinishingAllIsFinishedInTheSameCall) {
    auto* next = action("next", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
    qs::ActionController* c = controller;
    auto* first = action("first", [c, next](ScriptedAction* a, GameObjectContext ctx) {
        return parks_then_schedules(a->name, c, next, ctx);
    });
    schedule(0, first);
    step(2);
    controller->FinishAllActions(true);
    // Read in order: the first action wakes, the new one runs within that step, the first gets its
    // Finish, and only then is the new one woken and finished.
    EXPECT_THAT(take_journal(), ElementsAre("first:after", "next:run", "first:finish interrupted",
                                            "next:after interrupted", "next:finish interrupted"));
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(routines(), 0u);
    EXPECT_THAT(next->finishes, ElementsAre(true));
}

// A slot can hold an asset of the wrong kind, and the two slots treat it differently: a wrong
// action skips the entry, while a wrong condition counts as none. Of the four entries the first
// and third run.
TEST_F(ActionRunner, CombatEntriesAreTakenAsCombatInterfaces) {
    auto* hit = eng::make_asset<CombatNote>();
    auto* object_action = action("object", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    auto* combat_no = eng::make_asset<CombatFlag>();
    combat_no->value = false;

    std::vector<qs::ScheduledCombatAction> entries(4);
    entries[0].Action = hit;            // runs
    entries[1].Action = object_action;  // the wrong kind of action: skipped
    entries[2].Action = hit;
    entries[2].Condition = flag(false);  // the wrong kind of condition: absent, so it runs
    entries[3].Action = hit;
    entries[3].Condition = combat_no;  // false: dropped

    auto context = std::make_shared<FakeCombatContext>();
    std::weak_ptr<qs::CombatContextInterface> weak = context;
    // The context is moved in so that the test keeps only a weak pointer; whether that has expired
    // then shows if the runner still holds the context.
    controller->ScheduleCombatActions(entries, std::move(context));
    // A null list is accepted and does nothing, as the journal holds only the two runs from the
    // call before.
    controller->ScheduleCombatActions(nullptr, std::make_shared<FakeCombatContext>());
    EXPECT_THAT(take_journal(), ElementsAre("combat:run", "combat:run"));
    EXPECT_EQ(running(), 2u);

    step(5);
    EXPECT_FALSE(weak.expired());  // the runner holds the context while the actions run
    controller->FinishAllActions(false);
    // Both entries share one action asset, so it is finished twice, once for each run.
    EXPECT_THAT(hit->finishes, ElementsAre(false, false));
    // Finishing the last action lets go of the context; a reference kept longer would fail here.
    EXPECT_TRUE(weak.expired());
}

// An exception ends the routine but not the action's place in the list. Both stay registered until
// everything is finished, and that gives them a Finish without stepping them again.
TEST_F(ActionRunner, FailuresEndTheirRoutineAndAreLoggedButRegisteredActionsStillFinish) {
    sim->expect_error("second failed in its second step");
    sim->expect_error("first failed in its first step");
    auto* second = action("second", [](ScriptedAction* a, GameObjectContext) { return throws_second(a->name); });
    auto* first = action("first", [](ScriptedAction* a, GameObjectContext) { return throws_first(a->name); });
    schedule(0, second);
    EXPECT_NO_THROW(schedule(0, first));  // not passed to the caller, even from the first step
    step(3);
    EXPECT_EQ(routines(), 0u);
    // No routines are left, yet two actions count as running: the two numbers measure different
    // things and part ways after a failure.
    EXPECT_EQ(running(), 2u);
    EXPECT_THAT(take_journal(), ElementsAre("second:run", "first:run"));

    controller->FinishAllActions(true);
    EXPECT_THAT(take_journal(), ElementsAre("second:finish interrupted", "first:finish interrupted"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionRunner, AConditionThatThrowsDropsItsEntry) {
    sim->expect_error("condition failed");
    class Throwing : public FlagCondition {
    public:
        bool IsValid(GameObjectContext) override { throw std::runtime_error("condition failed"); }
    };
    Throwing condition;
    auto* a = action("a", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    // At time 0 the condition is asked inside this call, so the exception is dealt with before it
    // returns, and the local condition is not needed afterwards.
    controller->ScheduleAction<GameObjectContext>(0, a, owner->ref(), &condition);
    EXPECT_THAT(take_journal(), IsEmpty());
    EXPECT_EQ(routines(), 0u);
}

// Puts three routines in different waits: parked, yielding by frame, and still in a delay.
// Deactivation ends all three at once, but the two actions that had started stay on the list.
TEST_F(ActionRunner, DeactivationStopsRoutinesWithoutFinishAndKeepsParkedActionsListed) {
    auto* parked = action("parked", [](ScriptedAction* a, GameObjectContext) { return parks(a->name); });
    auto* ticking = action("ticking", [](ScriptedAction* a, GameObjectContext) { return frames(a->name, 100); });
    auto* late = action("late", [](ScriptedAction* a, GameObjectContext) { return instant(a->name); });
    schedule(0, parked);
    schedule(0, ticking);
    schedule(0.5f, late);
    step();
    take_journal();

    owner->set_active(false);
    EXPECT_EQ(routines(), 0u);
    step(50);
    owner->set_active(true);
    // Reactivation does not bring the routines back; 50 frames would have been enough for the
    // ticking action to note more steps and for the delayed one to run.
    step(50);
    EXPECT_THAT(take_journal(), IsEmpty());
    // The delayed action had not started, so it was not listed and is simply gone.
    EXPECT_EQ(running(), 2u);

    // The parked action still gets its one resume although its object was switched off in between,
    // so its clean-up is not lost; the ticking one gets only its Finish.
    controller->FinishAllActions(true);
    EXPECT_THAT(take_journal(),
                ElementsAre("parked:after interrupted", "parked:finish interrupted", "ticking:finish interrupted"));
    EXPECT_EQ(running(), 0u);

    // Deactivated from inside its own last step: that run is stopped, so its end is no Finish.
    eng::Object* o = owner;
    auto* quitter =
        action("quitter", [o](ScriptedAction* a, GameObjectContext) { return deactivates_own_object(a->name, o); });
    schedule(0, quitter);
    // The second step switches the object off and then runs out. Because the run was stopped from
    // within, reaching the end neither finishes the action nor takes it off the list.
    step();
    EXPECT_THAT(take_journal(), ElementsAre("quitter:run", "quitter:ends"));
    EXPECT_EQ(running(), 1u);
    owner->set_active(true);
    // The action left on the list gets its Finish now, with the flag of this call and without
    // another step.
    controller->FinishAllActions(false);
    EXPECT_THAT(take_journal(), ElementsAre("quitter:finish"));
}

}  // namespace
}  // namespace action_test
