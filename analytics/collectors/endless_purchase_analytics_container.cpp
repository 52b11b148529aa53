#include "analytics/collectors/endless_purchase_analytics_container.hpp"

#include <string>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/world/engine.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

EndlessPurchaseAnalyticsContainer& EndlessPurchaseAnalyticsContainer::Instance() {
    return eng::engine_local<EndlessPurchaseAnalyticsContainer>();
}

void EndlessPurchaseAnalyticsContainer::Submit() {
    std::vector<RecordedAnalyticsEvent> events;
    events.swap(queuedEvents);
    for (RecordedAnalyticsEvent& event : events) AnalyticsSubmitter::Submit(std::move(event));
}

void EndlessPurchaseAnalyticsContainer::Init() {
    NumberOfPurchasesThisSession = 0;
    purchaseCounter = 0;
    queuedEvents.clear();
    if (!customisationPlayer)
        customisationPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    if (!strikeReciever)
        if (const PlayerController* player = PlayerController::LocalPlayer())
            strikeReciever = eng::Ref<PlayerStrikeReceiver>(player->object().get<PlayerStrikeReceiver>());
    lastVestHealth = LiveVestCharges();
}

int EndlessPurchaseAnalyticsContainer::LiveVestCharges() const {
    int charges = 0, durability = 0;
    if (const PlayerStrikeReceiver* receiver = strikeReciever.get())
        receiver->GetLiveVestCondition(charges, durability);
    return charges;
}

void EndlessPurchaseAnalyticsContainer::AppendSnapshot(RecordedAnalyticsEvent& event) {
    const VendingMachineManager* manager = VendingMachineManager::InstanceIfExists();
    eng::Engine* engine = eng::Engine::current_or_null();
    const double waveTime = manager && engine ? engine->wall().utc_now().seconds_since(manager->StartPlayTime()) : 0.0;
    const PlayerController* player = PlayerController::LocalPlayer();
    const CombatHealth* health = player ? player->m_CombatHealth.get() : nullptr;
    const int charges = LiveVestCharges();
    const int used = charges - lastVestHealth;
    lastVestHealth = charges;
    CustomisationPlayer* profile = customisationPlayer.get();
    auto add = [&](const char* name, auto value) { event.attributes.emplace_back(name, std::to_string(value)); };
    add("endless_wave_time", int64_t(waveTime));
    add("endless_wave_reached", manager ? manager->WaveCount() : 0);
    add("endless_current_health", health ? int(health->CurrentHealth()) : 0);
    add("endless_current_shield", charges);
    add("smart_bombs_remaining", profile ? profile->GetEquippedWeaponAmmo() : 0);
    add("vest_charges_remaining", charges);
    add("vest_charges_used", used);
    add("total_current_currency", profile ? profile->GetCurrentCoins() : 0);
    add("cumulative_game_time", int64_t(AnalyticsSubmitter::TotalPlayTimeSec()));
    add("cumulative_endlessmode_time", int64_t(AnalyticsSubmitter::TotalEndlessModeTimeSec()));
    add("player_level", profile ? profile->GetCurrentLevel() : 0);
}

void EndlessPurchaseAnalyticsContainer::AddOpenEvent() {
    RecordedAnalyticsEvent event{"vending.machine_open_new",
                                 {{"session_id", std::to_string(AnalyticsSubmitter::SessionID())}}};
    AppendSnapshot(event);
    Queue(std::move(event));
}

void EndlessPurchaseAnalyticsContainer::OnCloseEvent() {
    RecordedAnalyticsEvent event{"vending.machine_close",
                                 {{"session_id", std::to_string(AnalyticsSubmitter::SessionID())},
                                  {"vending_machine_purchase_amount", std::to_string(purchaseCounter)}}};
    AppendSnapshot(event);
    Queue(std::move(event));
    purchaseCounter = 0;
}

void EndlessPurchaseAnalyticsContainer::OnPurchaseEvent() {
    ++purchaseCounter;
    ++NumberOfPurchasesThisSession;
}

}  // namespace qs
