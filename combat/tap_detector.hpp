#pragma once
// Turns the touch stream into taps, single taps and double taps. A touch held still long enough
// is reported as a tap at once, without waiting for release. Timers run in scaled time.
#include "combat/input_listeners.hpp"
#include "combat/swipe_type.hpp"
#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class TapDetector : public SingletonBehaviour<TapDetector>, public TouchInputListener {
public:
    float TapHoldMinDuration = 0.2f;  // a still-held touch is finished as a tap after this
    float TapMaxDuration = 0.5f;      // "CancelTap", and the window between two taps
    float TapMaxMovement = 0.2f;      // fraction of the shorter screen side
    // Designer-set but not read: the window between the taps of a double tap is TapMaxDuration.
    float MaxTimeBetweenDoubleTaps = 0.5f;

    static void RegisterListener(TapListener* listener);
    static void UnRegisterListener(TapListener* listener);

    TapState State() const { return m_TapState; }
    eng::Vec2 TouchStartPosition() const { return m_TouchStartPosition; }
    eng::Vec2 TouchLastPosition() const { return m_TouchLastPosition; }

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2 position) override;

    // The named timers.
    void FinishTap();
    void CancelTap();
    void EndBetweenTaps();

    const ListenerList<TapListener>& Listeners() const { return m_Listeners; }

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<TapDetector>& b);

private:
    bool MovedTooFar(eng::Vec2 from, eng::Vec2 to) const;

    ListenerList<TapListener> m_Listeners;
    eng::Vec2 m_TouchStartPosition{};
    eng::Vec2 m_TouchLastPosition{};
    TapState m_TapState = TapState::Inactive;
};

}  // namespace qs
