/*
 * Runs an FSM state that holds an AddComponent action and checks what the action does to the
 * world, to the machine and to the error log. A rig builds an owner with a child and a machine,
 * and hands out the authored action so that a test can set its target and component name. That
 * setup has to come before the simulation's first step, because the step enters the state and runs
 * the machine's own copy. Results are then read from the objects, from that copy or from the
 * machine's current state. The last test needs no simulation and looks at type registration alone.
 */
#include "remaster/add_component_action.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "tests/remaster/remaster_test_types.hpp"

namespace {

using qs::AddComponent;

// The machine runs a copy of the action, so prototype is for setting fields before the first step,
// while results such as added() have to be read through Live().
struct AddComponentRig {
    eng::Sim sim;
    eng::Object* owner = nullptr;
    eng::Object* child = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    AddComponent* prototype = nullptr;

    // Without leaving, the machine stays in the state, so its copy of the action can be asked
    // what it added.
    explicit AddComponentRig(bool leaveOnFinish) {
        owner = sim.world().create_object("Owner");
        child = sim.world().create_object("Child", owner);
        machine = owner->add<eng::fsm::Fsm>();
        machine->name = "Adder";
        prototype = &machine->add_action<AddComponent>("Add");
        // With this transition the finished action moves the machine on to Done, which is what
        // Finished() tests for. Without it Finished() stays false even when the action has
        // finished.
        if (leaveOnFinish) {
            machine->add_state("Done");
            machine->add_transition("Add", "Finished", "Done");
        }
    }
    // The machine's own copy of the action in the current state.
    AddComponent* Live() const {
        // Gives null once the machine has moved to a state without the action, such as Done, so
        // callers check the pointer first.
        for (const auto* a : machine->current_actions())
            if (auto* add = dynamic_cast<const AddComponent*>(a)) return const_cast<AddComponent*>(add);
        return nullptr;
    }
    bool Finished() const { return machine->current_state() == "Done"; }
};

class AddComponentTest : public ::testing::Test {
protected:
    // Registration comes before each test body because the component is looked up by the name of
    // its type, "QsTestProbe".
    void SetUp() override {
        register_game_types();
        remaster_test::RegisterRemasterTestTypes();
    }
};

TEST_F(AddComponentTest, OnEntryTheNamedComponentIsAddedToItsTargetAndKept) {
    struct Case {
        const char* what;
        bool toChild;
        bool byVariable;
    };
    for (const Case& c : {Case{"the owner, a literal", false, false}, Case{"a child by path", true, false},
                          Case{"the owner, a variable", false, true}}) {
        SCOPED_TRACE(c.what);
        AddComponentRig rig(false);
        if (c.toChild) rig.prototype->target = eng::fsm::Target::at("Child");
        if (c.byVariable) {
            rig.machine->add_variable("kind", eng::Value(std::string("QsTestProbe")));
            rig.prototype->component = eng::fsm::Param<std::string>::variable("kind");
        } else {
            rig.prototype->component = eng::fsm::Param<std::string>(std::string("QsTestProbe"));
        }
        rig.sim.step();
        eng::Object* target = c.toChild ? rig.child : rig.owner;
        // The object that was not targeted is checked as well, so adding the probe to both objects
        // would fail the test.
        eng::Object* other = c.toChild ? rig.owner : rig.child;
        auto* probe = target->get<remaster_test::QsTestProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->created, 1);
        EXPECT_EQ(other->get<remaster_test::QsTestProbe>(), nullptr);
        AddComponent* live = rig.Live();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->added(), probe);
        EXPECT_TRUE(live->finished());
    }
    // The rig with a transition has left the Add state after one step, so the result is checked on
    // the owner and not through Live().
    AddComponentRig leaving(true);
    leaving.prototype->component = eng::fsm::Param<std::string>(std::string("QsTestProbe"));
    leaving.sim.step();
    EXPECT_TRUE(leaving.Finished()) << "the state raised its Finished";
    EXPECT_NE(leaving.owner->get<remaster_test::QsTestProbe>(), nullptr);
}

TEST_F(AddComponentTest, AnUnknownTypeIsOneErrorLineNamingItAndTheStateStillFinishes) {
    AddComponentRig rig(true);
    rig.prototype->component = eng::fsm::Param<std::string>(std::string("NoSuchType"));
    // The expected line is announced before the step that logs it. It names machine, state and
    // action, so a change to that wording has to be made here too.
    rig.sim.expect_error(
        "AddComponent: no component type 'NoSuchType' (machine \"Adder\" state \"Add\" action AddComponent#0)");
    rig.sim.step();
    EXPECT_TRUE(rig.Finished());
    EXPECT_EQ(rig.owner->components().size(), 1u) << "the machine alone";
    EXPECT_TRUE(rig.child->components().empty());
    size_t errors = 0;
    // The comparison adds 1 for an error record and 0 for another level, so a second error line of
    // any wording would make the total 2.
    for (const eng::LogRecord& r : rig.sim.log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
}

TEST_F(AddComponentTest, AMissingTargetIsAnErrorLineAndTheStateStillFinishes) {
    AddComponentRig rig(true);
    rig.prototype->target = eng::fsm::Target::at("NoSuchChild");
    rig.prototype->component = eng::fsm::Param<std::string>(std::string("QsTestProbe"));
    rig.sim.expect_error("AddComponent: no target object (machine \"Adder\" state \"Add\" action AddComponent#0)");
    rig.sim.step();
    EXPECT_TRUE(rig.Finished());
    // A path that finds nothing must not fall back to the machine's owner.
    EXPECT_EQ(rig.owner->get<remaster_test::QsTestProbe>(), nullptr);
}

TEST_F(AddComponentTest, TheSchemaListsTheActionWithItsTwoFields) {
    const eng::TypeInfo* t = eng::find_type("remaster.AddComponent");
    ASSERT_NE(t, nullptr);
    // Lookup by registered name and lookup by C++ type must lead to the same TypeInfo object,
    // since the pointers are compared.
    EXPECT_EQ(t, eng::type_of<AddComponent>());
    EXPECT_NE(t->find_field("target"), nullptr);
    EXPECT_NE(t->find_field("component"), nullptr);
    const std::string schema = eng::schema_json();
    EXPECT_NE(schema.find("\"remaster.AddComponent\""), std::string::npos);
}

}  // namespace
