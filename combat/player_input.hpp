#pragma once
// Gestures to the player's requests: a touch going down winds up towards the touched side, a tap
// releases an attack towards the tapped side, and a swipe starts an attack whose height and
// direction follow the swipe. A challenge may mirror the controls, and the active tutorial stage
// may swallow a gesture it does not expect. Each accepted tap and swipe is announced on the
// gameplay event bus.
#include "combat/facing.hpp"
#include "combat/input_listeners.hpp"
#include "combat/swipe_type.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class CharacterFacing;
class PlayerController;

class PlayerInput : public eng::Behaviour,
                    public HoldListener,
                    public TouchInputListener,
                    public SwipeListener,
                    public TapListener {
public:
    // Width of the central dead zone as a fraction of half the screen width.
    float FacingInputDeadZone = 0.1f;
    float DeadZonePixels = 0;  // computed when the component starts

    void OnHoldStarted(eng::Vec2) override {}
    void OnHoldEnded(eng::Vec2) override {}
    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2) override {}
    void OnTouchEnded(eng::Vec2) override {}
    void OnSwipeEnd(SwipeType) override {}
    void OnSwipeBegin(SwipeType type) override;
    void OnTapDetected(eng::Vec2 position) override;
    void OnSingleTapDetected(eng::Vec2) override {}
    void OnDoubleTapDetected(eng::Vec2) override {}
    void OnCircleGesture() {}

    // The challenge rule ControlsReversed sets and clears these.
    void ReverseControls() { controlsReversed = true; }
    void CorrectControls() { controlsReversed = false; }
    bool ControlsReversed() const { return controlsReversed; }

    // Within the dead zone around the player, the current facing; else the touched side.
    Facing SelectFacing(eng::Vec2 position) const;
    static SwipeType ReverseSwipe(SwipeType type);
    static Facing ReverseFacing(Facing facing);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PlayerInput>& b);

private:
    PlayerController* Controller();

    eng::Ref<PlayerController> m_PlayerController;
    eng::Ref<eng::Camera> m_MainCamera;
    eng::Ref<CharacterFacing> m_CharacterFacing;
    bool controlsReversed = false;
    bool registered_ = false;
};

}  // namespace qs
