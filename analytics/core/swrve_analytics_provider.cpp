#include "analytics/core/swrve_analytics_provider.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/world/engine.hpp"

namespace qs {
namespace {

struct ProviderState {
    std::unique_ptr<qs::AbTestContainer> container;
};

}  // namespace

qs::AbTestContainer* SwrveAnalyticsProvider::AbTestContainer() {
    ProviderState& s = eng::engine_local<ProviderState>();
    if (!s.container) {
        s.container = std::make_unique<qs::AbTestContainer>();
        // The analytics service's component does not exist in this build.
        s.container->Init(nullptr);
    }
    return s.container.get();
}

qs::AbTestContainer* SwrveAnalyticsProvider::AbTestContainerIfMade() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->local<ProviderState>().container.get() : nullptr;
}

std::int64_t SwrveAnalyticsProvider::RoundIt(double x) {
    // Saturates rather than overflow the cast for figures no counter reaches; NaN reports 0.
    constexpr double kLimit = 9223372036854775807.0;
    auto whole = [&](double v) -> std::int64_t {
        if (std::isnan(v)) return 0;
        if (v >= kLimit) return std::numeric_limits<std::int64_t>::max();
        if (v <= -kLimit) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::trunc(v));
    };
    if (!(x < kLimit)) return whole(x);
    if (x < 100.0) return whole(x + 0.5);
    double p = 1.0;
    while (p <= x) p *= 10.0;
    return whole((p / 200.0) * std::floor(x * 200.0 / p + 0.5));
}

}  // namespace qs
