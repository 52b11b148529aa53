#include "engine/fsm/actions.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng::fsm {

namespace {

const Clock& clock() { return Engine::current().clock(); }

// The component an action works on, or none with an error line naming machine, state and action.
Component* component_for(const Action& a, const Target& target, const std::string& type) {
    Object* o = target.resolve(a.fsm());
    if (!o) {
        Log::error(fmt::format("{}: no target object", a.where()), &a.owner());
        return nullptr;
    }
    Component* c =
        type.empty() ? (o->components().empty() ? nullptr : o->components().front()) : o->get_component(type);
    if (!c) Log::error(fmt::format("{}: {} has no component {}", a.where(), o->path(), type), &a.owner());
    return c;
}

void set_tree_active(Object* o, bool on) {
    for (Object* c : o->children()) set_tree_active(c, on);
    o->set_active(on);
}

}  // namespace

// ---- send event

void SendEvent::on_enter() {
    float d = delay.get(fsm());
    Ref<Object> dest;
    if (to == SendTo::Object) {
        Object* o = target.resolve(fsm());
        if (!o) {
            Log::error(fmt::format("{}: no target object", where()), &owner());
            return finish();
        }
        dest = o->ref();
    }
    if (!event.empty()) {
        if (d > 0) {
            fsm().send_event_later(event, d, real_time, dest, to == SendTo::Broadcast);
        } else if (to == SendTo::Broadcast) {
            Fsm::broadcast(event);
        } else if (to == SendTo::Object) {
            for (Fsm* f : Fsm::all_on(dest.get())) f->send_event(event);
        } else {
            send_event(event);
        }
    }
    finish();
}

void SendEvent::describe(TypeBuilder<SendEvent>& b) {
    b.base<Action>()
        .field("event", &SendEvent::event)
        .field("to", &SendEvent::to)
        .field("target", &SendEvent::target)
        .field("delay", &SendEvent::delay)
        .field("real_time", &SendEvent::real_time);
}

// ---- wait

double Wait::now() const { return real_time ? clock().real_time_d() : clock().time_d(); }

void Wait::on_enter() {
    started_ = now();
    if (seconds.get(fsm()) <= 0) {
        send_event(finish_event);
        finish();
    }
}

void Wait::on_update() {
    if (now() - started_ + 1e-9 < double(seconds.get(fsm()))) return;
    // Its own event goes ahead of the state's "Finished".
    send_event(finish_event);
    finish();
}

void Wait::describe(TypeBuilder<Wait>& b) {
    b.base<Action>()
        .field("seconds", &Wait::seconds)
        .field("real_time", &Wait::real_time)
        .field("finish_event", &Wait::finish_event);
}

// ---- set active

void SetActive::on_enter() {
    Object* o = target.resolve(fsm());
    touched_ = {};
    if (!o) {
        Log::error(fmt::format("{}: no target object", where()), &owner());
        return finish();
    }
    touched_ = o->ref();
    was_ = o->active_self();
    bool on = active.get(fsm());
    Ref<Component> self_fsm = fsm().ref();
    // Finish first: switching off the machine's own object leaves the state at once.
    finish();
    if (recursive)
        set_tree_active(o, on);
    else
        o->set_active(on);
    (void)self_fsm;
}

void SetActive::on_exit() {
    if (reset_on_exit)
        if (Object* o = touched_.get()) o->set_active(was_);
    touched_ = {};
}

void SetActive::describe(TypeBuilder<SetActive>& b) {
    b.base<Action>()
        .field("target", &SetActive::target)
        .field("active", &SetActive::active)
        .field("recursive", &SetActive::recursive)
        .field("reset_on_exit", &SetActive::reset_on_exit);
}

// ---- properties

bool ReadProperty::run() {
    Component* c = component_for(*this, target, component_type);
    if (!c) return false;
    Value v;
    if (!c->type().get_value(static_cast<const Component*>(c), property, v)) {
        Log::error(fmt::format("{}: {} has no property \"{}\"", where(), c->type().qualified, property), &owner());
        return false;
    }
    if (!variable.empty()) fsm().set(variable, v);
    return true;
}

void ReadProperty::on_enter() {
    if (!run() || !every_frame) finish();
}

void ReadProperty::on_update() {
    if (!run()) finish();
}

void ReadProperty::describe(TypeBuilder<ReadProperty>& b) {
    b.base<Action>()
        .field("target", &ReadProperty::target)
        .field("component_type", &ReadProperty::component_type)
        .field("property", &ReadProperty::property)
        .field("variable", &ReadProperty::variable)
        .field("every_frame", &ReadProperty::every_frame);
}

bool WriteProperty::run() {
    Component* c = component_for(*this, target, component_type);
    if (!c) return false;
    Value v = value.get(fsm());
    if (!c->type().set_value(static_cast<Component*>(c), property, v)) {
        Log::error(fmt::format("{}: cannot write {} to property \"{}\" of {}", where(), v.debug_text(), property,
                               c->type().qualified),
                   &owner());
        return false;
    }
    return true;
}

void WriteProperty::on_enter() {
    if (!run() || !every_frame) finish();
}

void WriteProperty::on_update() {
    if (!run()) finish();
}

void WriteProperty::describe(TypeBuilder<WriteProperty>& b) {
    b.base<Action>()
        .field("target", &WriteProperty::target)
        .field("component_type", &WriteProperty::component_type)
        .field("property", &WriteProperty::property)
        .field("value", &WriteProperty::value)
        .field("every_frame", &WriteProperty::every_frame);
}

// ---- call method

bool CallMethod::run() {
    Component* c = component_for(*this, target, component_type);
    if (!c) return false;
    if (!c->has_method(method)) {
        Log::error(fmt::format("{}: {} has no method \"{}\"", where(), c->type().qualified, method), &owner());
        return false;
    }
    Value r = c->call(method, argument.get(fsm()));
    if (!result.empty()) fsm().set(result, r);
    return true;
}

void CallMethod::on_enter() {
    if (!run() || !every_frame) finish();
}

void CallMethod::on_update() {
    if (!run()) finish();
}

void CallMethod::describe(TypeBuilder<CallMethod>& b) {
    b.base<Action>()
        .field("target", &CallMethod::target)
        .field("component_type", &CallMethod::component_type)
        .field("method", &CallMethod::method)
        .field("argument", &CallMethod::argument)
        .field("result", &CallMethod::result)
        .field("every_frame", &CallMethod::every_frame);
}

// ---- messages and variables

void SendMessage::on_enter() {
    Object* o = target.resolve(fsm());
    Value arg = argument.get(fsm());
    finish();
    if (!o) {
        Log::error(fmt::format("{}: no target object", where()), &owner());
        return;
    }
    if (include_children)
        o->world().broadcast_message(o, method, arg);
    else
        o->world().send_message(o, method, arg);
}

void SendMessage::describe(TypeBuilder<SendMessage>& b) {
    b.base<Action>()
        .field("target", &SendMessage::target)
        .field("method", &SendMessage::method)
        .field("argument", &SendMessage::argument)
        .field("include_children", &SendMessage::include_children);
}

void SetVariable::on_enter() {
    fsm().set(variable, value.get(fsm()));
    if (!every_frame) finish();
}

void SetVariable::on_update() { fsm().set(variable, value.get(fsm())); }

void SetVariable::describe(TypeBuilder<SetVariable>& b) {
    b.base<Action>()
        .field("variable", &SetVariable::variable)
        .field("value", &SetVariable::value)
        .field("every_frame", &SetVariable::every_frame);
}

void TestBool::run() { send_event(value.get(fsm()) ? is_true : is_false); }

void TestBool::on_enter() {
    if (!every_frame) finish();
    run();
}

void TestBool::on_update() { run(); }

void TestBool::describe(TypeBuilder<TestBool>& b) {
    b.base<Action>()
        .field("value", &TestBool::value)
        .field("is_true", &TestBool::is_true)
        .field("is_false", &TestBool::is_false)
        .field("every_frame", &TestBool::every_frame);
}

void CompareInt::run() {
    int x = a.get(fsm()), y = b.get(fsm());
    send_event(x == y ? equal : x < y ? less : greater);
}

void CompareInt::on_enter() {
    if (!every_frame) finish();
    run();
}

void CompareInt::on_update() { run(); }

void CompareInt::describe(TypeBuilder<CompareInt>& b) {
    b.base<Action>()
        .field("a", &CompareInt::a)
        .field("b", &CompareInt::b)
        .field("equal", &CompareInt::equal)
        .field("less", &CompareInt::less)
        .field("greater", &CompareInt::greater)
        .field("every_frame", &CompareInt::every_frame);
}

// ---- scenes

void LoadScene::on_enter() {
    std::string name = scene.get(fsm());
    finish();
    Engine& e = Engine::current();
    if (asynchronous)
        e.load_scene_async(name, additive);
    else if (additive)
        e.load_scene_async(name, true);
    else
        e.load_scene(name);
}

void LoadScene::describe(TypeBuilder<LoadScene>& b) {
    b.base<Action>()
        .field("scene", &LoadScene::scene)
        .field("additive", &LoadScene::additive)
        .field("asynchronous", &LoadScene::asynchronous);
}

void ConvertIntToString::on_enter() {
    fsm().set(variable, Value(std::to_string(value.get(fsm()))));
    if (!every_frame) finish();
}

void ConvertIntToString::on_update() { fsm().set(variable, Value(std::to_string(value.get(fsm())))); }

void ConvertIntToString::describe(TypeBuilder<ConvertIntToString>& b) {
    b.base<Action>()
        .field("value", &ConvertIntToString::value)
        .field("variable", &ConvertIntToString::variable)
        .field("every_frame", &ConvertIntToString::every_frame);
}

}  // namespace eng::fsm
