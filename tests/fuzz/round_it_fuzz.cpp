// Tuned prices and values come from remote tuning and reach RoundIt as any double. It must end
// for every one (+inf once never left its power-of-ten loop) without undefined conversions, and
// keep its answer: NaN gives 0, the range's limits hold what lies past them, values below 100 go
// to the nearest whole, and the others to a multiple of a two-hundredth of the next power of ten
// within half a step. The input is the double's eight bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "analytics/core/swrve_analytics_provider.hpp"

namespace {

[[noreturn]] void fail(const char* what, double x, std::int64_t got) {
    std::fprintf(stderr, "%s: RoundIt(%.17g) = %lld\n", what, x, static_cast<long long>(got));
    std::abort();
}

constexpr double kTwo63 = 9223372036854775808.0;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char bytes[sizeof(double)] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    double x = 0;
    std::memcpy(&x, bytes, sizeof x);

    const std::int64_t got = qs::SwrveAnalyticsProvider::RoundIt(x);
    if (std::isnan(x)) {
        if (got != 0) fail("NaN", x, got);
        return 0;
    }
    if (x >= kTwo63) {
        if (got != kMax) fail("above the range", x, got);
        return 0;
    }
    if (x < 100) {
        const double near = std::trunc(x + 0.5);
        const std::int64_t want = near <= -kTwo63 ? kMin : static_cast<std::int64_t>(near);
        if (got != want) fail("below 100", x, got);
        return 0;
    }
    double p = 1;
    while (p <= x) p *= 10;
    const double step = p / 200;
    if (got == kMax) {
        // Only a rounding up past the range's end clamps.
        if (x + step / 2 < 9.2e18) fail("clamped inside the range", x, got);
        return 0;
    }
    if (got % static_cast<std::int64_t>(step) != 0) fail("not a multiple of the step", x, got);
    const double off = std::fabs(static_cast<double>(got) - x);
    if (off > step / 2 * (1 + 1e-12)) fail("more than half a step away", x, got);
    return 0;
}
