/*
 * Adds up the time steps passed to Update and raises Expired on the first one that brings the
 * elapsed time to the expiry. A latch keeps later updates silent until one finds the countdown
 * unexpired again. While paused, Update changes nothing.
 */
#include "core/time_counter.hpp"

#include "engine/types/types.hpp"

namespace qs {

void TimeWindow::describe(eng::TypeBuilder<TimeWindow>& b) {
    b.field("StartTime", &TimeWindow::StartTime).field("StopTime", &TimeWindow::StopTime);
}

void TimeCounter::RunTimer(float expiry, TimeUpDel callback) {
    expiryTime = expiry;
    isUsingExpiryTime = true;
    elapsedTime = 0;
    isPaused = false;
    Expired.add(std::move(callback));  // an empty one is ignored
}

void TimeCounter::RegisterTimeUpDel(TimeUpDel callback) {
    Expired.add(std::move(callback));  // an empty one is ignored
}

void TimeCounter::UnregisterTimeUpDel(const TimeUpDel& callback) { Expired.remove(callback); }

void TimeCounter::Start() {
    elapsedTime = 0;
    isPaused = false;
}

void TimeCounter::Reset() {
    expiryTime = 0;
    elapsedTime = 0;
    isUsingExpiryTime = false;
}

void TimeCounter::SetExpiryTime(float t) {
    elapsedTime = 0;
    expiryTime = t;
    isUsingExpiryTime = true;
}

void TimeCounter::AddExpiryTime(float t) {
    expiryTime += t;
    isUsingExpiryTime = true;
}

void TimeCounter::Update(float deltaTime) {
    if (isPaused) return;
    elapsedTime += deltaTime;
    if (isUsingExpiryTime && expiryTime <= elapsedTime) {
        if (!timeUpDelTriggered) {
            // Set first, so a callback that throws does not fire again on every update.
            timeUpDelTriggered = true;
            Expired.raise();
        }
    } else {
        // Re-arms the event: after firing at expiry 2 with 2.5 elapsed, AddExpiryTime(1) lets a
        // 0.1 step find 3 above 2.6 and land here, so reaching 3 fires again.
        timeUpDelTriggered = false;
    }
}

}  // namespace qs
