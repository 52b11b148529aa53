/*
 * Keeps the listener list and the mouse snapshot in one engine-local State, shared by the static
 * methods and the frame update. Register and Unregister edit the list, and on_update walks it once
 * for each touch.
 */
#include "combat/rv_input.hpp"

#include "engine/types/types.hpp"

namespace qs {

RVInput::State& RVInput::state() { return eng::engine_local<State>(); }

void RVInput::Register(InputListener* listener) {
    if (!listener) return;
    State& s = state();
    // Never reset afterwards, so listeners() goes on returning the list, perhaps empty, once the
    // last listener has left.
    s.has_list = true;
    s.list.insert_by_priority(listener, listener->GetPriority());
}

void RVInput::Unregister(InputListener* listener) {
    if (!listener) return;
    State& s = state();
    if (s.has_list) s.list.remove(listener);
}

ListenerList<InputListener>* RVInput::listeners() {
    State& s = state();
    return s.has_list ? &s.list : nullptr;
}

const MouseInput& RVInput::mouse() { return state().mouse; }

void RVInput::on_update() {
    State& s = state();
    // Until the first registration the mouse snapshot is not refreshed either.
    if (!s.has_list) return;
    const eng::Input& in = eng::Engine::current().input();
    for (int b = 0; b < 3; ++b) {
        s.mouse.button[size_t(b)] = in.mouse_button(b);
        s.mouse.buttonDown[size_t(b)] = in.mouse_button_down(b);
        s.mouse.buttonUp[size_t(b)] = in.mouse_button_up(b);
    }
    s.mouse.mousePosition = in.mouse_position();
    // The mouse is refreshed but never offered: this dispatcher serves touch screens only.
    for (const eng::Touch& touch : in.touches())
        s.list.until_taken([&](InputListener& l) { return l.HandleTouch(touch); });
}

void RVInput::describe(eng::TypeBuilder<RVInput>& b) { b.priority(kUpdatePriority); }

}  // namespace qs
