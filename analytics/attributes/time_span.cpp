#include "analytics/attributes/time_span.hpp"

#include <cmath>
#include <limits>

namespace qs {

TimeSpan TimeSpanFromSeconds(double seconds) {
    if (std::isnan(seconds)) return TimeSpan::zero();
    const double millis = std::trunc(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
    constexpr int64_t kTicksPerMilli = 10'000;
    // Both bounds are exact doubles, and a whole number of milliseconds past them has no tick count.
    constexpr double kLastMilli = double(std::numeric_limits<int64_t>::max() / kTicksPerMilli);
    if (millis > kLastMilli) return TimeSpan::max();
    if (millis < -kLastMilli) return TimeSpan::min();
    return TimeSpan(int64_t(millis) * kTicksPerMilli);
}

}  // namespace qs
