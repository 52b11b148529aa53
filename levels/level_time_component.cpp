/*
 * Starts and reads the floor's time through activeTimer, answering 0 when there is none; each
 * start checks anew whether the player's invincibility stops the clock.
 */
#include "levels/level_time_component.hpp"

#include <algorithm>

#include "profile/customisation_player.hpp"

namespace qs {
namespace {

bool TimerPlayerInvincible() {
    const CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    return player && player->IsPlayerInvincible();
}

}  // namespace

void LevelTimeComponent::StartTimer() {
    if (activeTimer) activeTimer->Reset();
    timeDisabled_ = TimerPlayerInvincible();
}

void LevelTimeComponent::StartTimer(int allowedSeconds) {
    if (activeTimer) {
        // The expiry goes in after the reset, since a bare reset leaves the counter with none.
        activeTimer->Reset();
        activeTimer->SetExpiryTime(static_cast<float>(allowedSeconds));
    }
    timeDisabled_ = TimerPlayerInvincible();
}

float LevelTimeComponent::ElapsedFloatTime() const {
    return activeTimer ? std::max(0.0f, activeTimer->GetElapsedTime()) : 0.0f;
}

int LevelTimeComponent::ElapsedTime() const { return static_cast<int>(ElapsedFloatTime()); }

int LevelTimeComponent::TimeRemaining() const {
    // 0.9 seconds left already reads as 0.
    return activeTimer ? std::max(0, static_cast<int>(activeTimer->GetTimeRemaining())) : 0;
}

}  // namespace qs
