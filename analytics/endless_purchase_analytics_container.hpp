#pragma once
// The vending-machine analytics of an endless run. Least form: the run's purchase count and the
// queue of events it holds until the run's results are shown.
#include <vector>

#include "analytics/analytics_submitter.hpp"

namespace qs {

class EndlessPurchaseAnalyticsContainer {
public:
    // The engine's container; made on first use.
    static EndlessPurchaseAnalyticsContainer& Instance();

    // Vending-machine purchases of the current run.
    int NumberOfPurchasesThisSession = 0;
    std::vector<AnalyticsEvent> queuedEvents;

    void Queue(AnalyticsEvent event) { queuedEvents.push_back(std::move(event)); }
    // Hands the queued events to the submitter, oldest first, and empties the queue.
    void Submit();
};

}  // namespace qs
