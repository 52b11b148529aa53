#pragma once
// Visual state machines: graphs of states authored as a component's fields, whose states run
// ordered actions and move on named events.
//
// Content form (an Fsm component in a scene or template):
//   {"type":"fsm.Fsm","fields":{
//     "name":"Screen","start":"Idle",
//     "variables":{"count":{"int":0}, "door":{"object":{"$obj":"Door"}}},
//     "global":{"Android_Back_Pressed":"Back"},
//     "states":[{"name":"Idle",
//                "actions":[{"$type":"fsm.Wait","fields":{"seconds":1,"finish_event":"Go"}}],
//                "transitions":{"Go":"Next"}}]}}
// Lists may also be written out in full: "variables":[{"name":"count","type":"Int","int":0}],
// "global" and "transitions" as [{"event":"Go","to":"Next"}]. A variable's type is the one
// value key it has unless "type" names it.
// Actions are inline assets of a registered fsm.Action type. A parameter field is a literal
// (bare, or as {"value":literal}) or {"$var":"variable"}; a target is {"$var":"object variable"},
// {"path":"Root/Child"} or absent for the machine's own object.
//
// Actions in content are shared prototypes; each machine copies them when it starts, so two
// machines (or two copies of a template) never share action state.
//
// Running:
//   - The start state is entered when the component starts; events sent before then are
//     queued and handled, in order, right after that entry.
//   - Entering calls each action's on_enter in order; unfinished actions get on_update once a
//     frame; when every action has called finish() the machine raises "Finished" (at once
//     for a state without actions). Leaving calls on_exit on each action.
//   - send_event takes the current state's transition, else a global one; unknown events are
//     ignored. Events sent while a state is entered or left are queued and handled right
//     after, in the same call. More than 100 transitions in one call is an error and stops.
//   - A disabled machine, or one on an inactive object, ignores events; enabled again it
//     re-enters its start state.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/types/types.hpp"

namespace eng::fsm {

class Fsm;
class Action;

using EventName = std::string;  // empty: unset

// Asset holds a reference to any asset (a texture a widget shows, say).
enum class VarType { None, Bool, Int, Float, String, Vector, Colour, Object, Asset };

const char* var_type_name(VarType t);
// The variable type a Value fits best (None for kinds no variable holds).
VarType var_type_of(const Value& v);

// A typed value: a variable's declaration, or a literal of any type in an action's field.
struct Literal {
    VarType type = VarType::None;
    bool bool_value = false;
    int int_value = 0;
    float float_value = 0;
    std::string string_value;
    Vec3 vector_value{};
    Color colour_value{};
    Ref<Object> object_value;
    AssetRef<Asset> asset_value;

    Value get() const;
    // Converts numbers between int and float; anything else must match the type.
    bool set(const Value& v);

    static void describe_fields(TypeBuilder<Literal>& b);
    static void describe(TypeBuilder<Literal>& b) { describe_fields(b); }
};

struct Variable : Literal {
    std::string name;
    static void describe(TypeBuilder<Variable>& b);
};

struct Transition {
    std::string event;
    std::string to;
    // In content also {"<event>":"<state>", ...}.
    static void describe(TypeBuilder<Transition>& b) {
        b.field("event", &Transition::event).field("to", &Transition::to).keyed("event", "to");
    }
};

struct State {
    std::string name;
    std::vector<AssetRef<Action>> actions;
    std::vector<Transition> transitions;
    static void describe(TypeBuilder<State>& b) {
        b.field("name", &State::name).field("actions", &State::actions).field("transitions", &State::transitions);
    }
};

// ---------------------------------------------------------------------------------------------
// Parameters: a literal, a variable of the machine ({"$var":name}), or unset (the type's
// default). Reading a variable gives its current value.
struct ParamBase {
    std::string var;
    bool uses_variable() const { return !var.empty(); }
};

template <class T>
struct Param : ParamBase {
    T value{};

    Param() = default;
    Param(T v) : value(std::move(v)) {}
    static Param variable(std::string name) {
        Param p;
        p.var = std::move(name);
        return p;
    }
    T get(const Fsm& fsm) const;

    // In content: {"$var":name}, {"value":literal}, or the literal alone.
    static void describe(TypeBuilder<Param>& b) {
        b.template field<std::string>("$var", &Param::var).field("value", &Param::value).shorthand("value");
    }
};

// A value of any type: {"$var":name}, a literal {"type":"Int","int":3}, or unset. A bare bool,
// number or string in content is a literal of its own type (an integer an Int).
struct AnyParam : Literal {
    std::string var;
    bool uses_variable() const { return !var.empty(); }
    bool is_set() const { return uses_variable() || type != VarType::None; }
    Value get(const Fsm& fsm) const;

    static void describe(TypeBuilder<AnyParam>& b);
};

// The object an action works on: an object variable, a path, or the machine's own object.
struct Target {
    std::string var;
    std::string path;  // below the machine's object first, else from a scene root

    static Target self() { return {}; }
    static Target variable(std::string name) { return Target{std::move(name), {}}; }
    static Target at(std::string path) { return Target{{}, std::move(path)}; }
    Object* resolve(const Fsm& fsm) const;

    static void describe(TypeBuilder<Target>& b) { b.field("$var", &Target::var).field("path", &Target::path); }
};

// ---------------------------------------------------------------------------------------------
// Base of state actions. Game actions derive from it, describe their fields with
// b.base<fsm::Action>() and register like any asset type.
class Action : public Asset {
public:
    virtual void on_enter() {}
    virtual void on_update() {}
    virtual void on_exit() {}

    // Marks this action done for the current visit of its state.
    void finish();
    bool finished() const { return finished_; }
    Fsm& fsm() const { return *fsm_; }
    Object& owner() const;
    // To its own machine.
    void send_event(std::string_view event);
    // "Screen/Idle/Wait#0": machine, state, action type and index, for error lines.
    std::string where() const;

protected:
    Action() = default;

private:
    friend class Fsm;
    Fsm* fsm_ = nullptr;
    size_t state_ = 0;
    size_t index_ = 0;
    bool finished_ = false;
};

// A problem in a machine's graph: a pointer into the component's fields and a message.
struct GraphProblem {
    std::string pointer;
    std::string message;
};

// ---------------------------------------------------------------------------------------------
class Fsm : public Behaviour {
public:
    std::string name;
    std::string start;  // empty: the first state
    std::vector<Variable> variables;
    std::vector<Transition> global;
    std::vector<State> states;

    Fsm();
    ~Fsm() override;

    // ---- building from code (before the component starts)
    State& add_state(std::string state_name);
    // A new action prototype in the named state; the machine copies it when it starts.
    template <class A>
    A& add_action(std::string_view state_name);
    void add_transition(std::string_view from, std::string event, std::string to);
    void add_global(std::string event, std::string to);
    Variable& add_variable(std::string var_name, const Value& initial);

    // ---- running
    void send_event(std::string_view event);
    // Sends after `seconds` of scaled (or real) time; dies with this machine's disabling or
    // destruction. `to` null sends to this machine; broadcast sends to every machine.
    void send_event_later(std::string event, float seconds, bool real_time, Ref<Object> to = {},
                          bool broadcast = false);
    const std::string& current_state() const;
    bool running() const { return current_ >= 0; }
    // The live copies of the current state's actions.
    const std::vector<Action*>& current_actions() const { return current_actions_; }

    // ---- variables
    const Variable* variable(std::string_view var_name) const;
    Value get(std::string_view var_name) const;  // none for an unknown name
    // False (and an error line) for an unknown name or a value of another type.
    bool set(std::string_view var_name, const Value& v);

    // "enter:Idle", "event:Go", in order, the latest 1000, for tests.
    const std::vector<std::string>& history() const { return history_; }

    // Checks the graph: states, transition targets, variables and what every $var names.
    std::vector<GraphProblem> check() const;

    // The machines of an object, in component order.
    static std::vector<Fsm*> all_on(Object* object);
    // To every enabled machine on an active object, in creation order.
    static void broadcast(std::string_view event);

    void on_start() override;
    void on_enable() override;
    void on_update() override;
    void on_disable() override;
    void on_destroy() override;

    static void describe(TypeBuilder<Fsm>& b);

private:
    struct Queued {
        std::string event;
        uint64_t entry;  // the state visit a "Finished" belongs to; 0 for other events
    };
    struct Delayed {
        std::string event;
        double due;
        bool real_time;
        bool broadcast;
        Ref<Object> to;
    };

    void add_history(std::string line);
    void process();
    void enter(size_t state);
    void leave();
    void check_finished();
    void restart();
    int find_state(std::string_view state_name) const;
    void instantiate_actions();
    friend class Action;

    std::vector<std::vector<std::unique_ptr<Action>>> live_;  // per state, the machine's copies
    std::vector<Action*> current_actions_;
    std::deque<Queued> queue_;
    std::vector<std::string> pending_;  // sent before the start
    std::vector<Delayed> delayed_;
    std::vector<std::string> history_;
    int current_ = -1;
    uint64_t entry_ = 0;
    bool built_ = false;
    bool processing_ = false;
    bool transitioning_ = false;
    bool finished_sent_ = false;
};

// ---------------------------------------------------------------------------------------------
template <class T>
T Param<T>::get(const Fsm& fsm) const {
    if (var.empty()) return value;
    T out{};
    detail::from_value(fsm.get(var), out);
    return out;
}

template <class A>
A& Fsm::add_action(std::string_view state_name) {
    static_assert(std::is_base_of_v<Action, A>, "add_action needs an fsm::Action type");
    int s = find_state(state_name);
    State& st = s < 0 ? add_state(std::string(state_name)) : states[size_t(s)];
    // Prototypes made here live as long as the engine, like any run-time asset, so copies of
    // this component may keep pointing at them.
    A* a = make_asset<A>();
    st.actions.push_back(AssetRef<Action>(a));
    return *a;
}

}  // namespace eng::fsm
