#pragma once
// The vending-machine analytics of an endless run: an open and a close record for each machine
// the player uses, each with a snapshot of the run, and the run's purchase counts. The records
// wait in a queue until the run's results are shown; the container lives on an object of the
// run's scene, so a run left without its results screen takes its queue with it.
#include <memory>
#include <vector>

#include "analytics/core/analytics_event.hpp"
#include "analytics/events/vending_machine_events.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;
class PlayerStrikeReceiver;

class EndlessPurchaseAnalyticsContainer : public eng::Behaviour {
public:
    // The engine's current container, made on a new "EndlessPurchaseAnalyticsContainer" object
    // of the open scene when there is none; null only without an engine.
    static EndlessPurchaseAnalyticsContainer* Instance();
    // The current container, never made.
    static EndlessPurchaseAnalyticsContainer* InstanceIfExists();

    // Vending-machine purchases since the container was made.
    int NumberOfPurchasesThisSession() const { return totalPurchases; }

    // The profile and the player's strike receiver when not yet known, and the vest's charges.
    void Init();
    // "vending.machine_open_new" with a fresh snapshot, queued.
    void AddOpenEvent();
    // "vending.machine_close" with the purchases since the last close and a fresh snapshot,
    // queued; the count starts again.
    void OnCloseEvent();
    // A perk bought at a machine.
    void OnPurchaseEvent();
    void AddEvent(std::unique_ptr<AnalyticsEvent> event);
    // Hands the queued events to the hub, oldest first, and empties the queue.
    void Submit();

    const std::vector<std::unique_ptr<AnalyticsEvent>>& Events() const { return events; }
    const VendingMachineSnapshot& Snapshot() const { return snapshot; }
    int PurchaseCounter() const { return purchaseCounter; }

    void on_destroy() override;
    static void describe(eng::TypeBuilder<EndlessPurchaseAnalyticsContainer>& b);

private:
    void RefreshSnapshot();
    // The player may not exist when the manager starts, so each read retries what is missing.
    void FetchMissing();
    int LiveVestCharges() const;

    std::vector<std::unique_ptr<AnalyticsEvent>> events;
    VendingMachineSnapshot snapshot;
    int lastVestHealth = 0;
    eng::Ref<CustomisationPlayer> customisationPlayer;
    eng::Ref<PlayerStrikeReceiver> strikeReciever;
    int purchaseCounter = 0;
    int totalPurchases = 0;
};

// On a vending machine's close control: a click reports the closing.
class OnVendingMachineCloseAnalyticsEvent : public eng::Behaviour {
public:
    void OnClick();
    static void describe(eng::TypeBuilder<OnVendingMachineCloseAnalyticsEvent>& b);
};

}  // namespace qs
