#pragma once
// The vending-machine analytics of an endless run: an open and a close record for each machine
// the player uses, each with a snapshot of the run, and the run's purchase counts. The records
// wait in a queue until the run's results are shown.
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class CustomisationPlayer;
class PlayerStrikeReceiver;

class EndlessPurchaseAnalyticsContainer {
public:
    // The engine's container; made on first use.
    static EndlessPurchaseAnalyticsContainer& Instance();

    // Vending-machine purchases of the current run.
    int NumberOfPurchasesThisSession = 0;
    // Purchases since the last close record.
    int purchaseCounter = 0;
    // The vest's charges at the previous snapshot.
    int lastVestHealth = 0;
    eng::Ref<CustomisationPlayer> customisationPlayer;
    eng::Ref<PlayerStrikeReceiver> strikeReciever;
    std::vector<RecordedAnalyticsEvent> queuedEvents;

    void Queue(RecordedAnalyticsEvent event) { queuedEvents.push_back(std::move(event)); }
    // Hands the queued events to the submitter, oldest first, and empties the queue.
    void Submit();

    // A run's start: the profile and the player's strike receiver are taken when not yet known,
    // and the vest's charges noted. The container outlives the run's scene, so the run's counts
    // and a queue no results screen took start afresh here.
    void Init();
    // "vending.machine_open_new" with the snapshot.
    void AddOpenEvent();
    // "vending.machine_close" with the purchases since the last close and the snapshot; the
    // count starts again.
    void OnCloseEvent();
    // A perk bought at a machine.
    void OnPurchaseEvent();

private:
    // The attributes every record carries after its first, in order.
    void AppendSnapshot(RecordedAnalyticsEvent& event);
    int LiveVestCharges() const;
};

}  // namespace qs
