/*
 * Stores the clock's time scale, logging an error and using 0 for a negative or NaN value.
 */
#include "engine/time/clock.hpp"

#include "engine/core/log.hpp"

namespace eng {

void Clock::set_time_scale(double scale) {
    if (!(scale >= 0)) {  // also catches NaN
        Log::error(fmt::format("time scale {} refused: the time scale cannot be negative", scale));
        scale = 0;
    }
    scale_ = scale;
}

}  // namespace eng
