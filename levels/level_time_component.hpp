#pragma once
// The floor timer: a counter that follows scaled game time, paused while the level stands
// still, whose expiry ends the floor.
#include <memory>

#include "core/time_counter.hpp"

namespace qs {

class LevelTimeComponent {
public:
    LevelTimeComponent() : floorTimer(std::make_shared<TimeCounter>()) {}

    void Init() { activeTimer = floorTimer; }
    // Advances the active counter unless time is disabled. An expiry handler may end the
    // floor and reset the timer, so the counter is held until its update returns.
    void Update(float deltaTime) {
        if (!activeTimer || timeDisabled_) return;
        const std::shared_ptr<TimeCounter> counter = activeTimer;
        counter->Update(deltaTime);
    }
    // One new, paused counter stands for both.
    void ResetTimer() {
        floorTimer = std::make_shared<TimeCounter>();
        activeTimer = floorTimer;
    }
    // From zero with no expiry (the endless floor runs untimed), or expiring after the allowed
    // seconds. Neither unpauses the counter: the floor's time runs from the moment play resumes.
    // Time stands still for an invincible player.
    void StartTimer();
    void StartTimer(int allowedSeconds);
    // Seconds elapsed and remaining, never below 0; the whole ones truncated. Untimed: 0 remain.
    int ElapsedTime() const;
    float ElapsedFloatTime() const;
    int TimeRemaining() const;
    // More time before the expiry.
    void TimeUp(float extraSeconds) {
        if (activeTimer) activeTimer->AddExpiryTime(extraSeconds);
    }
    TimeCounter* ActiveTimer() const { return activeTimer.get(); }
    bool TimeDisabled() const { return timeDisabled_; }
    void SetTimeDisabled(bool disabled) { timeDisabled_ = disabled; }
    // The active counter's paused state; false without one.
    bool PauseTimeinLevel() const { return activeTimer && activeTimer->IsPaused(); }
    void SetPauseTimeinLevel(bool paused) {
        if (!activeTimer) return;
        if (paused)
            activeTimer->Pause();
        else
            activeTimer->Unpause();
    }
    void RegisterTimeUpDel(TimeCounter::TimeUpDel callback) {
        if (activeTimer) activeTimer->RegisterTimeUpDel(std::move(callback));
    }
    void UnregisterTimeUpDel(const TimeCounter::TimeUpDel& callback) {
        if (activeTimer) activeTimer->UnregisterTimeUpDel(callback);
    }

private:
    std::shared_ptr<TimeCounter> floorTimer;
    std::shared_ptr<TimeCounter> activeTimer;
    bool timeDisabled_ = false;
};

}  // namespace qs
