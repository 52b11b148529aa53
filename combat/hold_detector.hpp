#pragma once
// Turns a touch kept near its start into a hold: it starts MinDuration (scaled time) after
// touch-down and ends on release or on moving beyond MaxMovement.
#include "combat/input_listeners.hpp"
#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HoldDetector : public SingletonBehaviour<HoldDetector>, public TouchInputListener {
public:
    float MinDuration = 0.1f;
    float MaxMovement = 0.2f;  // fraction of the shorter screen side

    static void RegisterListener(HoldListener* listener);
    static void UnRegisterListener(HoldListener* listener);

    bool IsHolding() const { return m_IsHolding; }

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2 position) override;

    void StartHold();  // the named timer

    const ListenerList<HoldListener>& Listeners() const { return m_Listeners; }

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HoldDetector>& b);

private:
    void EndHold(eng::Vec2 position);

    ListenerList<HoldListener> m_Listeners;
    eng::Vec2 m_TouchStartPosition{};
    bool m_IsHolding = false;
};

}  // namespace qs
