/*
 * Lets a test build a state machine from assets made in code and read back what it did. Test
 * processes and actions write lines to one shared journal, and take_journal() hands them over in
 * order, so a test can assert the exact sequence of starts, updates and interrupts. The parameter
 * assets build the processes and keep a weak pointer to the newest, through which a test calls
 * Report() to act as a finishing process. MachineTest adds a running simulation, an enemy with its
 * context, and helpers that wire states. The tests wire first, then call make_machine() and
 * Start().
 */
#pragma once
// Test processes, conditions and state actions for the state machine, and a simulation with one
// enemy object to run machines for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/register.hpp"
#include "combat/combat_animation.hpp"
#include "combat/register.hpp"
#include "core/action_controller.hpp"
#include "core/rv_state_machine.hpp"
#include "core/state_process.hpp"
#include "enemies/enemy_controller_context.hpp"
#include "enemies/projectile_launcher_context.hpp"
#include "enemies/register.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/types/types.hpp"
#include "levels/register.hpp"
#include "tests/core/core_fixture.hpp"

namespace sm_test {

using qs::RVStateMachine::EventType;
using qs::RVStateMachine::ProcessFinished;
using qs::RVStateMachine::StateContextPtr;
using qs::RVStateMachine::StateEvent;
using qs::RVStateMachine::StateProcess;
using qs::RVStateMachine::StateProcessPtr;

// What the test processes and actions did, in order.
inline std::vector<std::string>& journal() {
    // A static inside an inline function is one object for the whole program, so processes,
    // actions and tests in different source files share the same lines. It outlives a single test,
    // which is why the fixture clears it at both ends.
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
// The exchange leaves an empty journal behind, so the next assertion sees just what happened since
// this call.
inline std::vector<std::string> take_journal() { return std::exchange(journal(), {}); }

inline std::string event_name(const StateEvent* evt) {
    // A null event means a start without a cause, as when Start() enters the initial state; the
    // journal then reads "A:start none".
    if (!evt) return "none";
    switch (evt->Type()) {
        case EventType::Custom: return "custom";
        case EventType::Finished: return "Finished";
        case EventType::Update: return "Update";
    }
    return "?";
}

class TestProcess final : public StateProcess {
public:
    explicit TestProcess(std::string name, bool finishOnStart, bool reportOnInterrupt)
        : m_Name(std::move(name)), m_FinishOnStart(finishOnStart), m_ReportOnInterrupt(reportOnInterrupt) {}

    // The callback is stored before the early report, because Report() calls m_Finished. With
    // finishOnStart set, the machine may therefore change state while this call is still on the
    // stack.
    void StartProcess(const StateEvent* evt, ProcessFinished onFinished) override {
        note(m_Name + ":start " + event_name(evt));
        started_with = evt;  // compared, never read: the built-in events live only for the call
        // The text is taken now so that a test can still tell which built-in event arrived after
        // that event is gone.
        started_event = event_name(evt);
        m_Finished = std::move(onFinished);
        if (m_FinishOnStart) Report();
    }
    void UpdateProcess(float deltaTime) override {
        // std::to_string prints six decimals, so a frame of 1/64 appears in full as 0.015625.
        note(m_Name + ":update " + std::to_string(deltaTime));
        ++updates;
    }
    void InterruptProcess() override {
        note(m_Name + ":interrupt");
        ++interrupts;
        if (m_ReportOnInterrupt) Report();
    }
    // Reports finished as a well-behaved process does: alive until its own call returns.
    void Report() {
        // The callback can make the machine drop its last reference to this process. Without self,
        // the increment of reports below would then write to a destroyed object.
        StateProcessPtr self = shared_from_this();
        // Calling a local copy keeps the running callable intact even if the callback leads to
        // another StartProcess that overwrites m_Finished.
        ProcessFinished report = m_Finished;
        report(this);
        // Counted after the callback returns, so a value of 1 also shows that the call came back
        // without throwing.
        ++reports;
    }

    const StateEvent* started_with = nullptr;
    std::string started_event;
    int updates = 0;
    int interrupts = 0;
    int reports = 0;

private:
    std::string m_Name;
    bool m_FinishOnStart;
    bool m_ReportOnInterrupt;
    ProcessFinished m_Finished;
};

class TestProcessParameters : public eng::Asset, public qs::RVStateMachine::StateProcessConstructionInterface {
public:
    std::string name = "p";
    bool finishOnStart = false;
    bool reportOnInterrupt = false;
    // Weak on purpose: the asset must not keep a process alive, or tests could not observe that
    // the machine has let go of it. Mutable because Construct() is const.
    mutable std::weak_ptr<TestProcess> last;
    mutable int built = 0;

    StateProcessPtr Construct(const StateContextPtr&) const override {
        auto p = std::make_shared<TestProcess>(name, finishOnStart, reportOnInterrupt);
        last = p;
        ++built;
        return p;
    }
    // Null before the first Construct() and again once the newest process has been destroyed. The
    // returned pointer keeps the process alive for as long as the caller holds it.
    std::shared_ptr<TestProcess> Last() const { return last.lock(); }

    static void describe(eng::TypeBuilder<TestProcessParameters>& b) { b.field("name", &TestProcessParameters::name); }
};

class TestCondition : public eng::Asset, public qs::RVStateMachine::StateTransitionCondition {
public:
    bool value = true;
    // Counts evaluations, so a test can prove that a condition was skipped and not merely that it
    // was false.
    mutable int asked = 0;
    bool IsValid(const StateContextPtr&, const StateEvent&) const override {
        ++asked;
        return value;
    }
    static void describe(eng::TypeBuilder<TestCondition>& b) { b.field("value", &TestCondition::value); }
};

// A state action: notes its label, runs an optional hook, then parks until its runner finishes all.
class NoteStateAction : public eng::Asset, public qs::StateActionInterface {
public:
    std::string label = "act";
    std::function<void()> hook;
    std::vector<bool> finishes;
    std::vector<bool> woke_interrupted;

    // The coroutine is a static function taking self and the context by value, so both are copied
    // into its frame and survive the return from Run(). The action itself is held by a raw pointer
    // and must outlive the routine.
    qs::ActionRoutine Run(qs::GameObjectContextInterfacePtr context) override { return Body(this, context); }
    void Finish(qs::GameObjectContextInterfacePtr, bool interrupted) override {
        finishes.push_back(interrupted);
        note(label + ":finish");
    }
    static void describe(eng::TypeBuilder<NoteStateAction>& b) { b.field("label", &NoteStateAction::label); }

private:
    static qs::ActionRoutine Body(NoteStateAction* self, qs::GameObjectContextInterfacePtr context) {
        note(self->label + ":run on " + (context && context->GetGameObject() ? context->GetGameObject()->name() : "?"));
        if (self->hook) self->hook();
        // The routine keeps its own reference to the wait it yields, so it can read WasInterrupted
        // from the same object after being resumed.
        auto park = std::make_shared<qs::WaitForFinish>();
        co_yield park;
        self->woke_interrupted.push_back(park->WasInterrupted);
    }
};

// An object action for process entries: notes, then parks.
class NoteObjectAction : public eng::Asset, public qs::GameObjectActionInterface {
public:
    std::string label = "obj";
    std::vector<bool> finishes;
    std::vector<bool> woke_interrupted;

    qs::ActionRoutine Run(qs::GameObjectContext context) override { return Body(this, context); }
    // Unlike NoteStateAction, this records the finish without a journal line, so journals of
    // object actions contain just the run line.
    void Finish(qs::GameObjectContext, bool interrupted) override { finishes.push_back(interrupted); }
    static void describe(eng::TypeBuilder<NoteObjectAction>& b) { b.field("label", &NoteObjectAction::label); }

private:
    static qs::ActionRoutine Body(NoteObjectAction* self, qs::GameObjectContext context) {
        note(self->label + ":run on " + (context ? context->name() : "?"));
        auto park = std::make_shared<qs::WaitForFinish>();
        co_yield park;
        self->woke_interrupted.push_back(park->WasInterrupted);
    }
};

// Builds states like StateParameters does, but is no State itself.
class LoneConstruction : public eng::Asset, public qs::RVStateMachine::StateConstructionInterface {
public:
    // No process and two empty lists: enough to satisfy the interface, while the machine still
    // rejects it as a target with a StateMachineError.
    eng::Asset* GetProcess() const override { return nullptr; }
    const std::vector<qs::StateTransitionParameters>& GetTransitions() const override { return m_Transitions; }
    const std::vector<qs::StateActionParameters>& GetActions() const override { return m_Actions; }

private:
    std::vector<qs::StateTransitionParameters> m_Transitions;
    std::vector<qs::StateActionParameters> m_Actions;
};

// The position is a plain public field, so a test can move the target between two updates of the
// same process. It has no game object behind it and returns an empty reference.
class FixedTarget : public qs::ProjectileTarget {
public:
    eng::Vec3 position{};
    eng::Vec3 Position() const override { return position; }
    eng::Ref<eng::Object> AsGameObject() const override { return {}; }
};

// Called from the fixture's constructor, so it runs again for every test in the binary and
// registration has to accept the same types repeatedly.
inline void register_test_types() {
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_enemies_types();
    qs::register_levels_types();
    qs::register_analytics_types();
    eng::register_type<TestProcessParameters>("test.TestProcessParameters");
    eng::register_type<TestCondition>("test.TestCondition");
    eng::register_type<NoteStateAction>("test.NoteStateAction");
    eng::register_type<NoteObjectAction>("test.NoteObjectAction");
    eng::register_type<LoneConstruction>("test.LoneConstruction");
}

// A named run-time asset, so that messages can name it.
template <class T>
T* named(std::string identity) {
    T* a = eng::make_asset<T>();
    // Stamping gives the asset the path and type that error texts quote, such as "states/lone
    // (test.LoneConstruction)". Nothing here makes identities unique: two calls with one name give
    // two separate assets.
    eng::AssetAccess::stamp(*a, eng::type_of<T>(), std::move(identity));
    return a;
}

class MachineTest : public ::testing::Test {
protected:
    // Types are registered before the simulation is made, and the simulation is started and
    // stepped once before the enemy is created. The context wraps the enemy after its
    // ActionController has been added.
    MachineTest() {
        register_test_types();
        journal().clear();
        sim = core_test::make_sim(core_test::base_files());
        sim->start();
        sim->step();
        enemy = sim->world().create_object("Enemy");
        controller = enemy->add<qs::ActionController>();
        context = std::make_shared<qs::EnemyControllerContext>(enemy);
    }
    ~MachineTest() override {
        // Members are destroyed after this body, so without this reset the machine would still be
        // alive while sim.reset() tears the world down.
        machine.reset();  // processes may hold engine handles
        sim.reset();
        // Drops lines written during the teardown above, so they cannot show up in a later test.
        journal().clear();
    }

    TestProcessParameters* process(std::string name) {
        auto* p = eng::make_asset<TestProcessParameters>();
        p->name = std::move(name);
        return p;
    }
    // A state named name whose test process is also called name.
    qs::StateParameters* state(const std::string& name) {
        // Each call creates a fresh state and process asset, even for a repeated name; keep the
        // returned pointer to refer to the same state again.
        auto* s = named<qs::StateParameters>("states/" + name);
        s->Process = eng::AssetRef<eng::Asset>(process(name));
        return s;
    }
    TestProcessParameters* process_of(qs::StateParameters* s) {
        // Gives null when the state holds another kind of process parameters, so use it just for
        // states made by state().
        return dynamic_cast<TestProcessParameters*>(s->Process.get());
    }
    qs::StateEventParameters* event(EventType type) {
        // Custom events match by asset, so the pointer passed to transition() must be the one
        // later given to ProcessEvent(). For Update and Finished the type alone decides.
        auto* e = eng::make_asset<qs::StateEventParameters>();
        e->type = type;
        return e;
    }
    TestCondition* condition(bool value) {
        auto* c = eng::make_asset<TestCondition>();
        c->value = value;
        return c;
    }
    static void transition(qs::StateParameters* from, qs::StateEventParameters* on, eng::Asset* to,
                           eng::Asset* condition = nullptr) {
        // Order of calls matters, because the first valid transition wins. A null condition means
        // the transition is unconditional.
        from->Transitions.push_back({eng::AssetRef<qs::StateEventParameters>(on), eng::AssetRef<eng::Asset>(to),
                                     eng::AssetRef<eng::Asset>(condition)});
    }
    static void action(qs::StateParameters* in, qs::StateEventParameters* on, eng::Asset* act,
                       eng::Asset* condition = nullptr) {
        // The condition comes before the action here, whereas a transition lists its target before
        // its condition; the fields of the two entries are not interchangeable.
        in->Actions.push_back({eng::AssetRef<qs::StateEventParameters>(on), eng::AssetRef<eng::Asset>(condition),
                               eng::AssetRef<eng::Asset>(act)});
    }

    // Builds the machine without starting it. A second call destroys the previous machine, so
    // references returned earlier dangle from then on.
    qs::RVStateMachine::StateMachine& make_machine(qs::RVStateMachine::StateConstructionInterface* initial,
                                                   StateContextPtr ctx = nullptr) {
        if (!ctx) ctx = context;
        // The process factory and the machine receive the same context, so processes are built for
        // the very object whose conditions and actions the machine evaluates.
        machine = std::make_unique<qs::RVStateMachine::StateMachine>(
            std::make_shared<qs::RVStateMachine::StateFactory>(),
            std::make_shared<qs::RVStateMachine::StateProcessFactory>(ctx), ctx, initial);
        return *machine;
    }

    std::unique_ptr<eng::Sim> sim;
    // Plain pointers to things in the simulation's world, usable until sim is reset.
    eng::Object* enemy = nullptr;
    qs::ActionController* controller = nullptr;
    std::shared_ptr<qs::EnemyControllerContext> context;
    std::unique_ptr<qs::RVStateMachine::StateMachine> machine;
};

}  // namespace sm_test
