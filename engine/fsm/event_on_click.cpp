#include "engine/fsm/event_on_click.hpp"

#include "engine/world/world.hpp"

namespace eng::fsm {

void EventOnClick::OnClick() {
    if (!enabled() || event.empty() || sending_) return;
    // A target set but gone since gets nothing; the event must not fall back on this object.
    Object* receiver = target == Ref<Object>() ? &object() : target.get();
    if (!receiver) return;
    sending_ = true;
    for (Fsm* machine : Fsm::all_on(receiver)) machine->send_event(event);
    sending_ = false;
}

void EventOnClick::describe(TypeBuilder<EventOnClick>& b) {
    b.field("event", &EventOnClick::event)
        .field("target", &EventOnClick::target)
        .method("OnClick", &EventOnClick::OnClick);
}

}  // namespace eng::fsm
