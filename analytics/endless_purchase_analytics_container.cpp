/*
 * Holds one queue of purchase events per engine until Submit drains it.
 */
#include "analytics/endless_purchase_analytics_container.hpp"

#include "engine/world/engine.hpp"

namespace qs {

EndlessPurchaseAnalyticsContainer& EndlessPurchaseAnalyticsContainer::Instance() {
    return eng::engine_local<EndlessPurchaseAnalyticsContainer>();
}

void EndlessPurchaseAnalyticsContainer::Submit() {
    std::vector<AnalyticsEvent> events;
    // Swapping first keeps the loop valid if a submission queues another event.
    events.swap(queuedEvents);
    for (AnalyticsEvent& event : events) AnalyticsSubmitter::Submit(std::move(event));
}

}  // namespace qs
