/*
 * Turns touches into tap, single tap and double tap reports with a state machine driven by touch
 * callbacks and named timers. A touch-down leads to FirstTap, or to SecondTap when it lands near a
 * finished first tap. FinishTap, reached on release or through the hold timer, reports the tap and
 * moves the state on. The single tap is held back for EndBetweenTaps, because another touch could
 * still make it a double.
 */
#include "combat/tap_detector.hpp"

#include <algorithm>

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"

namespace qs {

void TapDetector::RegisterListener(TapListener* listener) {
    if (!listener) return;
    if (TapDetector* d = Instance()) d->m_Listeners.add(listener);
}

void TapDetector::UnRegisterListener(TapListener* listener) {
    if (TapDetector* d = ExistingInstance<TapDetector>()) d->m_Listeners.remove(listener);
}

// Distance as a fraction of the shorter screen side: on a 1080 by 1920 screen, 0.2 allows about
// 216 pixels.
bool TapDetector::MovedTooFar(eng::Vec2 from, eng::Vec2 to) const {
    const eng::Input& in = eng::Engine::current().input();
    const float side = float(std::min(in.screen_width(), in.screen_height()));
    // A degenerate screen measures no movement, so it never cancels a tap.
    if (!(side > 0)) return false;
    return eng::distance(from, to) / side > TapMaxMovement;
}

void TapDetector::OnTouchBegan(eng::Vec2 position) {
    m_TouchLastPosition = position;
    cancel_invoke();
    switch (m_TapState) {
        case TapState::BetweenTaps:
            if (MovedTooFar(m_TouchStartPosition, position)) {
                m_TouchStartPosition = position;
                m_TapState = TapState::FirstTap;
            } else {
                // The start position stays that of the first tap, so the second touch is also
                // measured from there.
                m_TapState = TapState::SecondTap;
            }
            break;
        case TapState::Inactive:
            m_TouchStartPosition = position;
            m_TapState = TapState::FirstTap;
            break;
        case TapState::FirstTap:
        case TapState::SecondTap: break;
    }
    // With the defaults FinishTap fires first, at 0.2, and drops the CancelTap due at 0.5.
    // CancelTap gets its turn only when TapMaxDuration is the shorter of the two.
    invoke("CancelTap", TapMaxDuration);
    invoke("FinishTap", TapHoldMinDuration);
}

void TapDetector::OnTouchMoved(eng::Vec2 position) {
    m_TouchLastPosition = position;
    if (m_TapState != TapState::Inactive && MovedTooFar(m_TouchStartPosition, position)) {
        m_TapState = TapState::Inactive;
        cancel_invoke();
    }
}

void TapDetector::OnTouchEnded(eng::Vec2 position) {
    m_TouchLastPosition = position;
    FinishTap();
}

void TapDetector::FinishTap() {
    cancel_invoke();
    const eng::Vec2 at = m_TouchLastPosition;
    if (m_TapState == TapState::SecondTap) {
        // Reset before the reports, so a listener that reads State during them sees Inactive.
        m_TapState = TapState::Inactive;
        // The second tap is still a tap: listeners hear OnTapDetected first and
        // OnDoubleTapDetected after it.
        m_Listeners.for_each([&](TapListener& l) { l.OnTapDetected(at); });
        m_Listeners.for_each([&](TapListener& l) { l.OnDoubleTapDetected(at); });
    } else if (m_TapState == TapState::FirstTap) {
        m_Listeners.for_each([&](TapListener& l) { l.OnTapDetected(at); });
        m_TapState = TapState::BetweenTaps;
        invoke("EndBetweenTaps", TapMaxDuration);
    }
}

void TapDetector::CancelTap() { m_TapState = TapState::Inactive; }

void TapDetector::EndBetweenTaps() {
    m_TapState = TapState::Inactive;
    const eng::Vec2 at = m_TouchLastPosition;
    m_Listeners.for_each([&](TapListener& l) { l.OnSingleTapDetected(at); });
}

void TapDetector::on_create() { InputFacade::RegisterListener(this); }

void TapDetector::on_destroy() { InputFacade::UnRegisterListener(this); }

void TapDetector::describe(eng::TypeBuilder<TapDetector>& b) {
    b.field("TapHoldMinDuration", &TapDetector::TapHoldMinDuration)
        .field("TapMaxDuration", &TapDetector::TapMaxDuration)
        .field("TapMaxMovement", &TapDetector::TapMaxMovement)
        .field("MaxTimeBetweenDoubleTaps", &TapDetector::MaxTimeBetweenDoubleTaps)
        .method("FinishTap", &TapDetector::FinishTap)
        .method("CancelTap", &TapDetector::CancelTap)
        .method("EndBetweenTaps", &TapDetector::EndBetweenTaps)
        .property("State", [](const TapDetector& d) { return int(d.State()); });
}

}  // namespace qs
