// Scheduled entries authored in content: a runner in a scene, and a container of entries.
#include <gmock/gmock.h>

#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "tests/core/action_fixture.hpp"

namespace action_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts from the shared base files and sets its own project, assets and scene on top. The assets
// are two actions, told apart by their labels, and two conditions with fixed answers, so the
// journal alone shows which entries ran.
std::map<std::string, std::string> files() {
    auto f = core_test::base_files();
    f["project.json"] = R"({"first_scene":"Stage","tags":[],"layers":["Default"]})";
    f["assets/wave.json"] = R"({"type":"test.NoteAction","fields":{"label":"wave"}})";
    f["assets/late.json"] = R"({"type":"test.NoteAction","fields":{"label":"late"}})";
    f["assets/never.json"] = R"({"type":"test.FlagCondition","fields":{"value":false}})";
    f["assets/always.json"] = R"({"type":"test.FlagCondition","fields":{"value":true}})";
    // The runner's entries cover a plain action, a condition put in the action slot, and two
    // delayed entries that differ only in their condition. The holder's container is plain data:
    // its entries run only when the test schedules them.
    f["scenes/Stage.json"] = R"({"roots":[
      {"name":"Runner","components":[{"type":"core.GameObjectActionRunner","fields":{"Actions":[
        {"Time":0,"Action":{"$asset":"wave"}},
        {"Time":0,"Action":{"$asset":"always"}},
        {"Time":0.25,"Condition":{"$asset":"never"},"Action":{"$asset":"late"}},
        {"Time":0.25,"Condition":{"$asset":"always"},"Action":{"$asset":"late"}}
      ]}}]},
      {"name":"Holder","components":[
        {"type":"core.ActionController"},
        {"type":"test.ContainerHolder","fields":{"Container":{"Actions":[
          {"Time":0,"Condition":{"$asset":"always"},"Action":{"$asset":"wave"}},
          {"Time":0,"Condition":{"$asset":"never"},"Action":{"$asset":"late"}}
        ]}}}]}
    ]})";
    return f;
}

TEST(ActionContent, ARunnerSchedulesItsEntriesWhenItStartsOnItsOwnObject) {
    register_test_types();
    journal().clear();
    auto sim = core_test::make_sim(files());
    sim->start();
    EXPECT_THAT(take_journal(), IsEmpty());  // not before it starts
    sim->step(1.0 / 64);
    // A condition in the action slot is no action: that entry is skipped.
    EXPECT_THAT(take_journal(), ElementsAre("wave:run on Runner"));
    // 16 frames of 1/64 s make up the 0.25 s delay. Two entries fall due, but the one under the
    // false condition is dropped, so "late" is noted once.
    sim->steps(16);
    EXPECT_THAT(take_journal(), ElementsAre("late:run on Runner"));

    auto* runner = sim->world().find("Runner")->get<qs::GameObjectActionRunner>();
    ASSERT_NE(runner, nullptr);
    // A note action stays parked after its first step, so both that ran are still listed and both
    // get a Finish below.
    EXPECT_EQ(runner->RunningActions().size(), 2u);
    runner->FinishAllActions(false);
    EXPECT_THAT(take_journal(), ElementsAre("wave:finish", "late:finish"));

    eng::Object* holder = sim->world().find("Holder");
    auto* container = holder->get<ContainerHolder>();
    ASSERT_EQ(container->Container.Actions.size(), 2u);
    // Shows that the asset reference in a nested list was resolved to a usable condition, not
    // merely read.
    EXPECT_NE(container->Container.Actions[0].GameObjectCondition(), nullptr);
    // The entry points at the very asset the content holds and not at a copy.
    EXPECT_EQ(container->Container.Actions[0].GameObjectAction(), sim->content()->asset<NoteAction>("wave"));
    qs::ScheduledActionHelper::ScheduleGameObjectActions(holder->get<qs::ActionController>(),
                                                         &container->Container.Actions, holder->ref());
    // A null list is accepted and schedules nothing, so the journal below holds a single run from
    // the call before.
    qs::ScheduledActionHelper::ScheduleGameObjectActions(holder->get<qs::ActionController>(), nullptr, holder->ref());
    EXPECT_THAT(take_journal(), ElementsAre("wave:run on Holder"));
}

// A bad reference is caught while the content is built: from_files gives null and reports through
// the error list, so no sim is needed here.
TEST(ActionContent, AReferenceToSomethingNotAnAssetIsRejectedByTheLoader) {
    register_test_types();
    auto f = files();
    f["scenes/Stage.json"] = R"({"roots":[{"name":"Runner","components":[{"type":"core.GameObjectActionRunner",
      "fields":{"Actions":[{"Time":0,"Action":{"$asset":"missing"}}]}}]}]})";
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(f, errors);
    EXPECT_EQ(content, nullptr);
    ASSERT_FALSE(errors.empty());
    // The message names the asset that could not be found, so an author can trace it.
    EXPECT_THAT(errors[0].text(), ::testing::HasSubstr("missing"));
}

// A machine's state hands the action to the target's runner and moves on while the action, which
// parks until finished, still runs.
TEST(ActionContent, AMachineActionRunsAnObjectActionOnItsTargetAtOnceAndFinishes) {
    register_test_types();
    journal().clear();
    auto f = files();
    // Builds the JSON for one machine action. The target is pasted in after the action field, so
    // it must be empty or begin with its own comma: run("late", "") ends in
    // "fields":{"action":{"$asset":"late"}}}.
    auto run = [](const std::string& action, const std::string& target) {
        return R"({"$type":"core.RunGameObjectAction","fields":{"action":{"$asset":")" + action + "\"}" + target + "}}";
    };
    // The states form a chain from Door through Own, Condition and Lost to Done, and each is left
    // only on Finished. Reaching Done therefore proves that all four actions finished, including
    // the two that run nothing.
    f["scenes/Stage.json"] = R"({"roots":[{"name":"Door"},{"name":"Screen","components":[{"type":"fsm.Fsm","fields":{
      "states":[
        {"name":"Door","actions":[)" +
                             run("wave", R"(,"target":{"path":"Door"})") + R"(],"transitions":{"Finished":"Own"}},
        {"name":"Own","actions":[)" +
                             run("late", "") + R"(],"transitions":{"Finished":"Condition"}},
        {"name":"Condition","actions":[)" +
                             run("always", "") + R"(],"transitions":{"Finished":"Lost"}},
        {"name":"Lost","actions":[)" +
                             run("wave", R"(,"target":{"path":"Nowhere"})") + R"(],"transitions":{"Finished":"Done"}},
        {"name":"Done"}]}}]}]})";
    auto sim = core_test::make_sim(f);
    // The Lost state aims at a path that no object has; the error this logs is part of the
    // expected result and is announced before the sim starts.
    sim->expect_error("no target object");
    sim->start();
    sim->step(1.0 / 64);

    eng::Object* screen = sim->world().find("Screen");
    // One frame is enough for the whole chain, since no action makes its state wait.
    EXPECT_EQ(screen->get<eng::fsm::Fsm>()->current_state(), "Done");
    // A condition in the action slot runs nothing; a missing target runs nothing either.
    EXPECT_THAT(take_journal(), ElementsAre("wave:run on Door", "late:run on Screen"));
    // Door is authored with no components, so a controller found on it can only have been added by
    // the action.
    auto* door = sim->world().find("Door")->get<qs::ActionController>();
    ASSERT_NE(door, nullptr) << "the target's runner is made when missing";
    // The wave action is still parked here although the machine has long left the state that
    // started it.
    EXPECT_EQ(door->RunningActions().size(), 1u);
    ASSERT_NE(screen->get<qs::ActionController>(), nullptr);
    // Only "late" is listed on the screen; the condition and the lost target added no entry.
    EXPECT_EQ(screen->get<qs::ActionController>()->RunningActions().size(), 1u);
}

}  // namespace
}  // namespace action_test
