/*
 * Checks the provider's static figure rounding against fixed rows, with steps that grow coarser as
 * the figures do, and its clamping at the 64-bit limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "analytics/core/swrve_analytics_provider.hpp"

namespace qs {
namespace {

TEST(RoundIt, RoundsToTwoHundredthsOfTheNextDecade) {
    struct Row {
        double in;
        std::int64_t out;
    };
    // The step follows the decade: 253 goes to a multiple of 5, 255, while 1234 goes to a multiple
    // of 50, 1250, and 12345 to a multiple of 500, 12500.
    const Row rows[] = {{0.4, 0},        {99.4, 99},     {99.5, 100},  {100, 100},   {149, 150},
                        {253, 255},      {999, 1000},    {1234, 1250}, {1275, 1300}, {12345, 12500},
                        {99999, 100000}, {1e6, 1000000}, {-3.2, -2},   {0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(SwrveAnalyticsProvider::RoundIt(r.in), r.out);
    }
}

TEST(RoundIt, SaturatesFiguresBeyondTheCounterRange) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(SwrveAnalyticsProvider::RoundIt(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(SwrveAnalyticsProvider::RoundIt(1e300), kMax);
    EXPECT_EQ(SwrveAnalyticsProvider::RoundIt(-1e300), std::numeric_limits<std::int64_t>::min());
    // NaN belongs to neither limit and comes out as zero.
    EXPECT_EQ(SwrveAnalyticsProvider::RoundIt(std::nan("")), 0);
}

}  // namespace
}  // namespace qs
