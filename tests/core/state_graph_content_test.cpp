// State graphs authored as content: references between states in both directions, and the
// designer mistakes refused with the file and the place of the entry.
#include <gmock/gmock.h>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "tests/core/state_machine_fixture.hpp"

namespace sm_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A small enemy graph in which idle and attack name each other as targets, so neither file can be
// fully resolved before the other is known. An asset's name is its path below assets without the
// extension: assets/enemy/go.json is enemy/go. The go event leads from idle to attack, and
// finished leads back.
std::map<std::string, std::string> graph_files() {
    auto f = core_test::base_files();
    f["assets/enemy/go.json"] = R"({"type":"core.StateEventParameters","fields":{"type":"Custom"}})";
    f["assets/enemy/finished.json"] = R"({"type":"core.StateEventParameters","fields":{"type":"Finished"}})";
    // Both inner conditions are true, so the combined condition lets the transition through when
    // go arrives.
    f["assets/enemy/idle.json"] = R"({"type":"core.StateParameters","fields":{
      "Process":{"$type":"test.TestProcessParameters","fields":{"name":"Idle"}},
      "Transitions":[{"Event":{"$asset":"enemy/go"},"TargetState":{"$asset":"enemy/attack"},
                      "Condition":{"$type":"core.StateTransitionCondition_Both","fields":{
                        "condition1":{"$type":"test.TestCondition","fields":{"value":true}},
                        "condition2":{"$type":"test.TestCondition","fields":{"value":true}}}}}]}})";
    // Only the first sub-process is marked WaitForFinish, so its report is enough to end the whole
    // process. The go event has an action here but no transition, which lets the test send it
    // without leaving the state.
    f["assets/enemy/attack.json"] = R"({"type":"core.StateParameters","fields":{
      "Process":{"$type":"core.StateProcess_MultipleProcessesParameters","fields":{"Processes":[
        {"Process":{"$type":"test.TestProcessParameters","fields":{"name":"Attack"}},"WaitForFinish":true},
        {"Process":{"$type":"core.StateProcess_NoneParameters"}}]}},
      "Transitions":[{"Event":{"$asset":"enemy/finished"},"TargetState":{"$asset":"enemy/idle"}}],
      "Actions":[{"Event":{"$asset":"enemy/go"},"Action":{"$type":"test.NoteStateAction","fields":{"label":"shout"}}}]}})";
    // ChangeDelay is left out on purpose of the check that it loads with its default of 0.5.
    f["assets/enemy/ranged.json"] = R"({"type":"core.StateProcess_RangedMovementParameters","fields":{
      "MinimumRange":3,"MaximumRange":6}})";
    return f;
}

TEST(StateGraphContent, ATwoWayGraphLoadsWithTheLoadedAssetsAsTargetsAndRuns) {
    // The types must be registered before the content that names them is loaded. The journal is
    // shared between tests, so it is emptied before this one writes to it.
    register_test_types();
    journal().clear();
    auto sim = core_test::make_sim(graph_files());
    sim->start();
    const eng::Content& content = *sim->content();
    auto* idle = content.asset<qs::StateParameters>("enemy/idle");
    auto* attack = content.asset<qs::StateParameters>("enemy/attack");
    auto* go = content.asset<qs::StateEventParameters>("enemy/go");
    ASSERT_TRUE(idle && attack && go);
    // Compares addresses: a target must be the very asset that was loaded, not a copy of it.
    EXPECT_EQ(idle->Transitions[0].TargetState.get(), attack);
    EXPECT_EQ(attack->Transitions[0].TargetState.get(), idle);
    EXPECT_FLOAT_EQ(content.asset<qs::StateProcess_RangedMovementParameters>("enemy/ranged")->ChangeDelay, 0.5f);

    eng::Object* enemy = sim->world().create_object("Enemy");
    enemy->add<qs::ActionController>();
    auto ctx = std::make_shared<qs::EnemyControllerContext>(enemy);
    qs::RVStateMachine::StateMachine m(std::make_shared<qs::RVStateMachine::StateFactory>(),
                                       std::make_shared<qs::RVStateMachine::StateProcessFactory>(ctx), ctx, idle);
    m.Start();
    EXPECT_TRUE(m.ProcessEvent(*go));
    EXPECT_EQ(m.CurrentState(), attack);
    EXPECT_FALSE(m.ProcessEvent(*go));  // runs the attack's action, no transition
    auto* sub = dynamic_cast<qs::StateProcess_MultipleProcesses*>(m.CurrentProcess());
    ASSERT_NE(sub, nullptr);
    // Index 0 follows the authored order, so this is the Attack test process, which the unchecked
    // cast relies on. Its report finishes the combined process, and the machine follows the
    // finished transition to idle without the test sending an event.
    std::static_pointer_cast<TestProcess>(sub->Processes()[0].Process)->Report();
    EXPECT_EQ(m.CurrentState(), idle);
    // The state being left is interrupted before the next one starts, even when Attack has itself
    // reported that it is done. The shout falls between Attack's start and interrupt because the
    // second go left that state running.
    EXPECT_THAT(take_journal(), ElementsAre("Idle:start none", "Idle:interrupt", "Attack:start custom",
                                            "shout:run on Enemy", "Attack:interrupt", "Idle:start Finished"));
}

TEST(StateGraphContent, DesignerMistakesAreNamedWithTheirFileAndPlace) {
    register_test_types();
    auto f = graph_files();
    // Seven mistakes in one file, to show that loading carries on past the first. Transition 0
    // lacks its event; transition 1 has a valid event but a wrong target and condition. In the
    // action's condition, condition1 points to a state and condition2 is left out.
    f["assets/enemy/broken.json"] = R"({"type":"core.StateParameters","fields":{
      "Process":{"$asset":"enemy/go"},
      "Transitions":[{"TargetState":{"$asset":"enemy/idle"}},
                     {"Event":{"$asset":"enemy/go"},"TargetState":{"$asset":"enemy/go"},
                      "Condition":{"$asset":"enemy/ranged"}}],
      "Actions":[{"Event":{"$asset":"enemy/go"},
                  "Action":{"$type":"test.NoteObjectAction"},
                  "Condition":{"$type":"core.StateTransitionCondition_Both","fields":{
                    "condition1":{"$asset":"enemy/idle"}}}}]}})";
    std::vector<eng::ContentError> load_errors;
    EXPECT_EQ(eng::Content::from_files(f, load_errors), nullptr);
    std::vector<std::string> lines;
    for (const eng::ContentError& e : load_errors) lines.push_back(e.text());
    const std::string file = "assets/enemy/broken.json";
    // Requires exactly these seven errors in any order, so the valid files of the graph must add
    // none. List positions in the paths count from 0: Transitions/1 is the second entry.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           HasSubstr(file + ":/fields/Process: wrong kind: asset \"enemy/go\""),
                           HasSubstr(file + ":/fields/Transitions/0/Event: missing event"),
                           HasSubstr(file + ":/fields/Transitions/1/TargetState: wrong kind"),
                           HasSubstr(file + ":/fields/Transitions/1/Condition: wrong kind: asset \"enemy/ranged\""),
                           HasSubstr(file + ":/fields/Actions/0/Action: wrong kind"),
                           HasSubstr(file + ":/fields/Actions/0/Condition/fields/condition1: wrong kind"),
                           HasSubstr(file + ":/fields/Actions/0/Condition/fields/condition2: missing")));

    // A reference of a kind the field's own type rules out fails as a field error.
    f.erase("assets/enemy/broken.json");
    f["assets/enemy/bad_event.json"] = R"({"type":"core.StateParameters","fields":{
      "Transitions":[{"Event":{"$asset":"enemy/idle"},"TargetState":{"$asset":"enemy/idle"}}]}})";
    // Emptied so that the first error read below comes from the second load.
    load_errors.clear();
    EXPECT_EQ(eng::Content::from_files(f, load_errors), nullptr);
    ASSERT_FALSE(load_errors.empty());
    // Checks just the first error, leaving room for others that follow from the same mistake.
    EXPECT_THAT(load_errors[0].text(),
                HasSubstr("assets/enemy/bad_event.json:/fields/Transitions/0/Event: wrong kind"));
}

// Loads the real content directory of the source tree, so a mistake in a shipped graph fails here.
TEST(StateGraphContent, EveryShippedGraphPassesItsChecks) {
    register_game_types();
    register_test_types();
    std::vector<eng::ContentError> errors;
    std::unique_ptr<eng::Content> content = eng::Content::open(std::string(QS_SOURCE_DIR) + "/content", errors);
    // Joins the errors into one text, so a failed run shows every problem at once instead of a
    // bare null pointer.
    std::string listed;
    for (const eng::ContentError& e : errors) listed += e.text() + "\n";
    EXPECT_NE(content, nullptr) << listed;
}

}  // namespace
}  // namespace sm_test
