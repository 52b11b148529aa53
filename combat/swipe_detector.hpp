#pragma once
// Turns the touch stream into swipes: a swipe begins on the first move that is long enough,
// early enough, in one of the designer's direction sectors, and ends on release, on a move that
// no longer qualifies, or on a change of direction. Lengths are fractions of the shorter screen
// side; durations are scaled time.
#include <vector>

#include "combat/input_listeners.hpp"
#include "combat/swipe_type.hpp"
#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A direction sector: angles in degrees, anticlockwise from the screen's rightward direction.
// A sector reaching outside 0-360, or with MinimumAngle >= MaximumAngle, never matches.
struct SwipeSetting {
    SwipeType swipeType = SwipeType::Right;
    float MinimumAngle = 0;
    float MaximumAngle = 0;

    static void describe(eng::TypeBuilder<SwipeSetting>& b);
};

class SwipeDetector : public SingletonBehaviour<SwipeDetector>, public TouchInputListener {
public:
    std::vector<SwipeSetting> Swipes;  // searched in order
    float SwipeMinLengthBeforeRelease = 0.1f;
    float SwipeMinLengthAfterRelease = 0.1f;
    float SwipeMaxDuration = 1.0f;

    bool TouchStarted = false;
    eng::Vec2 TouchStartPosition{};
    float TouchDuration = 0;
    bool SwipeStarted = false;
    SwipeType SwipeTypeStarted = SwipeType::Right;

    // Appends through the accessor (creating the detector if needed); no duplicate check.
    static void RegisterListener(SwipeListener* listener);
    // Only when a detector exists.
    static void UnRegisterListener(SwipeListener* listener);

    // The swipe from TouchStartPosition to end qualifies (release picks the threshold).
    bool IsValidSwipe(eng::Vec2 end, bool released) const;
    // The sector of the direction from TouchStartPosition to end; Right when none matches.
    SwipeType GetSwipeType(eng::Vec2 end) const;

    void OnTouchBegan(eng::Vec2 position) override;
    void OnTouchMoved(eng::Vec2 position) override;
    void OnTouchEnded(eng::Vec2 position) override;

    const ListenerList<SwipeListener>& Listeners() const { return m_Listeners; }

    // Registers with the facade; replaces the base creation hook (the accessor registers the
    // instance on its first lookup).
    void on_create() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<SwipeDetector>& b);

private:
    void SendBegin(SwipeType type);
    void SendEnd(SwipeType type);

    ListenerList<SwipeListener> m_Listeners;
};

// The angle in degrees [0, 360] of the direction from a to b, as the detector measures it.
float SwipeAngleDegrees(eng::Vec2 from, eng::Vec2 to);

}  // namespace qs
