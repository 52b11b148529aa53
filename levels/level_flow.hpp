#pragma once
// A level is an ordered list of authored steps. Each is described by a FlowParameters asset
// that builds, when its turn comes, a live LevelFlow which runs until it completes.
#include <functional>
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelFlow {
public:
    virtual ~LevelFlow() = default;
    eng::Event<> Started;    // raised by linear waves when they start
    eng::Event<> Completed;  // raised by the step once it has finished

    virtual void Start() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void Cancel() = 0;
};

// Stands as the step of a runner that has not started or was stopped; never completes.
class LevelFlowStub : public LevelFlow {
public:
    void Start() override {}
    void Update(float) override {}
    void Cancel() override {}
};

// Ends on its first update.
class LevelFlowSkip : public LevelFlow {
public:
    void Start() override {}
    void Update(float) override { Completed.raise(); }
    void Cancel() override {}
};

class FlowParameters : public eng::Asset {
public:
    // A fresh step whose Completed is the given callback.
    virtual std::shared_ptr<LevelFlow> CreateFlow(std::function<void()> CompletedDelegate) = 0;
    // Enemies the step spawns.
    virtual int GetEnemyTotal() const { return 0; }
    virtual bool IsWave() const { return false; }

    static void describe(eng::TypeBuilder<FlowParameters>&) {}
};

// Made at run time and put first on every campaign floor. Until cinematics land a floor has no
// intro cinematic, so the step is always a skip.
class FlowPlayIntroCinematicParameters : public FlowParameters {
public:
    std::shared_ptr<LevelFlow> CreateFlow(std::function<void()> CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowPlayIntroCinematicParameters>& b);
};

}  // namespace qs
