#pragma once
// Step kinds for the runner and factory tests: a step that writes what happens to it into a
// journal shared by a test, and parameters of any route that build it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "levels/level_flow.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_linear_wave.hpp"

namespace flow_test {

using Journal = std::vector<std::string>;

// Journals "start N", "update N <dt>" and "cancel N"; completes when told, or inside Start.
template <class Base>
class RecordingStepOf : public Base {
public:
    RecordingStepOf(std::string name, Journal* journal, bool completeInStart, std::function<void()> onStart)
        : name_(std::move(name)), journal_(journal), completeInStart_(completeInStart), onStart_(std::move(onStart)) {}

    int starts = 0, updates = 0, cancels = 0, completions = 0;

    void Start() override {
        ++starts;
        journal_->push_back("start " + name_);
        if (onStart_) onStart_();
        if (completeInStart_) Complete();
    }
    void Update(float deltaTime) override {
        ++updates;
        journal_->push_back(fmt::format("update {} {}", name_, deltaTime));
    }
    void Cancel() override {
        ++cancels;
        journal_->push_back("cancel " + name_);
    }
    // Counts after the raise, as a step that tidies up after its completion would: the runner
    // has dropped it by then, so it holds itself for the call.
    void Complete() {
        const std::shared_ptr<qs::LevelFlow> self = this->weak_from_this().lock();
        this->InvokeCompleted();
        ++completions;
    }

private:
    std::string name_;
    Journal* journal_;
    bool completeInStart_;
    std::function<void()> onStart_;
};
using RecordingStep = RecordingStepOf<qs::LevelFlow>;
using RecordingLinearWave = RecordingStepOf<qs::LevelFlowLinearWave>;

// Builds a RecordingStep (a RecordingLinearWave when `linearWave`), on the route it is given,
// and remembers which CreateFlow the factory called.
class RecordingKind : public qs::FlowParameters {
public:
    RecordingKind(std::string name, Journal* journal) : name(std::move(name)), journal(journal) {}

    std::string name;
    Journal* journal;
    qs::FlowRoute route = qs::FlowRoute::Plain;
    bool wave = false;
    bool linearWave = false;
    bool completeInStart = false;
    std::function<void()> onStart;

    int oneArgumentCreates = 0, twoArgumentCreates = 0;
    qs::LevelFlowFactory* factoryGiven = nullptr;
    std::weak_ptr<qs::LevelFlow> last;  // the latest step built

    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback done) override {
        ++oneArgumentCreates;
        return Build(std::move(done));
    }
    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback done, qs::LevelFlowFactory& factory) override {
        ++twoArgumentCreates;
        factoryGiven = &factory;
        return Build(std::move(done));
    }
    qs::FlowRoute Route() const override { return route; }
    bool IsWave() const override { return wave; }

    // The latest step, which must still be alive.
    RecordingStep& Step() const { return *std::dynamic_pointer_cast<RecordingStep>(last.lock()); }
    RecordingLinearWave& Wave() const { return *std::dynamic_pointer_cast<RecordingLinearWave>(last.lock()); }

private:
    std::shared_ptr<qs::LevelFlow> Build(CompletedCallback done) {
        std::shared_ptr<qs::LevelFlow> step;
        if (linearWave)
            step = std::make_shared<RecordingLinearWave>(name, journal, completeInStart, onStart);
        else
            step = std::make_shared<RecordingStep>(name, journal, completeInStart, onStart);
        step->Completed.add(std::move(done));
        last = step;
        return step;
    }
};

}  // namespace flow_test
