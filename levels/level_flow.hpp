#pragma once
// A level is an ordered list of authored steps. Each is described by a FlowParameters asset
// that builds, when its turn comes, a live LevelFlow which runs until it completes.
//
// Steps are held by shared pointer: the runner drops a step inside the step's own call to
// Completed (it builds and starts the next one there). InvokeCompleted holds the step for the
// raise; a step that goes on touching itself afterwards in the same call (clearing Completed,
// say) holds itself for that call (`auto self = weak_from_this().lock();`). Callbacks a step
// hands out hold it weakly, so one arriving after the step was dropped finds nothing.
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelFlowFactory;

class LevelFlow : public std::enable_shared_from_this<LevelFlow> {
public:
    virtual ~LevelFlow() = default;
    eng::Event<> Started;    // raised by linear waves when they start
    eng::Event<> Completed;  // raised by the step once it has finished

    virtual void Start() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void Cancel() = 0;

    // Raises Completed with this step kept alive until the raise returns.
    void InvokeCompleted();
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
    void Update(float) override { InvokeCompleted(); }
    void Cancel() override {}
};

// How the factory builds and announces a kind's steps. A derived class keeps its base's route,
// as the factory's class test in order of kinds would find the base.
enum class FlowRoute {
    Nested,       // holds lists of its own: built with the factory, not announced
    EndlessWave,  // built with the factory, given the wave callbacks, announced
    LinearWave,   // given the wave callbacks, announced
    Plain,        // announced
};

class FlowParameters : public eng::Asset {
public:
    using CompletedCallback = eng::Delegate<void()>;

    // A fresh step whose Completed is the given callback.
    virtual std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) = 0;
    // The same for kinds whose steps run nested lists through the factory. A kind that holds no
    // list has no use for the factory.
    virtual std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) {
        return CreateFlow(std::move(CompletedDelegate));
    }
    virtual FlowRoute Route() const { return FlowRoute::Plain; }
    // Enemies the step spawns.
    virtual int GetEnemyTotal() const { return 0; }
    virtual bool IsWave() const { return false; }

    static void describe(eng::TypeBuilder<FlowParameters>&) {}
};

// Made at run time and put first on every campaign floor: the scene's intro cinematic as a step
// (levels/level_flow_intro_cinematic.cpp), or a skip when the floor has none.
class FlowPlayIntroCinematicParameters : public FlowParameters {
public:
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowPlayIntroCinematicParameters>& b);
};

}  // namespace qs
