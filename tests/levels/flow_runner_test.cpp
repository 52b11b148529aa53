// The runner: one step at a time, the next started inside the completing step's call.
#include "levels/flow_runner.hpp"

#include <gtest/gtest.h>

#include "levels/level_flow.hpp"
#include "levels/level_flow_factory.hpp"
#include "tests/levels/flow_test_kinds.hpp"

namespace {

using flow_test::Journal;
using flow_test::RecordingKind;
using qs::FlowParameters;
using qs::FlowRunner;
using FlowStartResult = FlowRunner::FlowResult;

struct Runner : ::testing::Test {
    Journal journal;
    qs::LevelFlowFactory factory{{}, {}};
    RecordingKind A{"A", &journal}, B{"B", &journal}, C{"C", &journal};
    int completed = 0;
    std::shared_ptr<FlowRunner> runner;

    // A runner over the list that journals each report and counts its end.
    void Make(FlowRunner::FlowList list) {
        runner = FlowRunner::Create(std::move(list), &factory);
        Watch();
    }
    void Watch() {
        runner->SetCompletedDelegate([this] {
            journal.push_back("end");
            ++completed;
        });
        runner->SetFlowCompletedDelegate(
            [this](FlowParameters* done) { journal.push_back("done " + static_cast<RecordingKind*>(done)->name); });
    }
};

TEST_F(Runner, ListsItCannotRunStartNothingAndNeverEnd) {
    struct Row {
        const char* name;
        bool hasList;
        FlowRunner::FlowList list;
        FlowStartResult result;  // of StartFlow at the index Start reached
    };
    const Row rows[] = {
        {"no list", false, {}, FlowStartResult::LevelFlowContainerNull},
        {"empty list", true, {}, FlowStartResult::LevelFlowContainerEmpty},
        {"only empty entries", true, {nullptr, nullptr}, FlowStartResult::LevelFlowContainerExceeded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        journal.clear();
        completed = 0;
        runner = row.hasList ? FlowRunner::Create(row.list, &factory) : FlowRunner::Create(&factory);
        Watch();
        runner->Start();
        EXPECT_EQ(runner->StartFlow(runner->CurrentFlowIndex), row.result);
        runner->OnFlowCompleted();
        runner->Update(0.5f);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(completed, 0);
        EXPECT_NE(dynamic_cast<qs::LevelFlowStub*>(runner->CurrentFlow.get()), nullptr);
    }
    // An index equal to the count, on a list that could run.
    Make({&A});
    EXPECT_EQ(runner->StartFlow(1), FlowStartResult::LevelFlowContainerExceeded);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Runner, EachCompletionStartsTheNextNonEmptyStepInsideItsCall) {
    Make({&A, nullptr, &B});
    runner->Start();
    EXPECT_EQ(journal, (Journal{"start A"}));
    std::weak_ptr<qs::LevelFlow> a = A.last;

    A.Step().Complete();
    EXPECT_EQ(journal, (Journal{"start A", "done A", "start B"}));
    EXPECT_TRUE(a.expired());  // dropped once its own call returned
    EXPECT_EQ(runner->CurrentFlowIndex, 2);

    B.Step().Complete();
    EXPECT_EQ(journal, (Journal{"start A", "done A", "start B", "done B", "end"}));
    B.Step().Complete();
    runner->OnFlowCompleted();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(journal.size(), 5u);

    // The last step stays current and keeps its updates.
    runner->Update(0.25f);
    EXPECT_EQ(journal.back(), "update B 0.25");
}

TEST_F(Runner, StepsCompletingInsideStartRunTheWholeListInsideStart) {
    for (RecordingKind* kind : {&A, &B, &C}) kind->completeInStart = true;
    Make({&A, &B, &C});
    // The end's receiver drops the runner's only owner while the runner is on the stack.
    std::weak_ptr<FlowRunner> weak = runner;
    runner->SetCompletedDelegate([this] {
        journal.push_back("end");
        runner.reset();
    });
    weak.lock()->Start();
    EXPECT_EQ(journal, (Journal{"start A", "done A", "start B", "done B", "start C", "done C", "end"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(A.last.expired());
    EXPECT_TRUE(B.last.expired());
    EXPECT_TRUE(C.last.expired());
}

TEST_F(Runner, RunnerAndStepLiveThroughTheCallsThatDropThem) {
    Make({&A, &B});
    runner->Start();
    std::shared_ptr<qs::LevelFlow> a = A.last.lock();
    runner.reset();
    A.Step().Complete();  // its runner is gone: nothing moves
    EXPECT_EQ(journal, (Journal{"start A"}));

    // A report receiver drops the runner while a skip (cancel, then report) is on its stack.
    journal.clear();
    Make({&A, &B});
    runner->SetFlowCompletedDelegate([this](FlowParameters*) { runner.reset(); });
    runner->Start();
    FlowRunner* skipping = runner.get();
    skipping->CancelCurrentFlow();
    skipping->OnFlowCompleted();
    EXPECT_EQ(journal, (Journal{"start A", "cancel A", "done A", "start B"}));
    EXPECT_TRUE(B.last.expired());  // gone with the runner, after the call
}

TEST_F(Runner, WavesAreCountedAsTheyStartUntilTheRunnerExits) {
    A.wave = C.wave = true;
    std::vector<int> atStart;
    C.onStart = [&] { atStart.push_back(runner->WaveNum()); };
    Make({&A, &B, &C});
    runner->Start();
    EXPECT_EQ(runner->WaveNum(), 1);
    A.Step().Complete();
    EXPECT_EQ(runner->WaveNum(), 1);
    B.Step().Complete();
    EXPECT_EQ(atStart, (std::vector<int>{2}));
    runner->ExitCleanly();
    EXPECT_EQ(runner->WaveNum(), 0);

    // Run again from the head: counted from 0, and the end reported once.
    runner->Start();
    EXPECT_EQ(runner->WaveNum(), 1);
    A.Step().Complete();
    B.Step().Complete();
    C.Step().Complete();
    EXPECT_EQ(runner->WaveNum(), 2);
    EXPECT_EQ(completed, 1);
    runner->ExitCleanly();
    runner->Start();
    A.Step().Complete();
    B.Step().Complete();
    C.Step().Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "done C"), 2);
}

TEST_F(Runner, ExitingAndSkipping) {
    Make({&A, &B});
    runner->ExitCleanly();  // never started: only the stub is cancelled
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runner->CurrentFlowIndex, 0);
    EXPECT_NE(dynamic_cast<qs::LevelFlowStub*>(runner->CurrentFlow.get()), nullptr);

    runner->Start();
    runner->ExitCleanly();
    EXPECT_EQ(journal, (Journal{"start A", "cancel A"}));
    EXPECT_NE(dynamic_cast<qs::LevelFlowStub*>(runner->CurrentFlow.get()), nullptr);
    EXPECT_TRUE(A.last.expired());
    runner->Update(0.5f);
    EXPECT_EQ(journal.size(), 2u);

    // Cancel and report the last entry: it counts as completed and the list ends.
    journal.clear();
    runner->Start();
    A.Step().Complete();
    runner->CancelCurrentFlow();
    runner->OnFlowCompleted();
    EXPECT_EQ(journal, (Journal{"start A", "done A", "start B", "cancel B", "done B", "end"}));
}

TEST_F(Runner, UpdatesInsertionsAndReceivers) {
    FlowRunner::FlowList authored{&A, &B};
    Make(authored);
    runner->InsertFlowParameters(0, &C);
    EXPECT_EQ(authored, (FlowRunner::FlowList{&A, &B}));
    runner->Start();
    EXPECT_EQ(journal, (Journal{"start C"}));
    runner->Update(0.25f);
    EXPECT_EQ(journal, (Journal{"start C", "update C 0.25"}));

    // Receivers are removed by equality, one at a time; the end delegate is replaced.
    int x = 0, y = 0;
    std::vector<std::string> heard;
    auto receiver = [&](int* who, const char* name) {
        return FlowRunner::FlowCompletedHandler(eng::DelegateKey(who),
                                                [&heard, name](FlowParameters*) { heard.push_back(name); });
    };
    runner->SetFlowCompletedDelegate(receiver(&x, "x"));
    runner->SetFlowCompletedDelegate(receiver(&y, "y"));
    runner->UnsetFlowCompletedDelegate(receiver(&x, "x"));
    std::vector<std::string> ends;
    runner->SetCompletedDelegate([&] { ends.push_back("first"); });
    runner->SetCompletedDelegate([&] { ends.push_back("second"); });
    C.Step().Complete();
    A.Step().Complete();
    B.Step().Complete();
    EXPECT_EQ(heard, (std::vector<std::string>{"y", "y", "y"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"second"}));
    EXPECT_EQ(completed, 0);
}

}  // namespace
