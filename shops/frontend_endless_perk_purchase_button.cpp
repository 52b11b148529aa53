/*
 * Fits the common perk purchase button to one endless perk: price, group and item are read from
 * the registered parent perk on demand, so they follow its active level. Trigger checks the level
 * and its locks, runs the inherited DoPurchase, moves the perk on and tells the state machine.
 * Without a parent perk the queries give 0 or null and Trigger buys nothing.
 */
#include "shops/frontend_endless_perk_purchase_button.hpp"

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "shops/frontend_endless_perk.hpp"

namespace qs {

int FrontendEndlessPerkPurchaseButton::GetPrice() {
    FetchPerkServices();
    const FrontendEndlessPerk* perk = parentPerk.get();
    return perk ? perk->GetPrice(perk->activePerkLevel) : 0;
}

const FrontendEndlessPerkPurchaseButton::ConsumableGroup* FrontendEndlessPerkPurchaseButton::GetGroup() {
    const FrontendEndlessPerk* perk = parentPerk.get();
    return perk ? perk->perkGroup.get() : nullptr;
}

const FrontendEndlessPerkPurchaseButton::ConsumableType* FrontendEndlessPerkPurchaseButton::GetItem() {
    const FrontendEndlessPerk* perk = parentPerk.get();
    return perk ? perk->GetConsumableType() : nullptr;
}

void FrontendEndlessPerkPurchaseButton::Trigger() {
    delay.Reset();
    FrontendEndlessPerk* perk = parentPerk.get();
    // LevelAt would offer the last level again once all are bought; this test keeps it from being
    // paid for twice.
    if (!perk || perk->ActiveLevelOutsideLevels()) return;
    if (perk->IsLocked(perk->activePerkLevel) || perk->IsStarLocked(perk->activePerkLevel)) return;
    if (!DoPurchase()) return;
    if (EndlessPurchaseAnalyticsContainer* vending = EndlessPurchaseAnalyticsContainer::Instance())
        vending->OnPurchaseEvent();
    // Moves on only after the purchase has succeeded, and before the event, so a state that reads
    // the perk in response sees the next level.
    perk->DoPurchase();
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("OnPurchaseSucceeded");
}

void FrontendEndlessPerkPurchaseButton::describe(eng::TypeBuilder<FrontendEndlessPerkPurchaseButton>& b) {
    b.base<FrontendPerkPurchaseButton>()
        .field("parentPerk", &FrontendEndlessPerkPurchaseButton::parentPerk)
        .method("OnClick", &FrontendEndlessPerkPurchaseButton::OnClick)
        .method("Trigger", &FrontendEndlessPerkPurchaseButton::Trigger);
}

}  // namespace qs
