// The reporter that tells a scene's visual state machine of finished steps.
#include "levels/flow_finish_reporter.hpp"

#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/flow_runner.hpp"
#include "tests/levels/flow_test_kinds.hpp"

namespace {

using flow_test::Journal;
using flow_test::RecordingKind;

// The machine hears twice: the runner's flow-completed delegate reports the step that
// kind.Step().Complete() ends, then the direct call passes null. Both must leave
// "event:FlowFinished" in the history, so the report goes out whichever parameters it is given,
// null included.
TEST(FlowFinishReporter, TellsItsMachineOfEveryFinishedStep) {
    eng::Sim sim;
    register_game_types();
    eng::Object* scene = sim.world().create_object("Endless");
    auto* fsm = scene->add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    fsm->add_global("FlowFinished", "Idle");
    auto* reporter = scene->add<qs::FlowFinishReporter>();
    sim.step();

    // Declared before the kind, which keeps a raw pointer to it and passes that pointer on to the
    // steps it builds.
    Journal journal;
    RecordingKind kind("any", &journal);
    qs::LevelFlowFactory factory({}, {});
    auto runner = qs::FlowRunner::Create({&kind}, &factory);
    runner->SetFlowCompletedDelegate(
        qs::FlowRunner::FlowCompletedHandler::bind(reporter, &qs::FlowFinishReporter::OnFlowFinish));
    runner->Start();
    kind.Step().Complete();
    reporter->OnFlowFinish(nullptr);
    EXPECT_EQ(std::count(fsm->history().begin(), fsm->history().end(), "event:FlowFinished"), 2);

    // Without a machine: one error when it is made, and reports go nowhere.
    sim.expect_error("FlowFinishReporter has no state machine");
    eng::Object* bare = sim.world().create_object("Bare");
    auto* lonely = bare->add<qs::FlowFinishReporter>();
    lonely->OnFlowFinish(&kind);
    // The sum runs over the whole log, so it also shows that the reporter with a machine logged no
    // error and that the lonely one's OnFlowFinish added none to the first.
    int errors = 0;
    for (const eng::LogRecord& r : sim.log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

}  // namespace
