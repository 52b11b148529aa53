/*
 * Carries an event from Update, or from a process's finished report, through ProcessEvent to the
 * current state and on to ChangeState, which swaps the process. Actions, interrupts and starts can
 * call back into the machine, so these calls nest; m_Changes and m_Interrupting tell an outer call
 * what happened beneath it. State assets hold most references as plain assets and cast them at
 * use, where a wrong kind reads as null; the checks near the end report such references.
 */
#include "core/rv_state_machine.hpp"

#include <fmt/format.h>

#include <utility>

#include "core/action_controller.hpp"
#include "core/state_process.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace RVStateMachine {

std::string DescribeParameters(const void* parameters, const eng::Asset* asset) {
    if (!parameters) return "nothing";
    if (!asset) return "an object that is not an asset";
    return fmt::format("{} ({})", asset->path().empty() ? std::string("unnamed") : asset->path(),
                       asset->type().qualified);
}

// A cast between two bases of one object: StateParameters is both, so the asset itself serves as
// the state and nothing is allocated. Null fails the cast and throws too.
State* StateFactory::ConstructState(StateConstructionInterface* parameters) {
    if (auto* state = dynamic_cast<State*>(parameters)) return state;
    throw StateMachineError("Don't know how to construct a state using " + Describe(parameters));
}

StateProcessPtr StateProcessFactory::ConstructStateProcess(StateProcessConstructionInterface* parameters) {
    if (!parameters) throw StateMachineError("No process parameters set");
    if (auto* multiple = dynamic_cast<StateProcess_MultipleProcessesParameters*>(parameters))
        return multiple->Construct(*this);
    return parameters->Construct(m_Context);
}

// ---------------------------------------------------------------------------------------------
namespace {

template <class T>
std::unique_ptr<T> make_owned_asset(std::string identity) {
    const eng::TypeInfo* type = eng::type_of<T>();
    if (!type) throw StateMachineError("the state machine's types are not registered");
    auto asset = std::make_unique<T>();
    eng::AssetAccess::stamp(*asset, type, std::move(identity));
    return asset;
}

}  // namespace

StateMachine::StateMachine(std::shared_ptr<StateFactory> stateFactory,
                           std::shared_ptr<StateProcessFactory> processFactory, StateContextPtr context,
                           StateConstructionInterface* initialState)
    : m_StateFactory(std::move(stateFactory)),
      m_ProcessFactory(std::move(processFactory)),
      m_Context(std::move(context)),
      m_InitialState(initialState),
      m_Link(std::make_shared<Link>()) {
    m_Link->machine = this;
    // The process comes first because the none state refers to it. That state also passes through
    // the state factory, so a derived factory sees it while the machine is being built.
    m_NoneProcess = make_owned_asset<StateProcess_NoneParameters>("none state process");
    m_NoneParameters = make_owned_asset<StateParameters>("none state");
    m_NoneParameters->Process = eng::AssetRef<eng::Asset>(m_NoneProcess.get());
    m_NoneState = m_StateFactory->ConstructState(m_NoneParameters.get());
    // One callable for every process this machine starts; it outlives the machine harmlessly.
    std::weak_ptr<Link> link = m_Link;
    // Both tests count: the lock fails once the Link is gone, and the null machine covers a Link
    // still held by a running callback while the machine is destroyed.
    m_OnFinished = ProcessFinished([link](StateProcess* process) {
        if (std::shared_ptr<Link> l = link.lock(); l && l->machine) l->machine->OnProcessFinished(process);
    });
}

StateMachine::~StateMachine() {
    // The current process is dropped without an interrupt; its reports reach nothing from now on.
    m_Link->machine = nullptr;
}

void StateMachine::Start() { ChangeState(m_StateFactory->ConstructState(m_InitialState), nullptr); }

bool StateMachine::ProcessEvent(const StateEvent& evt) {
    if (!m_CurrentState) return false;
    m_CurrentState->ProcessStateActions(m_Context, evt);
    // Actions start inside that call and may have changed the state: the transitions examined
    // are those of the state current now.
    StateConstructionInterface* target = m_CurrentState->FindNextState(m_Context, evt);
    if (!target) return false;
    return ChangeState(m_StateFactory->ConstructState(target), &evt);
}

// Can be true where ProcessEvent gives false: a transition back to the current state counts here,
// but ChangeState then does nothing.
bool StateMachine::CanProcessEvent(const StateEvent& evt) const {
    return m_CurrentState && m_CurrentState->FindNextState(m_Context, evt) != nullptr;
}

bool StateMachine::ChangeState(State* newState, const StateEvent* evt) {
    if (!newState) throw StateMachineError("No state to change to");
    if (newState == m_CurrentState) return false;
    m_CurrentState = newState;
    // Remembers the number of this change. If it is 5 and the interrupt below causes another,
    // m_Changes becomes 6 and this call leaves without starting the process it built.
    const uint64_t change = ++m_Changes;
    StateProcessPtr process = m_ProcessFactory->ConstructStateProcess(newState->GetProcessConstructionInterface());
    // A derived factory may hand back the process already running, which then carries on with
    // neither interrupt nor start.
    if (process == m_CurrentProcess) return true;
    // A change made from inside a process's own interrupt finds that process still current, as it
    // is replaced only further down; the test stops a second interrupt of it.
    if (m_CurrentProcess && m_CurrentProcess.get() != m_Interrupting) {
        StateProcessPtr old = m_CurrentProcess;  // alive across its own interrupt
        StateProcess* outer = std::exchange(m_Interrupting, old.get());
        try {
            old->InterruptProcess();
        } catch (...) {
            // Restored on failure as well: the old process is still current, and if the mark
            // stayed, its later reports would be ignored and its next interrupt skipped.
            m_Interrupting = outer;
            throw;
        }
        m_Interrupting = outer;
        // Something the interrupt ran changed the state again: that later change stands.
        if (change != m_Changes) return true;
    }
    // Made current before it starts, since a process that finishes inside StartProcess reports at
    // once and OnProcessFinished drops reports from any other. The local pointer keeps it alive if
    // that report replaces it.
    m_CurrentProcess = process;
    process->StartProcess(evt, m_OnFinished);
    return true;
}

// Empties the current process before the interrupt, so a report from the old one no longer
// matches. Raising the count makes a ChangeState that is waiting on an interrupt further up give
// way. A change of state made by the interrupt here stands.
void StateMachine::SetNoneState() {
    m_CurrentState = m_NoneState;
    ++m_Changes;
    StateProcessPtr old = std::move(m_CurrentProcess);
    m_CurrentProcess.reset();
    if (old) {
        StateProcess* outer = std::exchange(m_Interrupting, old.get());
        try {
            old->InterruptProcess();
        } catch (...) {
            m_Interrupting = outer;
            throw;
        }
        m_Interrupting = outer;
    }
}

void StateMachine::Update(float deltaTime) {
    int chained = 0;
    // Each pass runs the Update actions of the state it finds. With A to B to C and no way on from
    // C, ProcessEvent is called three times and chained ends at 2.
    for (;;) {
        const StateEventWrapper evt(EventType::Update);
        if (!ProcessEvent(evt)) break;
        // The 64th change ends the loop: the state it reached gets no Update event in this call,
        // though its process is still updated below. The error is logged once per machine.
        if (++chained >= kMaxChainedUpdates) {
            if (!m_ChainCapLogged) {
                m_ChainCapLogged = true;
                eng::Log::error(
                    fmt::format("State machine: {} Update transitions in one frame, stopped in state {}; "
                                "the graph has a cycle of Update transitions that hold at once",
                                kMaxChainedUpdates, Describe(m_CurrentState)));
            }
            break;
        }
    }
    // The local pointer keeps the process alive if its update finishes it and the state changes. A
    // process started by the loop above gets its first update here, with the full deltaTime.
    if (StateProcessPtr process = m_CurrentProcess) process->UpdateProcess(deltaTime);
}

void StateMachine::OnProcessFinished(StateProcess* process) {
    if (!process || process != m_CurrentProcess.get() || process == m_Interrupting) return;
    StateProcessPtr keep = m_CurrentProcess;
    const StateEventWrapper evt(EventType::Finished);
    ProcessEvent(evt);
}

}  // namespace RVStateMachine

// ---------------------------------------------------------------------------------------------
using RVStateMachine::EventType;
using RVStateMachine::StateContextPtr;
using RVStateMachine::StateEvent;

bool StateEventParameters::Matches(const StateEvent& evt) const {
    // A custom event is matched by address, so two assets with the same settings are different
    // events, and a wrapper made with Custom matches no asset.
    if (type == EventType::Custom) return &evt == static_cast<const StateEvent*>(this);
    return evt.Type() == type;
}

namespace {
RVStateMachine::StateTransitionCondition* as_condition(const eng::AssetRef<eng::Asset>& ref) {
    return dynamic_cast<RVStateMachine::StateTransitionCondition*>(ref.get());
}

// An unset condition passes, but one set to the wrong kind fails, so a mistaken reference blocks
// its entry instead of opening it.
bool holds(const eng::AssetRef<eng::Asset>& condition, const StateContextPtr& context, const StateEvent& evt) {
    if (!condition) return true;
    RVStateMachine::StateTransitionCondition* c = as_condition(condition);
    return c && c->IsValid(context, evt);
}
}  // namespace

RVStateMachine::StateTransitionCondition* StateTransitionParameters::TransitionCondition() const {
    return as_condition(Condition);
}

RVStateMachine::StateConstructionInterface* StateTransitionParameters::Target() const {
    return dynamic_cast<RVStateMachine::StateConstructionInterface*>(TargetState.get());
}

bool StateTransitionParameters::IsValid(const StateContextPtr& context, const StateEvent& evt) const {
    return Event && Event->Matches(evt) && holds(Condition, context, evt);
}

RVStateMachine::StateTransitionCondition* StateActionParameters::TransitionCondition() const {
    return as_condition(Condition);
}

StateActionInterface* StateActionParameters::StateAction() const {
    return dynamic_cast<StateActionInterface*>(Action.get());
}

bool StateActionParameters::IsValid(const StateContextPtr& context, const StateEvent& evt) const {
    return Event && Event->Matches(evt) && holds(Condition, context, evt);
}

RVStateMachine::StateConstructionInterface* StateParameters::FindNextState(const StateContextPtr& context,
                                                                           const StateEvent& evt) const {
    // List order is priority: the first valid entry ends the search even if its target is null. If
    // entry 1 is valid without a usable target, entry 2 is not asked and no transition is taken.
    for (const StateTransitionParameters& t : Transitions)
        if (t.IsValid(context, evt)) return t.Target();
    return nullptr;
}

// Null when Process is unset or of another kind; StateProcessFactory then throws as the state is
// entered.
RVStateMachine::StateProcessConstructionInterface* StateParameters::GetProcessConstructionInterface() const {
    return dynamic_cast<RVStateMachine::StateProcessConstructionInterface*>(Process.get());
}

void StateParameters::ProcessStateActions(const StateContextPtr& context, const StateEvent& evt) const {
    // The controller is looked up only when some action answers this event: a state whose
    // actions are for other events searches nothing on its per-frame Update.
    bool any = false;
    for (const StateActionParameters& a : Actions) any = any || (a.Event && a.Event->Matches(evt));
    if (!any) return;
    GameObjectContextInterfacePtr objectContext = std::dynamic_pointer_cast<GameObjectContextInterface>(context);
    // Without a game object or controller the actions are skipped silently, and ProcessEvent still
    // goes on to the transitions.
    if (!objectContext) return;
    eng::Object* object = objectContext->GetGameObject().get();
    ActionController* controller = object ? object->get<ActionController>() : nullptr;
    if (!controller) return;
    // An action that runs at once may affect the conditions of later entries. If it changes the
    // state, the loop still goes through the rest of this state's actions.
    for (const StateActionParameters& a : Actions) {
        if (!a.IsValid(context, evt)) continue;
        controller->ScheduleAction<GameObjectContextInterfacePtr>(0, a.StateAction(), objectContext, nullptr);
    }
}

RVStateMachine::StateTransitionCondition* StateTransitionCondition_Both::Condition1() const {
    return as_condition(condition1);
}

RVStateMachine::StateTransitionCondition* StateTransitionCondition_Both::Condition2() const {
    return as_condition(condition2);
}

bool StateTransitionCondition_Both::IsValid(const StateContextPtr& context, const StateEvent& evt) const {
    // Absent counts as false here, unlike in holds. Being a condition itself, this type can nest
    // to join three or more conditions.
    RVStateMachine::StateTransitionCondition* first = Condition1();
    if (!first || !first->IsValid(context, evt)) return false;
    RVStateMachine::StateTransitionCondition* second = Condition2();
    return second && second->IsValid(context, evt);
}

// ---------------------------------------------------------------------------------------------
// Descriptions. A reference of the wrong kind, or an entry without an event, is a designer
// mistake that at run time would only read as absent; the checks name it with its place.

namespace RVStateMachine {

namespace {

// Adds at most one problem per reference. The text in what follows both "missing" and "not", so it
// carries its own article.
template <class I>
void require_kind(std::vector<eng::CheckProblem>& out, const std::string& pointer, const eng::AssetRef<eng::Asset>& ref,
                  const char* what, bool optional) {
    if (!ref) {
        if (!optional) out.push_back({pointer, std::string("missing ") + what});
        return;
    }
    if (!dynamic_cast<I*>(ref.get()))
        out.push_back({pointer, fmt::format("wrong kind: asset \"{}\" is a {}, not {}", ref->path(),
                                            ref->type().qualified, what)});
}

constexpr const char* kCondition = "a state transition condition";

}  // namespace

// Indices in the pointers count from 0: a third transition without an event is reported at
// /Transitions/2/Event. One entry can give several problems, as each part is tested on its own.
std::vector<eng::CheckProblem> CheckState(const StateParameters& s) {
    std::vector<eng::CheckProblem> out;
    require_kind<StateProcessConstructionInterface>(out, "/Process", s.Process, "a state process", true);
    for (size_t i = 0; i < s.Transitions.size(); ++i) {
        const StateTransitionParameters& t = s.Transitions[i];
        const std::string at = fmt::format("/Transitions/{}", i);
        if (!t.Event) out.push_back({at + "/Event", "missing event: the transition could never be taken"});
        require_kind<StateConstructionInterface>(out, at + "/TargetState", t.TargetState, "a state", false);
        require_kind<StateTransitionCondition>(out, at + "/Condition", t.Condition, kCondition, true);
    }
    for (size_t i = 0; i < s.Actions.size(); ++i) {
        const StateActionParameters& a = s.Actions[i];
        const std::string at = fmt::format("/Actions/{}", i);
        if (!a.Event) out.push_back({at + "/Event", "missing event: the action could never run"});
        require_kind<StateTransitionCondition>(out, at + "/Condition", a.Condition, kCondition, true);
        require_kind<StateActionInterface>(out, at + "/Action", a.Action, "an action over the state's context", false);
    }
    return out;
}

// Both parts are required because IsValid cannot hold with one absent.
std::vector<eng::CheckProblem> CheckBoth(const StateTransitionCondition_Both& c) {
    std::vector<eng::CheckProblem> out;
    require_kind<StateTransitionCondition>(out, "/condition1", c.condition1, kCondition, false);
    require_kind<StateTransitionCondition>(out, "/condition2", c.condition2, kCondition, false);
    return out;
}

// The pointers take the list to be a field named Processes of the checked asset. An unset Process
// is accepted.
std::vector<eng::CheckProblem> CheckSubProcesses(const std::vector<SubProcessParameters>& processes) {
    std::vector<eng::CheckProblem> out;
    for (size_t i = 0; i < processes.size(); ++i)
        require_kind<StateProcessConstructionInterface>(out, fmt::format("/Processes/{}/Process", i),
                                                        processes[i].Process, "a state process", true);
    return out;
}

}  // namespace RVStateMachine

void StateEventParameters::describe(eng::TypeBuilder<StateEventParameters>& b) {
    b.field("type", &StateEventParameters::type);
}

void StateTransitionParameters::describe(eng::TypeBuilder<StateTransitionParameters>& b) {
    b.field("Event", &StateTransitionParameters::Event)
        .field("TargetState", &StateTransitionParameters::TargetState)
        .field("Condition", &StateTransitionParameters::Condition);
}

void StateActionParameters::describe(eng::TypeBuilder<StateActionParameters>& b) {
    b.field("Event", &StateActionParameters::Event)
        .field("Condition", &StateActionParameters::Condition)
        .field("Action", &StateActionParameters::Action);
}

// CheckState spells these field names out in its pointers, so a rename must be made in both
// places.
void StateParameters::describe(eng::TypeBuilder<StateParameters>& b) {
    b.field("Process", &StateParameters::Process)
        .field("Transitions", &StateParameters::Transitions)
        .field("Actions", &StateParameters::Actions)
        .check(&RVStateMachine::CheckState);
}

void StateTransitionCondition_Both::describe(eng::TypeBuilder<StateTransitionCondition_Both>& b) {
    b.field("condition1", &StateTransitionCondition_Both::condition1)
        .field("condition2", &StateTransitionCondition_Both::condition2)
        .check(&RVStateMachine::CheckBoth);
}

void SubProcessParameters::describe(eng::TypeBuilder<SubProcessParameters>& b) {
    b.field("Process", &SubProcessParameters::Process).field("WaitForFinish", &SubProcessParameters::WaitForFinish);
}

}  // namespace qs
