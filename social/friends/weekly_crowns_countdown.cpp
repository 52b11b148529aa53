/*
 * Shows the time left until the weekly reset in four labels. Enabling starts a one-second
 * repeating timer, each tick takes a single reading and fills the labels from it, and disabling
 * cancels the timer.
 */
#include "social/friends/weekly_crowns_countdown.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/time/wall_clock.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

WeeklyResetCountdown WeeklyResetCountdown::Now() {
    // Back to ticks, which the span was measured in, so that a whole second stays whole.
    const int64_t ticks = std::llround(FriendTrackerProxy::GetTimeUntilNextReset() * eng::DateTime::kTicksPerSecond);
    // Integer division drops the part of a second. 93784 seconds give 1 day, 26 % 24 = 2 hours,
    // 1563 % 60 = 3 minutes and 4 seconds.
    const int64_t whole = ticks / eng::DateTime::kTicksPerSecond;
    WeeklyResetCountdown parts;
    parts.days = int(whole / 86400);
    parts.hours = int(whole / 3600 % 24);
    parts.minutes = int(whole / 60 % 60);
    parts.seconds = int(whole % 60);
    return parts;
}

void WeeklyCrownsCountdown::on_enable() {
    // Cancelling first keeps a repeated enable from leaving two timers. The timer name is the text
    // under which describe registers UpdateLabels, so the two must stay equal.
    cancel_invoke(UpdateTimerName);
    invoke_repeating(UpdateTimerName, 0, 1);
}

void WeeklyCrownsCountdown::on_disable() { cancel_invoke(); }

void WeeklyCrownsCountdown::UpdateLabels() {
    const WeeklyResetCountdown left = WeeklyResetCountdown::Now();
    const auto put = [](const eng::Ref<eng::ui::Label>& label, int value) {
        // A label that is not set is skipped.
        if (eng::ui::Label* l = label.get()) {
            l->set_text(std::to_string(value));
            l->mark_as_changed();
        }
    };
    put(daysLabel, left.days);
    put(hoursLabel, left.hours);
    put(minutesLabel, left.minutes);
    put(secondsLabel, left.seconds);
}

void WeeklyCrownsCountdown::describe(eng::TypeBuilder<WeeklyCrownsCountdown>& b) {
    using T = WeeklyCrownsCountdown;
    b.field("daysLabel", &T::daysLabel)
        .field("hoursLabel", &T::hoursLabel)
        .field("minutesLabel", &T::minutesLabel)
        .field("secondsLabel", &T::secondsLabel)
        .method("UpdateLabels", &T::UpdateLabels);
}

}  // namespace qs
