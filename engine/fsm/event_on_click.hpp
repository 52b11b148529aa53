#pragma once
// Drives a visual state machine from a button: the button's own object needs no component of
// its own that knows the machine's events.
#include "engine/fsm/fsm.hpp"

namespace eng::fsm {

// On "OnClick", sends `event` to every machine on `target`, or on its own object when no target
// is set. Messages reach disabled components, so a disabled one sends nothing itself; so does
// one whose target is gone.
class EventOnClick : public Behaviour {
public:
    EventName event;
    Ref<Object> target;

    void OnClick();

    static void describe(TypeBuilder<EventOnClick>& b);

private:
    // An event whose handling clicks this object again would never end.
    bool sending_ = false;
};

}  // namespace eng::fsm
