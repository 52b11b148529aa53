#pragma once
// A pausable countdown driven by its owner, which calls Update with the time step of its choice.
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class TimeCounter {
public:
    using TimeUpDel = eng::Delegate<void()>;

    eng::Event<> Expired;  // once per expiry

    // Starts a countdown of `expiry` seconds; a given callback joins Expired (again, if it is
    // already there).
    void RunTimer(float expiry, TimeUpDel callback = {});
    void RegisterTimeUpDel(TimeUpDel callback);
    void UnregisterTimeUpDel(const TimeUpDel& callback);

    void Start();  // from zero, unpaused
    void Stop() { isPaused = true; }
    void Pause() { isPaused = true; }
    void Unpause() { isPaused = false; }
    // Clears the countdown; the paused state is kept.
    void Reset();
    void SetExpiryTime(float t);
    // Extends a running countdown.
    void AddExpiryTime(float t);

    void Update(float deltaTime);

    // Negative once expired; 0 while no expiry is in use.
    float GetTimeRemaining() const { return isUsingExpiryTime ? expiryTime - elapsedTime : 0.0f; }
    float GetElapsedTime() const { return elapsedTime; }
    bool IsPaused() const { return isPaused; }

private:
    float expiryTime = 0;
    float elapsedTime = 0;
    bool isPaused = true;
    bool isUsingExpiryTime = false;
    bool timeUpDelTriggered = false;
};

// A designer-set pair of times (the reaction-delay window of attacks).
struct TimeWindow {
    float StartTime = 0;
    float StopTime = 0;

    static void describe(eng::TypeBuilder<TimeWindow>& b);
};

}  // namespace qs
