/*
 * Follows one touch from start to release and tells listeners when a swipe begins and ends.
 * on_create registers the detector with the input facade for touches, while on_update adds up the
 * time. TouchStarted means the touch may still produce a swipe, and SwipeStarted that one has been
 * announced. IsValidSwipe judges length and time, GetSwipeType the direction, both from the
 * touch's starting point.
 */
#include "combat/swipe_detector.hpp"

#include <algorithm>
#include <cmath>

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {
// The shorter screen side in pixels; 0 for a degenerate screen, which makes every swipe invalid.
float shorter_side() {
    const eng::Input& in = eng::Engine::current().input();
    return float(std::min(in.screen_width(), in.screen_height()));
}
}  // namespace

void SwipeSetting::describe(eng::TypeBuilder<SwipeSetting>& b) {
    b.field("SwipeType", &SwipeSetting::swipeType)
        .field("MinimumAngle", &SwipeSetting::MinimumAngle)
        .field("MaximumAngle", &SwipeSetting::MaximumAngle);
}

float SwipeAngleDegrees(eng::Vec2 from, eng::Vec2 to) {
    float a = std::atan2(to.y - from.y, to.x - from.x);
    // atan2 yields negative angles for the lower half, so a full turn is added: -90 degrees
    // becomes 270.
    if (a < 0) a += 6.2831855f;
    return a / 3.1415927f * 180.0f;
}

void SwipeDetector::RegisterListener(SwipeListener* listener) {
    if (!listener) return;
    if (SwipeDetector* d = Instance()) d->m_Listeners.add(listener);
}

void SwipeDetector::UnRegisterListener(SwipeListener* listener) {
    if (SwipeDetector* d = ExistingInstance<SwipeDetector>()) d->m_Listeners.remove(listener);
}

bool SwipeDetector::IsValidSwipe(eng::Vec2 end, bool released) const {
    const float side = shorter_side();
    if (!(side > 0)) return false;
    // On a 1080 by 1920 screen a drag of 162 pixels gives 0.15, which passes the default minimum
    // of 0.1; exactly the minimum does not.
    const float length = eng::distance(TouchStartPosition, end) / side;
    const float min_length = released ? SwipeMinLengthAfterRelease : SwipeMinLengthBeforeRelease;
    return length > min_length && TouchDuration < SwipeMaxDuration;
}

SwipeType SwipeDetector::GetSwipeType(eng::Vec2 end) const {
    const float angle = SwipeAngleDegrees(TouchStartPosition, end);
    for (const SwipeSetting& s : Swipes) {
        if (!(s.MinimumAngle >= 0 && s.MaximumAngle <= 360 && s.MinimumAngle < s.MaximumAngle)) continue;
        // Both bounds are exclusive and the first match wins. With sectors 0-45 and 45-135, an
        // angle of exactly 45 matches neither and falls through to Right. A sector cannot span 0,
        // so one centred there takes two entries, such as 315-360 and 0-45.
        if (s.MinimumAngle < angle && angle < s.MaximumAngle) return s.swipeType;
    }
    return SwipeType::Right;
}

void SwipeDetector::OnTouchBegan(eng::Vec2 position) {
    TouchStartPosition = position;
    TouchDuration = 0;
    TouchStarted = true;
    SwipeStarted = false;
}

void SwipeDetector::OnTouchMoved(eng::Vec2 position) {
    if (SwipeStarted) {
        // Length is measured from the start of the touch, not along its path, so dragging back
        // towards that point also ends the swipe.
        if (IsValidSwipe(position, false) && GetSwipeType(position) == SwipeTypeStarted) return;
        // Too short, too late or turned: the swipe is over, and no other begins for this touch.
        SwipeStarted = false;
        TouchStarted = false;
        SendEnd(SwipeTypeStarted);
        return;
    }
    // A move that does not qualify yet changes nothing, so a later one can still begin the swipe
    // while time remains.
    if (TouchStarted && IsValidSwipe(position, false)) {
        SwipeStarted = true;
        SwipeTypeStarted = GetSwipeType(position);
        SendBegin(SwipeTypeStarted);
    }
}

void SwipeDetector::OnTouchEnded(eng::Vec2 position) {
    // A swipe already ended by a move has cleared this flag, so the release does not report a
    // second end.
    if (!TouchStarted) return;
    TouchStarted = false;
    // A swipe in progress ends with the type it began with, without another check of length or
    // time; only an unannounced one has to pass the release threshold.
    if (!SwipeStarted) {
        if (!IsValidSwipe(position, true)) return;
        // A flick: begin and end in the same call.
        SwipeTypeStarted = GetSwipeType(position);
        SendBegin(SwipeTypeStarted);
    }
    SwipeStarted = false;
    SendEnd(SwipeTypeStarted);
}

void SwipeDetector::SendBegin(SwipeType type) {
    m_Listeners.for_each([&](SwipeListener& l) { l.OnSwipeBegin(type); });
}

void SwipeDetector::SendEnd(SwipeType type) {
    m_Listeners.for_each([&](SwipeListener& l) { l.OnSwipeEnd(type); });
}

void SwipeDetector::on_create() { InputFacade::RegisterListener(this); }

// Runs between touches as well, which is harmless because OnTouchBegan sets the time back to zero.
void SwipeDetector::on_update() { TouchDuration += eng::Engine::current().clock().delta(); }

void SwipeDetector::on_destroy() { InputFacade::UnRegisterListener(this); }

void SwipeDetector::describe(eng::TypeBuilder<SwipeDetector>& b) {
    b.field("Swipes", &SwipeDetector::Swipes)
        .field("SwipeMinLengthBeforeRelease", &SwipeDetector::SwipeMinLengthBeforeRelease)
        .field("SwipeMinLengthAfterRelease", &SwipeDetector::SwipeMinLengthAfterRelease)
        .field("SwipeMaxDuration", &SwipeDetector::SwipeMaxDuration);
}

}  // namespace qs
