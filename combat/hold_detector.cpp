/*
 * Turns the touch callbacks into hold notices for the registered listeners. Touch-down starts a
 * timer, and StartHold runs when it expires; release or too much movement cancels the timer and
 * ends a running hold. The detector hears touches between on_create and on_destroy, while it is
 * registered with InputFacade.
 */
#include "combat/hold_detector.hpp"

#include <algorithm>

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"

namespace qs {

void HoldDetector::RegisterListener(HoldListener* listener) {
    if (!listener) return;
    if (HoldDetector* d = Instance()) d->m_Listeners.add(listener);
}

void HoldDetector::UnRegisterListener(HoldListener* listener) {
    if (HoldDetector* d = ExistingInstance<HoldDetector>()) d->m_Listeners.remove(listener);
}

void HoldDetector::OnTouchBegan(eng::Vec2 position) {
    cancel_invoke();
    m_TouchStartPosition = position;
    // The timer finds its method by this string, so it must match the name registered in describe.
    invoke("StartHold", MinDuration);
}

void HoldDetector::StartHold() {
    const eng::Vec2 at = m_TouchStartPosition;
    m_Listeners.for_each([&](HoldListener& l) { l.OnHoldStarted(at); });
    // Set after the notices, so IsHolding() is still false inside OnHoldStarted.
    m_IsHolding = true;
}

void HoldDetector::OnTouchMoved(eng::Vec2 position) {
    const eng::Input& in = eng::Engine::current().input();
    const float side = float(std::min(in.screen_width(), in.screen_height()));
    if (!(side > 0)) return;  // a degenerate screen measures no movement
    // On a 1080 by 1920 screen the default 0.2 allows 216 pixels from the touch-down point.
    if (eng::distance(m_TouchStartPosition, position) / side > MaxMovement) {
        cancel_invoke();
        EndHold(position);
    }
}

void HoldDetector::OnTouchEnded(eng::Vec2 position) {
    cancel_invoke();
    EndHold(position);
}

void HoldDetector::EndHold(eng::Vec2 position) {
    // A tap released before the timer fires ends here, so listeners get no end without a start.
    if (!m_IsHolding) return;
    m_IsHolding = false;
    m_Listeners.for_each([&](HoldListener& l) { l.OnHoldEnded(position); });
}

void HoldDetector::on_create() { InputFacade::RegisterListener(this); }

void HoldDetector::on_destroy() { InputFacade::UnRegisterListener(this); }

void HoldDetector::describe(eng::TypeBuilder<HoldDetector>& b) {
    b.field("MinDuration", &HoldDetector::MinDuration)
        .field("MaxMovement", &HoldDetector::MaxMovement)
        .method("StartHold", &HoldDetector::StartHold);
}

}  // namespace qs
