// The factory's routes and the HUD's wave numbers it feeds.
#include "levels/level_flow_factory.hpp"

#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/flow_runner.hpp"
#include "tests/levels/flow_test_kinds.hpp"

namespace {

using flow_test::Journal;
using flow_test::RecordingKind;
using qs::FlowRoute;

// Each row builds one step and checks which CreateFlow was called, whether FlowConstructed
// announced the step, and whether the factory's two wave callbacks follow its events. Nested, for
// instance, is handed the factory but is neither announced nor wired to the wave callbacks.
TEST(FlowFactory, EachRouteBuildsAndAnnouncesItsWay) {
    struct Row {
        const char* name;
        FlowRoute route;
        bool twoArgument, waveCallbacks, announced;
    };
    const Row rows[] = {
        {"Nested", FlowRoute::Nested, true, false, false},
        {"EndlessWave", FlowRoute::EndlessWave, true, true, true},
        {"LinearWave", FlowRoute::LinearWave, false, true, true},
        {"Plain", FlowRoute::Plain, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal journal;
        int started = 0, waveCompleted = 0, completed = 0;
        qs::LevelFlowFactory factory([&] { ++started; }, [&] { ++waveCompleted; });
        std::vector<qs::LevelFlow*> announced;
        factory.FlowConstructed.add([&](qs::LevelFlow* flow) { announced.push_back(flow); });
        RecordingKind kind(row.name, &journal);
        kind.route = row.route;

        std::shared_ptr<qs::LevelFlow> flow = factory.ConstructLevelFlow(&kind, [&] { ++completed; });
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(kind.twoArgumentCreates, row.twoArgument ? 1 : 0);
        EXPECT_EQ(kind.oneArgumentCreates, row.twoArgument ? 0 : 1);
        EXPECT_EQ(kind.factoryGiven, row.twoArgument ? &factory : nullptr);
        EXPECT_EQ(announced, row.announced ? std::vector<qs::LevelFlow*>{flow.get()} : std::vector<qs::LevelFlow*>{});
        // Raised by hand: the step is never started here, and a recording step's Start does not
        // raise Started in any case.
        flow->Started.raise();
        flow->InvokeCompleted();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(started, row.waveCallbacks ? 1 : 0);
        EXPECT_EQ(waveCompleted, row.waveCallbacks ? 1 : 0);
    }
    qs::LevelFlowFactory factory({}, {});
    EXPECT_EQ(factory.ConstructLevelFlow(nullptr, {}), nullptr);
}

// The order comes from the order of subscription. The kind adds the runner's callback to Completed
// while it builds the step, before the factory has the step in hand to add its own. So the runner
// has moved from index 0 to 1 and started "next" by the time the wave callback reads the index.
TEST(FlowFactory, TheLevelHearsOfAWaveAfterTheNextStepStarted) {
    Journal journal;
    // Declared ahead of the factory because the callback captures it by reference; it is filled in
    // before any step can complete.
    std::shared_ptr<qs::FlowRunner> runner;
    qs::LevelFlowFactory factory(
        [&] { journal.push_back("wave started"); },
        [&] { journal.push_back(fmt::format("wave completed at {}", runner->CurrentFlowIndex)); });
    RecordingKind wave("wave", &journal), next("next", &journal);
    wave.route = FlowRoute::LinearWave;
    // Stands in for a real wave, which would raise Started itself. The kind sets last while
    // building, so the lock succeeds by the time Start runs.
    wave.onStart = [&] { wave.last.lock()->Started.raise(); };
    runner = qs::FlowRunner::Create({&wave, &next}, &factory);
    runner->Start();
    wave.Step().Complete();
    EXPECT_EQ(journal, (Journal{"start wave", "wave started", "start next", "wave completed at 1"}));
}

// The number moves when a step is constructed; none of these is ever started. Beginning at 0, the
// builds give 1 for linear, still 1 for boss, then 2 for linear and 3 for endless, whose step is
// also a linear wave although its route differs.
TEST(FlowFactory, TheBinderNumbersLinearWavesAsTheyAreBuilt) {
    eng::Sim sim;
    register_game_types();
    qs::HUDNumber waveIndex;
    qs::HUDNumbersBinderParameters parameters;
    parameters.WaveIndex = &waveIndex;
    qs::HUDNumbersBinder binder(&parameters);
    qs::LevelFlowFactory factory({}, {});
    binder.Bind(factory);
    waveIndex.SetIntProvider([] { return 0; });  // the wave title's reset

    Journal journal;
    RecordingKind linear("linear", &journal), boss("boss", &journal), endless("endless", &journal);
    linear.route = FlowRoute::LinearWave;
    linear.linearWave = true;
    boss.wave = true;  // a boss wave: a wave, but not a linear one
    endless.route = FlowRoute::EndlessWave;
    endless.linearWave = true;
    struct Build {
        RecordingKind* kind;
        int number;
    };
    for (Build b : {Build{&linear, 1}, {&boss, 1}, {&linear, 2}, {&endless, 3}}) {
        SCOPED_TRACE(b.kind->name);
        // The returned step is dropped at once, so the binder's count cannot depend on the step
        // staying alive.
        factory.ConstructLevelFlow(b.kind, {});
        EXPECT_EQ(binder.GetWaveNumber(), b.number);
    }
}

}  // namespace
