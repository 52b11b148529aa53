#pragma once
// The analytics provider's class-wide state, as far as remote tuning goes: the one tuning
// container of the engine, made on first use.
#include <cstdint>

#include "catalogue/ab_test_container.hpp"

namespace qs {

class SwrveAnalyticsProvider {
public:
    // Never null; one per Engine.
    static qs::AbTestContainer* AbTestContainer();
    // The container when one has been made, without making it (teardown paths).
    static qs::AbTestContainer* AbTestContainerIfMade();

    // Rounds a reported figure to two significant steps of its decade so values group well:
    // below 100 to the nearest whole, then half up to a multiple of a two-hundredth of the next
    // power of ten (nearest 5 below 1000, nearest 50 below 10000, ...).
    static std::int64_t RoundIt(double x);
};

}  // namespace qs
