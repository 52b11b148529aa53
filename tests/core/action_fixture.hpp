/*
 * Gives tests scripted actions and conditions that record what the controller does with them, and
 * a fixture that runs them in a live simulation. A test usually builds an action with action(),
 * passes it to schedule(), moves time on with step() and compares take_journal() with the lines it
 * expects. The journal is one static vector shared by the action types and the fixture, so the
 * fixture empties it on the way in and again on the way out. Setup order matters: types are
 * registered before the simulation is made, and the owner and controller live inside that
 * simulation.
 */
#pragma once
// Test actions and conditions for the action runner, and a simulation with one controller.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/action_controller.hpp"
#include "core/actions_register.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/types/types.hpp"
#include "tests/core/core_fixture.hpp"

namespace action_test {

// What the test actions did, in order: "name:what".
inline std::vector<std::string>& journal() {
    // A static local of an inline function is one object for the whole program, so test files that
    // include this header share the same journal.
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
// Swaps in an empty vector, so a check sees only what was noted since the previous take.
inline std::vector<std::string> take_journal() { return std::exchange(journal(), {}); }

// An object action whose routine is given by the test; records each Finish.
class ScriptedAction : public eng::Asset, public qs::GameObjectActionInterface {
public:
    std::string name = "a";
    // Must be set before the action runs: Run calls it unchecked, and an empty std::function
    // throws std::bad_function_call.
    std::function<qs::ActionRoutine(ScriptedAction*, qs::GameObjectContext)> body;
    // Optional hook, called last in Finish, when the finish has already been recorded and noted.
    std::function<void()> also_on_finish;
    // One entry per Finish call, in call order; true means that the action was interrupted.
    std::vector<bool> finishes;

    qs::ActionRoutine Run(qs::GameObjectContext context) override { return body(this, context); }
    void Finish(qs::GameObjectContext, bool interrupted) override {
        finishes.push_back(interrupted);
        note(name + (interrupted ? ":finish interrupted" : ":finish"));
        if (also_on_finish) also_on_finish();
    }
};

// A content-authored object action: notes its label and the context's name, then parks.
class NoteAction : public eng::Asset, public qs::GameObjectActionInterface {
public:
    std::string label;
    // Run is no coroutine itself. It hands a copy of the label to the static Body, whose frame
    // keeps that copy, so the routine never reads this object after it has parked.
    qs::ActionRoutine Run(qs::GameObjectContext context) override { return Body(label, context); }
    void Finish(qs::GameObjectContext, bool interrupted) override { note(label + ":finish"); }
    static void describe(eng::TypeBuilder<NoteAction>& b) { b.field("label", &NoteAction::label); }

private:
    static qs::ActionRoutine Body(std::string label, qs::GameObjectContext context) {
        note(label + ":run on " + (context ? context->name() : std::string("nothing")));
        co_yield std::make_shared<qs::WaitForFinish>();
    }
};

class FlagCondition : public eng::Asset, public qs::GameObjectConditionInterface {
public:
    bool value = true;
    int asked = 0;
    bool IsValid(qs::GameObjectContext) override {
        // Counts the question whatever the answer, so a test can check how often the condition was
        // evaluated.
        ++asked;
        return value;
    }
    static void describe(eng::TypeBuilder<FlagCondition>& b) { b.field("value", &FlagCondition::value); }
};

class CombatNote : public eng::Asset, public qs::CombatActionInterface {
public:
    // Weak, so this record does not keep the context alive and a test can see when its last owner
    // has let it go.
    std::weak_ptr<qs::CombatContextInterface> seen;
    std::vector<bool> finishes;
    qs::ActionRoutine Run(qs::CombatContext context) override {
        seen = context;
        return Body();
    }
    void Finish(qs::CombatContext, bool interrupted) override { finishes.push_back(interrupted); }

private:
    static qs::ActionRoutine Body() {
        note("combat:run");
        co_yield std::make_shared<qs::WaitForFinish>();
    }
};

class CombatFlag : public eng::Asset, public qs::CombatConditionInterface {
public:
    bool value = true;
    bool IsValid(qs::CombatContext) override { return value; }
};

class FakeCombatContext : public qs::CombatContextInterface {
public:
    qs::CombatAttack* Attack() const override { return nullptr; }
    eng::Ref<eng::Object> Victim() const override { return {}; }
};

// Holds an authored container, to load its entries from content.
class ContainerHolder : public eng::Component {
public:
    qs::ActionContainer Container;
    static void describe(eng::TypeBuilder<ContainerHolder>& b) { b.field("Container", &ContainerHolder::Container); }
};

// The fixture calls this for each test, so the registrations are repeated within one process.
inline void register_test_types() {
    qs::register_core_types();
    qs::register_action_types();
    eng::register_type<ScriptedAction>("test.ScriptedAction");
    eng::register_type<NoteAction>("test.NoteAction");
    eng::register_type<FlagCondition>("test.FlagCondition");
    eng::register_type<CombatNote>("test.CombatNote");
    eng::register_type<CombatFlag>("test.CombatFlag");
    eng::register_type<ContainerHolder>("test.ContainerHolder");
}

class ActionRunner : public ::testing::Test {
protected:
    ActionRunner() {
        register_test_types();
        journal().clear();
        sim = core_test::make_sim(core_test::base_files());
        sim->start();
        owner = sim->world().create_object("Runner");
        controller = owner->add<qs::ActionController>();
    }
    ~ActionRunner() override {
        // The simulation ends first, so lines noted while it is torn down are still cleared before
        // the next test.
        sim.reset();
        journal().clear();
    }

    using Body = std::function<qs::ActionRoutine(ScriptedAction*, qs::GameObjectContext)>;
    ScriptedAction* action(std::string name, Body body) {
        auto* a = eng::make_asset<ScriptedAction>();
        a->name = std::move(name);
        a->body = std::move(body);
        return a;
    }
    FlagCondition* flag(bool value) {
        auto* c = eng::make_asset<FlagCondition>();
        c->value = value;
        return c;
    }
    void schedule(float time, ScriptedAction* a, FlagCondition* condition = nullptr) {
        controller->ScheduleAction<qs::GameObjectContext>(time, a, owner->ref(), condition);
    }
    size_t running() const { return controller->RunningActions().size(); }
    // Counts the engine's routines on the controller rather than the controller's own list, so a
    // routine left behind by an action no longer listed would show up.
    size_t routines() const { return eng::routine_count(*controller); }
    // A frame of 1/64 s is exact in binary, so waits fall on whole frames: 0.25 s is 16 frames and
    // 0.5 s is 32.
    void step(int frames = 1) { sim->steps(frames, 1.0 / 64); }

    std::unique_ptr<eng::Sim> sim;
    // This pointer and the next point into the simulation's world and are valid only while sim
    // exists.
    eng::Object* owner = nullptr;
    qs::ActionController* controller = nullptr;
};

}  // namespace action_test
