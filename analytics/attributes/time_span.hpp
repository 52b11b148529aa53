#pragma once
// Durations as the analytics contract counts them: signed 64-bit counts of 100-ns ticks.
#include <chrono>
#include <cstdint>
#include <ratio>

#include "engine/time/wall_clock.hpp"

namespace qs {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Whole milliseconds (seconds × 1000, moved half a millisecond away from zero, truncated), the
// way the play-time totals were always turned into durations. The game's float timers can hold
// NaN or values far past any duration; NaN gives 0 and the rest is held to the tick range rather
// than converted with undefined behaviour.
TimeSpan TimeSpanFromSeconds(double seconds);

// Exact: no pass through floating point.
inline TimeSpan TimeSpanBetween(const eng::DateTime& later, const eng::DateTime& earlier) {
    return TimeSpan(later.ticks - earlier.ticks);
}

}  // namespace qs
