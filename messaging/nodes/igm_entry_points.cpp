/*
 * Delivers a named event to the state machines on a message graph object, on a direct Trigger call
 * or once a delay has run out. The plain entry point sends the name stored in its field, while the
 * display buttons ask EventName() for theirs.
 */
#include "messaging/nodes/igm_entry_points.hpp"

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

// Every machine on the object receives the event. `fsms` is the caller's own list and is replaced
// on each send; with a null graph it keeps its earlier contents.
void SendToGraph(eng::Object* graph, std::string_view event, std::vector<eng::fsm::Fsm*>& fsms) {
    if (!graph) return;
    fsms = eng::fsm::Fsm::all_on(graph);
    for (eng::fsm::Fsm* machine : fsms) machine->send_event(event);
}

}  // namespace

void IGMEntryPoint::Trigger() { SendToGraph(igmFsmObject.get(), entryPointEventName, fsms); }

void IGMEntryPoint::on_update() {
    if (!delay.IsTriggered()) return;
    // Sending comes first and the delay is reset in the same update.
    Trigger();
    delay.Reset();
}

void IGMEntryPoint::describe(eng::TypeBuilder<IGMEntryPoint>& b) {
    b.field("entryPointEventName", &IGMEntryPoint::entryPointEventName)
        .field("igmFsmObject", &IGMEntryPoint::igmFsmObject)
        .field("delay", &IGMEntryPoint::delay)
        .property(
            "IgmFsmObject", [](const IGMEntryPoint& e) { return e.igmFsmObject; },
            [](IGMEntryPoint& e, eng::Ref<eng::Object> o) { e.igmFsmObject = o; })
        .method("OnClick", &IGMEntryPoint::OnClick)
        .method("Trigger", &IGMEntryPoint::Trigger);
}

void IGMDisplayButton::Trigger() { SendToGraph(igmFsmObject.get(), EventName(), fsms); }

void IGMDisplayButton::on_update() {
    if (!delay.IsTriggered()) return;
    Trigger();
    delay.Reset();
}

void IGMDisplayButton::describe(eng::TypeBuilder<IGMDisplayButton>& b) {
    b.field("igmFsmObject", &IGMDisplayButton::igmFsmObject)
        .field("delay", &IGMDisplayButton::delay)
        .method("OnClick", &IGMDisplayButton::OnClick)
        .method("Trigger", &IGMDisplayButton::Trigger);
}

// The yes and no buttons add nothing of their own to the description; fields and methods come from
// the base.
void IGMDisplayYesButton::describe(eng::TypeBuilder<IGMDisplayYesButton>& b) { b.base<IGMDisplayButton>(); }
void IGMDisplayNoButton::describe(eng::TypeBuilder<IGMDisplayNoButton>& b) { b.base<IGMDisplayButton>(); }

}  // namespace qs
