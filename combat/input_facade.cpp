/*
 * Passes touches and mouse input on to the in-level gesture listeners. HandleTouch and HandleMouse
 * reduce their input to a began, moved or ended phase and give it to Process, which drops
 * positions in a dead zone and walks m_Listeners with the rest. The static register calls act on
 * the one shared facade, so a listener needs no reference to it. on_start joins the input
 * dispatcher and the debug manager, and on_destroy leaves both.
 */
#include "combat/input_facade.hpp"

#include "combat/rv_input.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/debug_manager.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {
// Adding and removing both build their delegate here, so the two bind the same object and method.
eng::Delegate<void()> draw_debug_of(InputFacade* facade) {
    return eng::Delegate<void()>::bind(facade, &InputFacade::DrawDebug);
}
}  // namespace

void InputFacade::RegisterListener(TouchInputListener* listener) {
    if (!listener) return;
    if (InputFacade* f = Instance()) f->m_Listeners.add(listener);
}

void InputFacade::UnRegisterListener(TouchInputListener* listener) {
    if (InputFacade* f = ExistingInstance<InputFacade>()) f->m_Listeners.remove(listener);
}

bool InputFacade::HandleTouch(const eng::Touch& touch) {
    if (inputDisabled) return false;
    switch (touch.phase) {
        case eng::TouchPhase::Began: Process(Phase::Began, touch.position); break;
        case eng::TouchPhase::Moved:
        case eng::TouchPhase::Stationary: Process(Phase::Moved, touch.position); break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled: Process(Phase::Ended, touch.position); break;
    }
    // Listeners alone decide the answer: a touch swallowed by a dead zone still counts as taken
    // while one is live.
    return !m_Listeners.empty();
}

bool InputFacade::HandleMouse(const MouseInput& mouse) {
    if (inputDisabled) return false;
    // The press is tested before the held state, since a button that has just gone down may read
    // as held too.
    if (mouse.GetMouseButtonDown(0))
        Process(Phase::Began, mouse.mousePosition);
    else if (mouse.GetMouseButtonUp(0))
        Process(Phase::Ended, mouse.mousePosition);
    else if (mouse.GetMouseButton(0))
        Process(Phase::Moved, mouse.mousePosition);
    return !m_Listeners.empty();
}

bool InputFacade::InDeadZone(eng::Vec2 p) const {
    // Written as "not greater than zero" so that a NaN component switches the zones off too.
    if (deadZones.empty() || !(deadZoneResolution.x > 0) || !(deadZoneResolution.y > 0)) return false;
    const eng::Input& in = eng::Engine::current().input();
    const float sw = float(in.screen_width()), sh = float(in.screen_height());
    const float sx = sw / deadZoneResolution.x, sy = sh / deadZoneResolution.y;
    for (const eng::Vec4& z : deadZones) {
        // With a 1920x1080 reference on a 960x540 screen both scales are 0.5: zone (0, 100, 200,
        // 100) becomes y 50 and height 50, and the flip gives y = 540 - 50 - 50 = 440.
        eng::Rect r{z.x * sx, z.y * sy, z.z * sx, z.w * sy};
        r.y = sh - r.y - r.h;  // the designer measures from the top edge, touches from the bottom
        if (r.contains(p)) return true;
    }
    return false;
}

void InputFacade::Process(Phase phase, eng::Vec2 position) {
    if (InDeadZone(position)) return;
    switch (phase) {
        case Phase::Began: m_Listeners.for_each([&](TouchInputListener& l) { l.OnTouchBegan(position); }); break;
        case Phase::Moved: m_Listeners.for_each([&](TouchInputListener& l) { l.OnTouchMoved(position); }); break;
        case Phase::Ended: m_Listeners.for_each([&](TouchInputListener& l) { l.OnTouchEnded(position); }); break;
    }
}

void InputFacade::DrawDebug() {
    // The debug manager never calls its displays; a drawing build would box each zone here.
}

void InputFacade::on_start() {
    RVInput::Instance();
    RVInput::Register(this);
    if (DebugManager* dm = DebugManager::Instance()) {
        dm->AddDebugDisplay(draw_debug_of(this));
        debug_registered_ = true;
    }
}

void InputFacade::on_destroy() {
    RVInput::Unregister(this);
    if (debug_registered_)
        if (DebugManager* dm = ExistingInstance<DebugManager>()) dm->RemoveDebugDisplay(draw_debug_of(this));
}

void InputFacade::describe(eng::TypeBuilder<InputFacade>& b) {
    b.field("deadZones", &InputFacade::deadZones)
        .field("deadZoneResolution", &InputFacade::deadZoneResolution)
        .property("InputDisabled", &InputFacade::InputDisabled, &InputFacade::SetInputDisabled);
}

}  // namespace qs
