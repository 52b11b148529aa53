#pragma once
// The built-in state actions. Each finishes in its on_enter unless it waits or runs every frame.
#include <string>

#include "engine/fsm/fsm.hpp"

namespace eng::fsm {

enum class SendTo { Self, Object, Broadcast };

// Sends `event` to its own machine, to the machines of `target`, or to every machine; with a
// delay above 0 it goes that many seconds later (real seconds when real_time), unless the
// sending machine is disabled or destroyed first.
class SendEvent : public Action {
public:
    EventName event;
    SendTo to = SendTo::Self;
    Target target;
    Param<float> delay;
    bool real_time = false;

    void on_enter() override;
    static void describe(TypeBuilder<SendEvent>& b);
};

// Finishes after `seconds` (real seconds when real_time), sending finish_event if set.
class Wait : public Action {
public:
    Param<float> seconds{1.0f};
    bool real_time = false;
    EventName finish_event;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<Wait>& b);

private:
    double now() const;
    double started_ = 0;
};

// Switches an object on or off (with everything below it when recursive); with reset_on_exit
// its flag goes back to what it was when the state is left.
class SetActive : public Action {
public:
    Target target;
    Param<bool> active{true};
    bool recursive = false;
    bool reset_on_exit = false;

    void on_enter() override;
    void on_exit() override;
    static void describe(TypeBuilder<SetActive>& b);

private:
    Ref<Object> touched_;
    bool was_ = false;
};

// Reads a property (or field) of the first component of component_type on the target into a
// variable.
class ReadProperty : public Action {
public:
    Target target;
    std::string component_type;
    std::string property;
    std::string variable;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<ReadProperty>& b);

private:
    bool run();
};

// Writes a variable's value, or a literal, into a property (or field) of a component.
class WriteProperty : public Action {
public:
    Target target;
    std::string component_type;
    std::string property;
    AnyParam value;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<WriteProperty>& b);

private:
    bool run();
};

// Calls a described method of a component, with an optional argument, keeping the result in a
// variable when one is named.
class CallMethod : public Action {
public:
    Target target;
    std::string component_type;
    std::string method;
    AnyParam argument;
    std::string result;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<CallMethod>& b);

private:
    bool run();
};

// Sends a message to every component of the target (and below it when include_children).
class SendMessage : public Action {
public:
    Target target;
    std::string method;
    AnyParam argument;
    bool include_children = false;

    void on_enter() override;
    static void describe(TypeBuilder<SendMessage>& b);
};

class SetVariable : public Action {
public:
    std::string variable;
    AnyParam value;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<SetVariable>& b);
};

// Sends is_true or is_false by the value.
class TestBool : public Action {
public:
    Param<bool> value;
    EventName is_true;
    EventName is_false;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<TestBool>& b);

private:
    void run();
};

// Sends equal, less or greater by how a compares with b.
class CompareInt : public Action {
public:
    Param<int> a;
    Param<int> b;
    EventName equal;
    EventName less;
    EventName greater;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<CompareInt>& b);

private:
    void run();
};

// Loads a scene by name at the frame's scene step (or asynchronously), alone or additively.
class LoadScene : public Action {
public:
    Param<std::string> scene;
    bool additive = false;
    bool asynchronous = false;

    void on_enter() override;
    static void describe(TypeBuilder<LoadScene>& b);
};

// Writes an integer as decimal text into a text variable, so a count can reach a label.
class ConvertIntToString : public Action {
public:
    Param<int> value;
    std::string variable;
    bool every_frame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(TypeBuilder<ConvertIntToString>& b);
};

}  // namespace eng::fsm
