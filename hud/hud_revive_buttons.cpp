/*
 * Runs the buttons around the revive offer: answering it, cancelling an in-game purchase, and
 * connecting HUD pieces to the spawned menu bar. The bar is reached through the HUDPrefabSpawner
 * on "UI Root(Clone)" and has to exist before these on_start methods run, or the references taken
 * from it stay empty. A Yes goes from OnClick to AcceptRevive, which charges gold, marks the
 * HUDRevivePanel as answered, revives the player and then reports the purchase. HUDIGPTracker and
 * HUDIGPCancel share one flag and one cancel event.
 */
#include "hud/hud_revive_buttons.hpp"

#include <string>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "combat/player_controller.hpp"
#include "core/scene_helpers.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_bar_tweener_container.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_stamina_condition_action.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "store/iap_purchaser.hpp"

namespace qs {

namespace {
// The HUD's spawner on "UI Root(Clone)", or null.
HUDPrefabSpawner* FindReviveHudSpawner(eng::World& world) {
    // The lookup goes by name, so renaming the root object leaves the callers with null and their
    // on_start returns early.
    eng::Object* root = world.find("UI Root(Clone)");
    return root ? root->get<HUDPrefabSpawner>() : nullptr;
}

// Null when there is no spawner, when it has no bar, or when the bar lacks the container.
FrontendBarTweenerContainer* SpawnedBarContainer(HUDPrefabSpawner* spawner) {
    eng::Object* bar = spawner ? spawner->menuBar() : nullptr;
    return bar ? bar->get<FrontendBarTweenerContainer>() : nullptr;
}

// Reached through engine_local, so the flag and the event belong to the running engine and not to
// any single button.
struct InGamePurchaseState {
    bool isInIGP = false;
    eng::Event<> onCancel;
};
}  // namespace

// ---- HUDReviveDialogueButton ----------------------------------------------------------------

void HUDReviveDialogueButton::on_start() {
    eng::Object* root = world().find("UI Root(Clone)");
    HUDUpdates* manager = root ? root->get<HUDUpdates>() : nullptr;
    HUDPrefabSpawner* spawner = root ? root->get<HUDPrefabSpawner>() : nullptr;
    // Both components are required. Without them hooked_ stays false, and on_update and OnClick do
    // nothing.
    if (!manager || !spawner) return;
    hooked_ = true;
    myManager_ = eng::Ref<HUDUpdates>(manager);
    prefabSpawner_ = eng::Ref<HUDPrefabSpawner>(spawner);
    player_ = CustomisationPlayer::GetPersistentInstance();
    mData_ = CustomisationMapData::GetPersistentInstance();
    if (FrontendBarTweenerContainer* bar = SpawnedBarContainer(spawner)) {
        igpButton_ = bar->igpButton;
        igpPanel_ = bar->purchasePanel;
        goldPanel_ = bar->goldFailureTweener;
    }
    // Only the direct parent is searched for the panel, so the button must sit right under it;
    // without a panel OnClick ignores clicks.
    if (eng::Object* parent = object().parent()) parentPanel_ = eng::Ref<HUDRevivePanel>(parent->get<HUDRevivePanel>());
    // An authored state machine takes precedence over the one on the button's own object.
    if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    delay.Reset();
}

void HUDReviveDialogueButton::on_update() {
    if (!hooked_) return;
    // The bar's purchase button would start a purchase beside the offer's own.
    if (eng::Object* igp = igpButton_.get())
        if (igp->active_self()) igp->set_active(false);
    // OnClick has already given the answer by now, so an elapsed delay is only reset.
    if (delay.IsTriggered()) delay.Reset();
}

void HUDReviveDialogueButton::OnClick() {
    if (!hooked_) return;
    HUDRevivePanel* panel = parentPanel_.get();
    // A panel that already has its answer takes no further click, which keeps a second Yes from
    // reaching the charge.
    if (!panel || panel->IsAnswered()) return;
    delay.Set();
    if (buttonResponse == AcceptStatus::Yes)
        AcceptRevive();
    else
        RejectRevive();
}

void HUDReviveDialogueButton::RejectRevive() {
    if (HUDRevivePanel* panel = parentPanel_.get()) panel->RejectRevive();
}

// Relies on OnClick having found the panel, which is used below without another test. The steps
// run in a fixed order: price, player, charge, answer, revival, reports.
void HUDReviveDialogueButton::AcceptRevive() {
    HUDRevivePanel* panel = parentPanel_.get();
    if (!player_) return;
    LevelManager* levels = LevelManager::InstanceIfExists();
    // The price depends on how many revives this level has had, so the count is read before
    // ApplyRevive below.
    const int revivesApplied = levels ? levels->NumRevivesApplied : 0;
    std::string swrveId = "-1";
    // The id goes in along with the count and is later sent with the purchase report. Without map
    // data the price is 0 and the id stays "-1".
    const int price = mData_ ? mData_->GetRevivePrice(revivesApplied, swrveId) : 0;
    // The player is looked for before charging, so a missing one costs nothing.
    eng::Object* playerObject = world().find_with_tag("Player");
    PlayerController* controller = playerObject ? playerObject->get<PlayerController>() : nullptr;
    if (!controller) {
        RejectRevive();
        return;
    }
    if (!player_->AttemptPurchase(price, false, false)) {
        // Not enough gold is no answer: the offer waits, hidden, for the gold-failure panel.
        FrontendGoldFailurePanel::Display();
        // The panel is paused and hidden but not marked as answered, so a later click on the same
        // offer is still accepted.
        panel->PauseCountdown = true;
        panel->object().set_active(false);
        return;
    }
    // The gold is spent at this point, so the answer is recorded before the revival and the state
    // machine event set off anything else.
    panel->MarkAccepted();
    controller->Revive();
    if (levels) levels->ApplyRevive();
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(SuccessEvent);
    if (EndlessAnalyticsSubmitter* analytics = panel->EndlessAnalytics()) analytics->OnReviveResult(true);
    // Reports the price and id worked out before the revive was applied, so the figures are those
    // of this purchase and not of the next one.
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Supply_Revive, swrveId, 1, false, price, OriginType::IGM,
                                          false);
}

// UnpauseCountdown is overloaded; the cast picks the form without arguments for the method table.
void HUDReviveDialogueButton::describe(eng::TypeBuilder<HUDReviveDialogueButton>& b) {
    b.field("buttonResponse", &HUDReviveDialogueButton::buttonResponse)
        .field("delay", &HUDReviveDialogueButton::delay)
        .field("fsm", &HUDReviveDialogueButton::fsm)
        .method("OnClick", &HUDReviveDialogueButton::OnClick)
        .method("RejectRevive", &HUDReviveDialogueButton::RejectRevive)
        .method("Trigger", &HUDReviveDialogueButton::Trigger)
        .method("UnpauseCountdown",
                static_cast<void (HUDReviveDialogueButton::*)()>(&HUDReviveDialogueButton::UnpauseCountdown));
}

// ---- HUDIGPTracker ---------------------------------------------------------------------------

bool& HUDIGPTracker::isInIGP() { return eng::engine_local<InGamePurchaseState>().isInIGP; }

namespace {
// Adding and removing both build their handler here, so the two bind the same object and method
// and the removal finds its match. The cast selects the CancelIGP overload that fits the store's
// event.
IAPPurchaser::PurchaseRequestCompleteDel TrackerHandler(HUDIGPTracker* tracker) {
    using Answer = void (HUDIGPTracker::*)(std::string_view, bool, std::string_view);
    return IAPPurchaser::PurchaseRequestCompleteDel::bind(tracker, static_cast<Answer>(&HUDIGPTracker::CancelIGP));
}
}  // namespace

void HUDIGPTracker::on_start() {
    if (IAPPurchaser* store = IAPPurchaser::Instance()) {
        store->PurchaseRequestComplete.add(TrackerHandler(this));
        // Set only if a store was there, so on_destroy does not try to remove a handler that was
        // never added.
        subscribed_ = true;
    }
}

void HUDIGPTracker::on_destroy() {
    if (!subscribed_) return;
    // Destruction can come while no engine is current, so that is checked before the store is
    // asked for.
    if (eng::Engine::current_or_null())
        if (IAPPurchaser* store = IAPPurchaser::Instance()) store->PurchaseRequestComplete.remove(TrackerHandler(this));
}

void HUDIGPTracker::describe(eng::TypeBuilder<HUDIGPTracker>& b) { b.method("OnClick", &HUDIGPTracker::OnClick); }

// ---- HUDIGPCancel ----------------------------------------------------------------------------

eng::Event<>& HUDIGPCancel::OnCancelIGP() { return eng::engine_local<InGamePurchaseState>().onCancel; }

void HUDIGPCancel::on_start() { delay.Reset(); }

void HUDIGPCancel::OnClick() {
    delay.Set();
    // An instant delay fires within the click itself and does not wait for the next on_update.
    if (delay.IsInstant()) Trigger();
}

void HUDIGPCancel::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void HUDIGPCancel::on_disable() {
    // A disabled button can no longer count on on_update, so a click still waiting for its delay
    // is carried out now and the cancel is not lost.
    if (delay.IsSet()) Trigger();
}

void HUDIGPCancel::Trigger() {
    // Reset comes first, so a listener that disables this button does not bring on_disable back
    // into Trigger. The flag is cleared before the event so that listeners already read false.
    delay.Reset();
    HUDIGPTracker::isInIGP() = false;
    OnCancelIGP().raise();
}

void HUDIGPCancel::describe(eng::TypeBuilder<HUDIGPCancel>& b) {
    b.field("delay", &HUDIGPCancel::delay)
        .method("OnClick", &HUDIGPCancel::OnClick)
        .method("Trigger", &HUDIGPCancel::Trigger);
}

// ---- HUDStaminaFailAction --------------------------------------------------------------------

void HUDStaminaFailAction::on_start() {
    HUDPrefabSpawner* spawner = FindReviveHudSpawner(world());
    if (!spawner) return;
    prefabSpawner_ = eng::Ref<HUDPrefabSpawner>(spawner);
    FrontendStaminaConditionAction* condition = object().get<FrontendStaminaConditionAction>();
    // The action is written into a condition on the same object; without one there is nothing to
    // set up.
    if (!condition) return;
    // The action is built in code: it enables staminaFailPanel after a delay of 0.5.
    NeededAction open;
    open.action = NeededAction::What::Enable;
    open.target = staminaFailPanel;
    open.delay.time = 0.5f;
    open.delay.Reset();
    // Replaces the whole failure list with this single action, so failure actions authored on the
    // condition do not run.
    condition->onFailure.assign(1, open);
}

void HUDStaminaFailAction::describe(eng::TypeBuilder<HUDStaminaFailAction>& b) {
    b.field("staminaFailPanel", &HUDStaminaFailAction::staminaFailPanel);
}

// ---- HUDRevive -------------------------------------------------------------------------------

void HUDRevive::on_start() {
    HUDPrefabSpawner* spawner = FindReviveHudSpawner(world());
    if (!spawner) return;
    prefabSpawner_ = eng::Ref<HUDPrefabSpawner>(spawner);
    // If the bar is not there yet, purchasePanel keeps the value it had.
    if (FrontendBarTweenerContainer* bar = SpawnedBarContainer(spawner)) purchasePanel = bar->purchasePanel;
}

}  // namespace qs
