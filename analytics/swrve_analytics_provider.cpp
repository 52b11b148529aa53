/*
 * Keeps one tuning container per engine in engine-local state, built and initialised on the first
 * AbTestContainer call and returned unchanged by later ones.
 */
#include "analytics/swrve_analytics_provider.hpp"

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
    // Null without a current engine, and also while the container is still unmade.
    return engine ? engine->local<ProviderState>().container.get() : nullptr;
}

}  // namespace qs
