#pragma once
// The data-driven state machine that enemies and projectile launchers run on.
//
// States are designer assets (StateParameters, or another asset implementing State) shared by
// every machine that uses them and never changed at run time; what changes lives in the machine
// and in the process objects, made fresh on each change of state.
//
// Dispatch of one event (ProcessEvent): the current state's actions valid for the event run
// first (scheduled with no delay, so their first step runs inside the call), then the first
// valid transition, if any, changes the state. ChangeState makes the new state current, builds
// its process, interrupts the old process and starts the new one with the event that caused the
// change. A process that finishes inside its start dispatches Finished at once, so the state may
// change again before ChangeState returns.
//
// Lifetime: processes are shared objects. A process keeps itself alive while it reports that it
// has finished (the report may change the state and drop it), and every callback it hands out
// holds it weakly. The machine's own finished callback holds the machine weakly too: destroying
// a machine does not interrupt its process, and a late report then reaches nothing.
//
// Errors are StateMachineError exceptions; they leave Start, ChangeState, ProcessEvent and
// Update with the new state current and the old process still current.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/action_interfaces.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/types/type_info.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class StateParameters;
class StateProcess_NoneParameters;
class StateTransitionCondition_Both;
struct SubProcessParameters;
struct StateTransitionParameters;
struct StateActionParameters;

// State actions run over whatever carries the object whose machine runs.
using GameObjectContextInterfacePtr = std::shared_ptr<GameObjectContextInterface>;
using StateActionInterface = ActionInterface<GameObjectContextInterfacePtr>;

namespace RVStateMachine {

enum class EventType { Custom = 0, Finished = 1, Update = 2 };

class StateMachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StateEvent {
public:
    virtual ~StateEvent() = default;
    virtual EventType Type() const = 0;
};

// The built-in Finished and Update events: values made on the stack for each dispatch.
class StateEventWrapper final : public StateEvent {
public:
    explicit StateEventWrapper(EventType type) : m_Type(type) {}
    EventType Type() const override { return m_Type; }

private:
    EventType m_Type;
};

// What a machine runs for. "Provides X" means the context also derives from X.
class StateContext {
public:
    virtual ~StateContext() = default;
};
using StateContextPtr = std::shared_ptr<StateContext>;

class StateProcess;
using StateProcessPtr = std::shared_ptr<StateProcess>;
// Told which process finished. Copies share one callable, so copying one never allocates.
using ProcessFinished = eng::Delegate<void(StateProcess*)>;

class StateConstructionInterface;
class StateProcessConstructionInterface;

class State {
public:
    virtual ~State() = default;
    virtual StateConstructionInterface* FindNextState(const StateContextPtr& context, const StateEvent& evt) const = 0;
    virtual StateProcessConstructionInterface* GetProcessConstructionInterface() const = 0;
    virtual void ProcessStateActions(const StateContextPtr& context, const StateEvent& evt) const = 0;
};

class StateConstructionInterface {
public:
    virtual ~StateConstructionInterface() = default;
    virtual eng::Asset* GetProcess() const = 0;
    virtual const std::vector<StateTransitionParameters>& GetTransitions() const = 0;
    virtual const std::vector<StateActionParameters>& GetActions() const = 0;
};

// evt is absent for the initial state; it lives only for the call.
class StateProcess : public std::enable_shared_from_this<StateProcess> {
public:
    virtual ~StateProcess() = default;
    virtual void StartProcess(const StateEvent* evt, ProcessFinished onFinished) = 0;
    virtual void UpdateProcess(float deltaTime) = 0;
    virtual void InterruptProcess() = 0;
};

class StateProcessConstructionInterface {
public:
    virtual ~StateProcessConstructionInterface() = default;
    virtual StateProcessPtr Construct(const StateContextPtr& context) const = 0;
};

class StateTransitionCondition {
public:
    virtual ~StateTransitionCondition() = default;
    virtual bool IsValid(const StateContextPtr& context, const StateEvent& evt) const = 0;
};

// "<asset identity> (<type name>)": how errors and log lines name states and parameters.
std::string DescribeParameters(const void* parameters, const eng::Asset* asset);
template <class T>
std::string Describe(const T* parameters) {
    return DescribeParameters(parameters, dynamic_cast<const eng::Asset*>(parameters));
}

// Designer mistakes in loaded assets, at JSON pointers relative to the asset's fields: an entry
// without an event, references of the wrong kind (a target that is no state, a condition that
// is no state transition condition, a process that is no process, an action over another kind
// of context).
std::vector<eng::CheckProblem> CheckState(const StateParameters& state);
std::vector<eng::CheckProblem> CheckBoth(const StateTransitionCondition_Both& condition);
std::vector<eng::CheckProblem> CheckSubProcesses(const std::vector<SubProcessParameters>& processes);

class StateFactory {
public:
    virtual ~StateFactory() = default;
    // The parameters themselves when they are a State; otherwise StateMachineError.
    virtual State* ConstructState(StateConstructionInterface* parameters);
};

class StateProcessFactory {
public:
    explicit StateProcessFactory(StateContextPtr context) : m_Context(std::move(context)) {}
    virtual ~StateProcessFactory() = default;

    // Absent parameters: StateMachineError "No process parameters set". Multiple processes are
    // built through this factory, so their sub-processes are too.
    virtual StateProcessPtr ConstructStateProcess(StateProcessConstructionInterface* parameters);
    const StateContextPtr& Context() const { return m_Context; }

protected:
    StateContextPtr m_Context;
};

class StateMachine {
public:
    StateMachine(std::shared_ptr<StateFactory> stateFactory, std::shared_ptr<StateProcessFactory> processFactory,
                 StateContextPtr context, StateConstructionInterface* initialState);
    ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Enters the initial state with no event.
    void Start();
    // Runs the current state's actions for evt, then takes its first valid transition; true
    // when the state changed. Before Start nothing happens.
    bool ProcessEvent(const StateEvent& evt);
    // Whether the current state has a transition for evt now; runs nothing.
    bool CanProcessEvent(const StateEvent& evt) const;
    // False when newState is already current (nothing happens then).
    bool ChangeState(State* newState, const StateEvent* evt);
    // Parks the machine in a state with no transitions, no actions and no process.
    void SetNoneState();
    // Update events until one takes no transition (at most kMaxChainedUpdates changes), then
    // the current process's update.
    void Update(float deltaTime);
    // The finished callback of every process this machine starts. A report from a process
    // that is not the current one, or from one being interrupted, is ignored.
    void OnProcessFinished(StateProcess* process);

    static constexpr int kMaxChainedUpdates = 64;

    State* CurrentState() const { return m_CurrentState; }
    StateProcess* CurrentProcess() const { return m_CurrentProcess.get(); }
    State* NoneState() const { return m_NoneState; }
    const StateContextPtr& Context() const { return m_Context; }

private:
    struct Link {
        StateMachine* machine = nullptr;
    };

    std::shared_ptr<StateFactory> m_StateFactory;
    std::shared_ptr<StateProcessFactory> m_ProcessFactory;
    StateContextPtr m_Context;
    StateConstructionInterface* m_InitialState = nullptr;
    State* m_CurrentState = nullptr;
    State* m_NoneState = nullptr;
    StateProcessPtr m_CurrentProcess;

    // The none state and its process asset belong to this machine alone.
    std::unique_ptr<StateParameters> m_NoneParameters;
    std::unique_ptr<StateProcess_NoneParameters> m_NoneProcess;
    std::shared_ptr<Link> m_Link;
    ProcessFinished m_OnFinished;
    StateProcess* m_Interrupting = nullptr;  // a report from it is ignored
    uint64_t m_Changes = 0;                  // state changes so far, to spot nested ones
    bool m_ChainCapLogged = false;
};

}  // namespace RVStateMachine

// ---------------------------------------------------------------------------------------------
// Designer assets and records.

class StateEventParameters : public eng::Asset, public RVStateMachine::StateEvent {
public:
    RVStateMachine::EventType type = RVStateMachine::EventType::Custom;

    RVStateMachine::EventType Type() const override { return type; }
    // Finished and Update match by type; a custom event matches only this very asset.
    bool Matches(const RVStateMachine::StateEvent& evt) const;

    static void describe(eng::TypeBuilder<StateEventParameters>& b);
};

struct StateTransitionParameters {
    eng::AssetRef<StateEventParameters> Event;
    eng::AssetRef<eng::Asset> TargetState;  // taken as a StateConstructionInterface
    eng::AssetRef<eng::Asset> Condition;    // taken as a StateTransitionCondition; optional

    RVStateMachine::StateTransitionCondition* TransitionCondition() const;
    RVStateMachine::StateConstructionInterface* Target() const;
    // Event matches and the condition, when set, holds. Without Event it never matches.
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const;

    static void describe(eng::TypeBuilder<StateTransitionParameters>& b);
};

struct StateActionParameters {
    eng::AssetRef<StateEventParameters> Event;
    eng::AssetRef<eng::Asset> Condition;  // taken as a StateTransitionCondition; optional
    eng::AssetRef<eng::Asset> Action;     // taken as a StateActionInterface

    RVStateMachine::StateTransitionCondition* TransitionCondition() const;
    StateActionInterface* StateAction() const;
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const;

    static void describe(eng::TypeBuilder<StateActionParameters>& b);
};

class StateParameters : public eng::Asset,
                        public RVStateMachine::State,
                        public RVStateMachine::StateConstructionInterface {
public:
    eng::AssetRef<eng::Asset> Process;  // a process parameter asset
    std::vector<StateTransitionParameters> Transitions;
    std::vector<StateActionParameters> Actions;

    RVStateMachine::StateConstructionInterface* FindNextState(const RVStateMachine::StateContextPtr& context,
                                                              const RVStateMachine::StateEvent& evt) const override;
    RVStateMachine::StateProcessConstructionInterface* GetProcessConstructionInterface() const override;
    void ProcessStateActions(const RVStateMachine::StateContextPtr& context,
                             const RVStateMachine::StateEvent& evt) const override;
    eng::Asset* GetProcess() const override { return Process.get(); }
    const std::vector<StateTransitionParameters>& GetTransitions() const override { return Transitions; }
    const std::vector<StateActionParameters>& GetActions() const override { return Actions; }

    static void describe(eng::TypeBuilder<StateParameters>& b);
};

class StateTransitionCondition_Both : public eng::Asset, public RVStateMachine::StateTransitionCondition {
public:
    eng::AssetRef<eng::Asset> condition1;
    eng::AssetRef<eng::Asset> condition2;

    RVStateMachine::StateTransitionCondition* Condition1() const;
    RVStateMachine::StateTransitionCondition* Condition2() const;
    // Condition2 is asked only when Condition1 holds; an absent condition does not hold.
    bool IsValid(const RVStateMachine::StateContextPtr& context, const RVStateMachine::StateEvent& evt) const override;

    static void describe(eng::TypeBuilder<StateTransitionCondition_Both>& b);
};

struct SubProcessParameters {
    eng::AssetRef<eng::Asset> Process;  // a process parameter asset
    bool WaitForFinish = false;

    static void describe(eng::TypeBuilder<SubProcessParameters>& b);
};

}  // namespace qs
