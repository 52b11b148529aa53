#pragma once
// The single entry through which in-level gesture code receives touches: the lowest-priority
// input listener. It drops touches inside the designer's dead zones, can be switched off as a
// whole, and fans each touch out as began, moved or ended to its touch listeners.
#include <vector>

#include "combat/input_listeners.hpp"
#include "core/singleton.hpp"
#include "engine/core/maths.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class InputFacade : public SingletonBehaviour<InputFacade>, public InputListener {
public:
    // Rectangles (x, y, width, height) in the reference resolution, y from the top edge.
    std::vector<eng::Vec4> deadZones;
    // Reference resolution (width, height) of deadZones; a component <= 0 switches them off.
    eng::Vec2 deadZoneResolution{};

    // Appends, creating the facade through its accessor when there is none.
    static void RegisterListener(TouchInputListener* listener);
    // Removes it when a facade exists; otherwise nothing.
    static void UnRegisterListener(TouchInputListener* listener);

    bool InputDisabled() const { return inputDisabled; }
    // Declining touches does not reset the detectors: a started swipe or a pending tap timer
    // carries on from where it was.
    void SetInputDisabled(bool disabled) { inputDisabled = disabled; }

    bool HandleTouch(const eng::Touch& touch) override;
    bool HandleMouse(const MouseInput& mouse) override;
    int GetPriority() const override { return 0; }

    // Dead zones turned to screen rectangles, as DrawDebug would show them (without the flip).
    void DrawDebug();

    const ListenerList<TouchInputListener>& Listeners() const { return m_Listeners; }

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<InputFacade>& b);

private:
    enum class Phase { Began, Moved, Ended };
    void Process(Phase phase, eng::Vec2 position);
    bool InDeadZone(eng::Vec2 position) const;

    ListenerList<TouchInputListener> m_Listeners;
    bool inputDisabled = false;
    bool debug_registered_ = false;
};

}  // namespace qs
