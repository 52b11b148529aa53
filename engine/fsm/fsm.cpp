#include "engine/fsm/fsm.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/log.hpp"
#include "engine/fsm/register_fsm.hpp"
#include "engine/world/engine.hpp"

namespace eng::fsm {

namespace {

constexpr int kMaxTransitions = 100;
constexpr size_t kHistoryCap = 1000;

bool fits(VarType want, VarType have) {
    if (want == have) return true;
    return (want == VarType::Int || want == VarType::Float) && (have == VarType::Int || have == VarType::Float);
}

// Runs an action hook; a throwing action logs and finishes, so the machine goes on.
template <class F>
void guarded(Action& a, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(fmt::format("{} {} threw: {}", a.where(), hook, e.what()), &a.owner());
        a.finish();
    }
}

// Sets a flag for a scope; restores it however the scope ends.
struct Transitioning {
    bool& flag;
    bool was;
    explicit Transitioning(bool& f) : flag(f), was(f) { flag = true; }
    ~Transitioning() { flag = was; }
};

}  // namespace

const char* var_type_name(VarType t) {
    switch (t) {
        case VarType::None: return "None";
        case VarType::Bool: return "Bool";
        case VarType::Int: return "Int";
        case VarType::Float: return "Float";
        case VarType::String: return "String";
        case VarType::Vector: return "Vector";
        case VarType::Colour: return "Colour";
        case VarType::Object: return "Object";
        case VarType::Asset: return "Asset";
    }
    return "None";
}

VarType var_type_of(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Bool: return VarType::Bool;
        case Value::Kind::Int: return VarType::Int;
        case Value::Kind::Float: return VarType::Float;
        case Value::Kind::String: return VarType::String;
        case Value::Kind::Vec3: return VarType::Vector;
        case Value::Kind::Color: return VarType::Colour;
        case Value::Kind::Object: return VarType::Object;
        case Value::Kind::Asset: return VarType::Asset;
        default: return VarType::None;
    }
}

// ---- literals

Value Literal::get() const {
    switch (type) {
        case VarType::None: return {};
        case VarType::Bool: return Value(bool_value);
        case VarType::Int: return Value(int_value);
        case VarType::Float: return Value(float_value);
        case VarType::String: return Value(string_value);
        case VarType::Vector: return Value(vector_value);
        case VarType::Colour: return Value(colour_value);
        case VarType::Object: return Value(object_value);
        case VarType::Asset: return Value(AssetHandle{asset_value.get()});
    }
    return {};
}

bool Literal::set(const Value& v) {
    switch (type) {
        case VarType::None: return false;
        case VarType::Bool:
            if (!v.is<bool>()) return false;
            bool_value = *v.get_if<bool>();
            return true;
        case VarType::Int:
            if (!v.is<int64_t>() && !v.is<double>()) return false;
            int_value = int(v.as_int());
            return true;
        case VarType::Float:
            if (!v.is<int64_t>() && !v.is<double>()) return false;
            float_value = float(v.as_float());
            return true;
        case VarType::String:
            if (!v.is<std::string>()) return false;
            string_value = *v.get_if<std::string>();
            return true;
        case VarType::Vector:
            if (const Vec3* p = v.get_if<Vec3>()) {
                vector_value = *p;
                return true;
            }
            if (const Vec2* p = v.get_if<Vec2>()) {
                vector_value = to_vec3(*p);
                return true;
            }
            return false;
        case VarType::Colour:
            if (!v.is<Color>()) return false;
            colour_value = *v.get_if<Color>();
            return true;
        case VarType::Object:
            if (v.is_none()) {
                object_value = {};
                return true;
            }
            if (!v.is<Ref<Object>>()) return false;
            object_value = *v.get_if<Ref<Object>>();
            return true;
        case VarType::Asset:
            if (v.is_none()) {
                asset_value = {};
                return true;
            }
            if (!v.is<AssetHandle>()) return false;
            asset_value = AssetRef<Asset>(v.get_if<AssetHandle>()->ptr);
            return true;
    }
    return false;
}

void Literal::describe_fields(TypeBuilder<Literal>& b) {
    b.field("type", &Literal::type)
        .field("bool", &Literal::bool_value)
        .field("int", &Literal::int_value)
        .field("float", &Literal::float_value)
        .field("string", &Literal::string_value)
        .field("vector", &Literal::vector_value)
        .field("colour", &Literal::colour_value)
        .field("object", &Literal::object_value)
        .field("asset", &Literal::asset_value)
        .after_read([](Literal& l, const std::vector<std::string>& keys) {
            // {"int":3} says its type by its one value key.
            if (std::find(keys.begin(), keys.end(), "type") != keys.end()) return;
            static const std::pair<const char*, VarType> kinds[] = {
                {"bool", VarType::Bool},     {"int", VarType::Int},       {"float", VarType::Float},
                {"string", VarType::String}, {"vector", VarType::Vector}, {"colour", VarType::Colour},
                {"object", VarType::Object}, {"asset", VarType::Asset}};
            VarType found = VarType::None;
            int n = 0;
            for (const std::string& k : keys)
                for (const auto& [name, t] : kinds)
                    if (k == name) {
                        found = t;
                        ++n;
                    }
            if (n == 1) l.type = found;
        });
}

void Variable::describe(TypeBuilder<Variable>& b) { b.base<Literal>().field("name", &Variable::name).keyed("name"); }

void AnyParam::describe(TypeBuilder<AnyParam>& b) {
    b.base<Literal>().field("$var", &AnyParam::var).scalar([](AnyParam& a, const Value& v) {
        a.var.clear();
        a.type = var_type_of(v);
        return a.set(v);
    });
}

Value AnyParam::get(const Fsm& fsm) const { return var.empty() ? Literal::get() : fsm.get(var); }

Object* Target::resolve(const Fsm& fsm) const {
    if (!var.empty()) return fsm.get(var).as_object();
    if (!path.empty()) {
        if (Object* o = fsm.object().find_child(path)) return o;
        return fsm.world().find(path, true);
    }
    return &fsm.object();
}

// ---- action

void Action::finish() {
    if (finished_) return;
    finished_ = true;
    if (fsm_ && fsm_->current_ == int(state_)) fsm_->check_finished();
}

Object& Action::owner() const { return fsm_->object(); }

void Action::send_event(std::string_view event) {
    if (fsm_ && !event.empty()) fsm_->send_event(event);
}

std::string Action::where() const {
    if (!fsm_) return type().name;
    const std::string& st = state_ < fsm_->states.size() ? fsm_->states[state_].name : std::string();
    return fmt::format("machine \"{}\" state \"{}\" action {}#{}", fsm_->name, st, type().name, index_);
}

// ---- machine

Fsm::Fsm() = default;
Fsm::~Fsm() = default;

State& Fsm::add_state(std::string state_name) {
    states.push_back(State{std::move(state_name), {}, {}});
    return states.back();
}

void Fsm::add_transition(std::string_view from, std::string event, std::string to) {
    int s = find_state(from);
    State& st = s < 0 ? add_state(std::string(from)) : states[size_t(s)];
    st.transitions.push_back({std::move(event), std::move(to)});
}

void Fsm::add_global(std::string event, std::string to) { global.push_back({std::move(event), std::move(to)}); }

Variable& Fsm::add_variable(std::string var_name, const Value& initial) {
    Variable v;
    v.name = std::move(var_name);
    v.type = var_type_of(initial);
    v.set(initial);
    variables.push_back(std::move(v));
    return variables.back();
}

int Fsm::find_state(std::string_view state_name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state_name) return int(i);
    return -1;
}

const std::string& Fsm::current_state() const {
    static const std::string none;
    return current_ >= 0 ? states[size_t(current_)].name : none;
}

const Variable* Fsm::variable(std::string_view var_name) const {
    for (const Variable& v : variables)
        if (v.name == var_name) return &v;
    return nullptr;
}

Value Fsm::get(std::string_view var_name) const {
    const Variable* v = variable(var_name);
    return v ? v->get() : Value();
}

bool Fsm::set(std::string_view var_name, const Value& value) {
    for (Variable& v : variables)
        if (v.name == var_name) {
            if (v.set(value)) return true;
            Log::error(fmt::format("machine \"{}\": variable \"{}\" is {}, not {}", name, var_name,
                                   var_type_name(v.type), value.debug_text()),
                       &object());
            return false;
        }
    Log::error(fmt::format("machine \"{}\": no variable \"{}\"", name, var_name), &object());
    return false;
}

void Fsm::add_history(std::string line) {
    if (history_.size() >= kHistoryCap) history_.erase(history_.begin(), history_.begin() + long(kHistoryCap / 2));
    history_.push_back(std::move(line));
}

std::vector<Fsm*> Fsm::all_on(Object* object) {
    std::vector<Fsm*> out;
    if (!object) return out;
    for (Component* c : object->components())
        if (auto* f = dynamic_cast<Fsm*>(c); f && !f->destroying()) out.push_back(f);
    return out;
}

void Fsm::broadcast(std::string_view event) {
    World& w = Engine::current().world();
    const TypeInfo* t = type_of<Fsm>();
    if (!t) return;
    // Machines may come and go while the event is handled; hold them by Ref.
    std::vector<Ref<Component>> targets;
    for (Component* c : w.live_of(*t))
        if (c) targets.push_back(c->ref());
    for (const Ref<Component>& r : targets) {
        auto* f = static_cast<Fsm*>(r.get());
        if (f && f->is_active_and_enabled() && !f->object().hidden()) f->send_event(event);
    }
}

void Fsm::instantiate_actions() {
    if (built_) return;
    built_ = true;
    live_.clear();
    live_.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        for (size_t j = 0; j < states[i].actions.size(); ++j) {
            Action* proto = states[i].actions[j].get();
            if (!proto) continue;
            const TypeInfo& type = proto->type();
            if (!type.create) continue;
            auto* asset = static_cast<Asset*>(type.create());
            std::unique_ptr<Action> copy(dynamic_cast<Action*>(asset));
            if (!copy) {
                delete asset;
                continue;
            }
            type.copy_fields(static_cast<Asset*>(copy.get()), static_cast<const Asset*>(proto));
            AssetAccess::stamp(*copy, &type, proto->path());
            copy->fsm_ = this;
            copy->state_ = i;
            copy->index_ = j;
            live_[i].push_back(std::move(copy));
        }
    }
}

void Fsm::on_start() {
    instantiate_actions();
    for (const GraphProblem& p : check())
        Log::error(fmt::format("machine \"{}\": {}: {}", name, p.pointer, p.message), &object());
    restart();
}

void Fsm::on_enable() {
    if (started() && built_ && current_ < 0) restart();
}

void Fsm::restart() {
    int s = start.empty() ? (states.empty() ? -1 : 0) : find_state(start);
    if (s < 0) {
        pending_.clear();
        return;
    }
    bool outer = !processing_;
    processing_ = true;
    for (std::string& e : pending_) queue_.push_back({std::move(e), 0});
    pending_.clear();
    enter(size_t(s));
    if (outer) {
        processing_ = false;
        process();
    }
}

void Fsm::send_event(std::string_view event) {
    if (event.empty() || destroying()) return;
    if (!started()) {
        if (enabled() && object().active_in_hierarchy()) pending_.emplace_back(event);
        return;
    }
    if (!is_active_and_enabled() || current_ < 0) return;
    queue_.push_back({std::string(event), 0});
    if (!processing_) process();
}

void Fsm::send_event_later(std::string event, float seconds, bool real_time, Ref<Object> to, bool broadcast) {
    if (!is_active_and_enabled()) return;
    const Clock& c = Engine::current().clock();
    double now = real_time ? c.real_time_d() : c.time_d();
    delayed_.push_back({std::move(event), now + double(seconds), real_time, broadcast, to});
}

void Fsm::process() {
    processing_ = true;
    Ref<Component> self = ref();
    int transitions = 0;
    while (!queue_.empty()) {
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        if (current_ < 0 || !is_active_and_enabled()) {
            queue_.clear();
            break;
        }
        if (q.entry != 0 && q.entry != entry_) continue;  // a "Finished" of a state already left
        const Transition* t = nullptr;
        for (const Transition& tr : states[size_t(current_)].transitions)
            if (tr.event == q.event) {
                t = &tr;
                break;
            }
        if (!t)
            for (const Transition& tr : global)
                if (tr.event == q.event) {
                    t = &tr;
                    break;
                }
        if (!t) continue;
        int to = find_state(t->to);
        if (to < 0) continue;  // reported when the machine started
        if (++transitions > kMaxTransitions) {
            Log::error(fmt::format("machine \"{}\": more than {} transitions in one call (at state \"{}\", event "
                                   "\"{}\"); stopped",
                                   name, kMaxTransitions, current_state(), q.event),
                       &object());
            queue_.clear();
            break;
        }
        add_history("event:" + q.event);
        leave();
        if (!self) return;
        enter(size_t(to));
        if (!self) return;
    }
    processing_ = false;
}

void Fsm::enter(size_t s) {
    Ref<Component> self = ref();
    current_ = int(s);
    ++entry_;
    uint64_t visit = entry_;
    finished_sent_ = false;
    add_history("enter:" + states[s].name);
    current_actions_.clear();
    if (s < live_.size())
        for (auto& a : live_[s]) {
            a->finished_ = false;
            current_actions_.push_back(a.get());
        }
    {
        // "Finished" waits until every action has been entered.
        Transitioning guard(transitioning_);
        for (size_t i = 0; i < current_actions_.size(); ++i) {
            Action* a = current_actions_[i];
            guarded(*a, "on_enter", [&] { a->on_enter(); });
            if (!self) return;
            if (entry_ != visit || current_ < 0) return;
        }
    }
    check_finished();
}

void Fsm::leave() {
    if (current_ < 0) return;
    Ref<Component> self = ref();
    {
        Transitioning guard(transitioning_);
        for (size_t i = 0; i < current_actions_.size(); ++i) {
            Action* a = current_actions_[i];
            guarded(*a, "on_exit", [&] { a->on_exit(); });
            if (!self) return;
        }
    }
    current_actions_.clear();
    current_ = -1;
}

void Fsm::check_finished() {
    if (current_ < 0 || transitioning_ || finished_sent_) return;
    for (Action* a : current_actions_)
        if (!a->finished_) return;
    finished_sent_ = true;
    queue_.push_back({"Finished", entry_});
    if (!processing_) process();
}

void Fsm::on_update() {
    Ref<Component> self = ref();
    if (!delayed_.empty()) {
        const Clock& c = Engine::current().clock();
        for (size_t i = 0; i < delayed_.size();) {
            double now = delayed_[i].real_time ? c.real_time_d() : c.time_d();
            if (now + 1e-9 < delayed_[i].due) {
                ++i;
                continue;
            }
            Delayed d = std::move(delayed_[i]);
            delayed_.erase(delayed_.begin() + long(i));
            if (d.broadcast)
                broadcast(d.event);
            else if (d.to.slot() != 0)
                for (Fsm* f : all_on(d.to.get())) f->send_event(d.event);
            else
                send_event(d.event);
            if (!self || !is_active_and_enabled()) return;
        }
    }
    if (current_ < 0) return;
    // Events raised by the updates wait until every action has had its update.
    processing_ = true;
    uint64_t visit = entry_;
    for (size_t i = 0; i < current_actions_.size(); ++i) {
        Action* a = current_actions_[i];
        if (!a->finished_) guarded(*a, "on_update", [&] { a->on_update(); });
        if (!self) return;
        if (entry_ != visit || current_ < 0) break;
    }
    processing_ = false;
    process();
}

void Fsm::on_disable() {
    delayed_.clear();
    pending_.clear();
    queue_.clear();
    bool was = processing_;
    processing_ = true;  // exits may send events; a disabled machine takes none
    leave();
    processing_ = was;
    queue_.clear();
    current_ = -1;
    current_actions_.clear();
}

void Fsm::on_destroy() {
    delayed_.clear();
    queue_.clear();
    current_actions_.clear();
    current_ = -1;
    live_.clear();
}

// ---- checks

namespace {

struct Checker {
    const Fsm& fsm;
    std::vector<GraphProblem>& out;

    void var(const std::string& name, VarType want, const std::string& ptr) {
        const Variable* v = fsm.variable(name);
        if (!v) {
            out.push_back({ptr, "unknown variable \"" + name + "\""});
            return;
        }
        if (want != VarType::None && !fits(want, v->type))
            out.push_back(
                {ptr, fmt::format("variable \"{}\" is {}, not {}", name, var_type_name(v->type), var_type_name(want))});
    }

    void walk(const ValueType& vt, const void* p, const std::string& ptr) {
        if (vt.kind == FieldKind::Vector) {
            size_t n = vt.size(p);
            for (size_t i = 0; i < n; ++i)
                walk(*vt.element, vt.at(const_cast<void*>(p), i), ptr + "/" + std::to_string(i));
            return;
        }
        if (vt.kind != FieldKind::Record || !vt.target) return;
        const TypeInfo* rec = vt.target();
        if (!rec) return;
        if (rec == type_of<Target>()) {
            const auto& t = *static_cast<const Target*>(p);
            if (!t.var.empty()) var(t.var, VarType::Object, ptr + "/$var");
            return;
        }
        if (rec == type_of<AnyParam>()) {
            const auto& a = *static_cast<const AnyParam*>(p);
            if (!a.var.empty()) var(a.var, VarType::None, ptr + "/$var");
            return;
        }
        if (const ParamKind* k = param_kind(rec)) {
            const ParamBase* b = k->base(p);
            if (b->uses_variable()) var(b->var, k->type, ptr + "/$var");
            return;
        }
        fields(*rec, p, ptr);
    }

    void fields(const TypeInfo& type, const void* self, const std::string& ptr) {
        for (const TypeInfo* t = &type; t; t = t->base)
            for (const auto& f : t->fields) walk(*f->type, f->at(self), ptr + "/" + f->name);
    }
};

}  // namespace

std::vector<GraphProblem> Fsm::check() const {
    std::vector<GraphProblem> out;
    for (size_t i = 0; i < variables.size(); ++i) {
        std::string ptr = "/variables/" + std::to_string(i);
        if (variables[i].type == VarType::None) out.push_back({ptr + "/type", "a variable needs a type"});
        for (size_t k = 0; k < i; ++k)
            if (variables[k].name == variables[i].name)
                out.push_back({ptr + "/name", "variable \"" + variables[i].name + "\" declared twice"});
    }
    if (!start.empty() && find_state(start) < 0) out.push_back({"/start", "unknown state \"" + start + "\""});
    for (size_t i = 0; i < global.size(); ++i)
        if (find_state(global[i].to) < 0)
            out.push_back({"/global/" + std::to_string(i) + "/to", "unknown state \"" + global[i].to + "\""});
    Checker checker{*this, out};
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        std::string sptr = "/states/" + std::to_string(i);
        for (size_t k = 0; k < i; ++k)
            if (states[k].name == s.name) out.push_back({sptr + "/name", "state \"" + s.name + "\" declared twice"});
        for (size_t t = 0; t < s.transitions.size(); ++t)
            if (find_state(s.transitions[t].to) < 0)
                out.push_back({sptr + "/transitions/" + std::to_string(t) + "/to",
                               "unknown state \"" + s.transitions[t].to + "\""});
        for (size_t a = 0; a < s.actions.size(); ++a) {
            std::string aptr = sptr + "/actions/" + std::to_string(a);
            const Action* proto = s.actions[a].get();
            if (!proto) {
                out.push_back({aptr, "no action"});
                continue;
            }
            checker.fields(proto->type(), static_cast<const Asset*>(proto), aptr + "/fields");
        }
    }
    return out;
}

void Fsm::describe(TypeBuilder<Fsm>& b) {
    b.field("name", &Fsm::name)
        .field("start", &Fsm::start)
        .field("variables", &Fsm::variables)
        .field("global", &Fsm::global)
        .field("states", &Fsm::states)
        .property("currentState", &Fsm::current_state)
        .property("fsmName", [](const Fsm& f) { return f.name; })
        .method("SendEvent", [](Fsm& f, const Value& e) { f.send_event(e.as_string()); })
        .check([](const Fsm& f) {
            std::vector<CheckProblem> out;
            for (const GraphProblem& p : f.check()) out.push_back({p.pointer, p.message});
            return out;
        });
}

}  // namespace eng::fsm
