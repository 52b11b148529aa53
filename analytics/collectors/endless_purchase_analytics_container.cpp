/*
 * Collects vending-machine open and close events during an endless run and holds them until Submit
 * sends them. Each open or close first refreshes one shared snapshot from the profile, the player,
 * the vest and the vending-machine manager, then builds its event from it; purchases in between
 * only raise counters, one of which the close reads. The container is made on demand. Init has to
 * run before the first event if the vest difference is to start from the run's opening charges.
 */
#include "analytics/collectors/endless_purchase_analytics_container.hpp"

#include <utility>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// One slot per engine rather than one per process, so a new engine does not inherit the old
// engine's container.
struct ContainerSlot {
    eng::Ref<EndlessPurchaseAnalyticsContainer> instance;
};

ContainerSlot& Slot() { return eng::engine_local<ContainerSlot>(); }

}  // namespace

EndlessPurchaseAnalyticsContainer* EndlessPurchaseAnalyticsContainer::InstanceIfExists() {
    EndlessPurchaseAnalyticsContainer* container = Slot().instance.get();
    // A container being destroyed counts as absent, so Instance makes a fresh one instead of
    // queueing on an object about to go.
    return container && !container->destroying() ? container : nullptr;
}

EndlessPurchaseAnalyticsContainer* EndlessPurchaseAnalyticsContainer::Instance() {
    if (EndlessPurchaseAnalyticsContainer* container = InstanceIfExists()) return container;
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    auto* container =
        engine->world().create_object("EndlessPurchaseAnalyticsContainer")->add<EndlessPurchaseAnalyticsContainer>();
    Slot().instance = eng::Ref<EndlessPurchaseAnalyticsContainer>(container);
    return container;
}

void EndlessPurchaseAnalyticsContainer::on_destroy() {
    ContainerSlot& slot = Slot();
    // Instance may already have stored a replacement while this one was being destroyed, so the
    // slot is cleared only if it still points here.
    if (slot.instance.get() == this) slot.instance = {};
}

void EndlessPurchaseAnalyticsContainer::FetchMissing() {
    if (!customisationPlayer)
        customisationPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (!strikeReciever)
        if (const PlayerController* player = PlayerController::LocalPlayer())
            strikeReciever = eng::Ref<PlayerStrikeReceiver>(player->object().get<PlayerStrikeReceiver>());
}

void EndlessPurchaseAnalyticsContainer::Init() {
    FetchMissing();
    // Holds a charge count in spite of its name, and is 0 if the player has no strike receiver
    // yet.
    lastVestHealth = LiveVestCharges();
}

int EndlessPurchaseAnalyticsContainer::LiveVestCharges() const {
    int charges = 0, durability = 0;
    if (const PlayerStrikeReceiver* receiver = strikeReciever.get())
        receiver->GetLiveVestCondition(charges, durability);
    return charges;
}

void EndlessPurchaseAnalyticsContainer::RefreshSnapshot() {
    namespace AA = AnalyticsAttributes;
    FetchMissing();
    // Without a manager the time and wave are 0 rather than left over from the previous snapshot.
    const VendingMachineManager* manager = VendingMachineManager::InstanceIfExists();
    snapshot.sessionID = AA::SessionID::CurrentID();
    snapshot.endlessWaveTime = AA::EndlessWaveTime(
        manager ? TimeSpanBetween(world().engine().wall().utc_now(), manager->StartPlayTime()) : TimeSpan(0));
    snapshot.endlessWaveReached = AA::EndlessWaveReached(manager ? manager->WaveCount() : 0);

    const int charges = LiveVestCharges();
    snapshot.vestChargesRemaining = AA::VestChargesRemaining(charges);
    snapshot.currentShield = AA::CurrentShield(charges);
    snapshot.vestChargesUsed = AA::VestChargesUsed(charges - lastVestHealth);
    // Moves the baseline with each snapshot, after it has been used, so the next difference covers
    // only the time since this one.
    lastVestHealth = charges;

    const PlayerController* player = PlayerController::LocalPlayer();
    const CombatHealth* health = player ? player->m_CombatHealth.get() : nullptr;
    snapshot.currentHealth = AA::CurrentHealth(health ? catalogue::TruncateToInt(health->CurrentHealth()) : 0);
    CustomisationPlayer* profile = customisationPlayer.get();
    snapshot.smartBombsRemaining = AA::SmartBombsRemaining(profile ? profile->GetEquippedWeaponAmmo() : 0);
    snapshot.totalCurrentCurrency = AA::TotalCurrentCurrency(profile ? profile->GetCurrentCoins() : 0);
    snapshot.comulativeGameTime = AA::CumulativeGameTime::CurrentCumulativeTime();
    snapshot.comulativeEndlessModeTime = AA::CumulativeEndlessModeTime::CurrentCumulativeTime();
    snapshot.playerLevel = AA::PlayerLevel(profile ? profile->GetCurrentLevel() : 0);
}

void EndlessPurchaseAnalyticsContainer::AddOpenEvent() {
    RefreshSnapshot();
    events.push_back(std::make_unique<VendingMachineOpenAnalyticsEvent>(snapshot));
}

// Purchases are counted from close to close: two purchases give an amount of 2 and the next count
// starts from 0, while totalPurchases stays at 2. The reset must follow the building of the event.
void EndlessPurchaseAnalyticsContainer::OnCloseEvent() {
    RefreshSnapshot();
    events.push_back(std::make_unique<VendingMachineCloseAnalyticsEvent>(
        snapshot, AnalyticsAttributes::VendingMachinePurchaseAmount(purchaseCounter)));
    purchaseCounter = 0;
}

void EndlessPurchaseAnalyticsContainer::OnPurchaseEvent() {
    ++purchaseCounter;
    ++totalPurchases;
}

void EndlessPurchaseAnalyticsContainer::AddEvent(std::unique_ptr<AnalyticsEvent> event) {
    if (event) events.push_back(std::move(event));
}

void EndlessPurchaseAnalyticsContainer::Submit() {
    // Taken first: a provider reaching back into the container finds an empty queue.
    std::vector<std::unique_ptr<AnalyticsEvent>> queued;
    queued.swap(events);
    // Events queued while this loop runs wait for the next Submit; the sent ones are destroyed
    // when the local vector goes out of scope.
    for (const std::unique_ptr<AnalyticsEvent>& event : queued) AnalyticsSubmitter::Submit(*event);
}

void EndlessPurchaseAnalyticsContainer::describe(eng::TypeBuilder<EndlessPurchaseAnalyticsContainer>& b) {
    b.method("Submit", &EndlessPurchaseAnalyticsContainer::Submit);
}

void OnVendingMachineCloseAnalyticsEvent::OnClick() {
    // Instance can make the container here, so a close is recorded even if no open was.
    if (EndlessPurchaseAnalyticsContainer* container = EndlessPurchaseAnalyticsContainer::Instance())
        container->OnCloseEvent();
}

void OnVendingMachineCloseAnalyticsEvent::describe(eng::TypeBuilder<OnVendingMachineCloseAnalyticsEvent>& b) {
    b.method("OnClick", &OnVendingMachineCloseAnalyticsEvent::OnClick);
}

}  // namespace qs
