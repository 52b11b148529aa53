#pragma once
// The touch dispatcher: polls the touch screen once a frame, before any other game per-frame
// step, and offers each touch to the input listeners, highest priority first, until one takes it.
#include "combat/input_listeners.hpp"
#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class RVInput : public SingletonBehaviour<RVInput> {
public:
    // Update order of the dispatcher: ahead of every other game type.
    static constexpr int kUpdatePriority = -10000;

    // A null listener is ignored; otherwise inserted after every listener of equal or higher
    // priority. No duplicate check.
    static void Register(InputListener* listener);
    // Removes the first registration; unknown or null listeners are ignored.
    static void Unregister(InputListener* listener);

    // Class-wide: the listener list (null until the first registration) and the mouse snapshot.
    static ListenerList<InputListener>* listeners();
    static const MouseInput& mouse();

    void on_update() override;

    static void describe(eng::TypeBuilder<RVInput>& b);

private:
    struct State {
        bool has_list = false;
        ListenerList<InputListener> list;
        MouseInput mouse;
    };
    static State& state();
};

}  // namespace qs
