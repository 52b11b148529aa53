/*
 * Holds the buttons and small widgets of the weapons shop, which pass the player's input on to the
 * weapons mediator and show its answer. The delayed buttons share one registration helper and act
 * in Trigger, which resets the delay before doing anything else. The purchase and ammo buttons
 * send a request and turn the result into a sound and, for a shortage, a failure panel. The other
 * classes move the selection, run the purchase tutorial, draw an ammo bar and tell the mediator
 * when the weapons menu opens and closes. Where no mediator is found, they do nothing.
 */
#include "shops/frontend_weapons_buttons.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"

namespace qs {

namespace {

using WeaponsButtonResult = FrontendWeaponsMediator::PurchaseResult;

// The success clip, or the failure clip and, only when the money was short, the coin panel for a
// coin purchase and the gold panel for gold or stars. True for a success.
bool ShowWeaponsButtonResult(WeaponsButtonResult result, bool paidWithCoins, eng::AudioClip* success,
                             eng::AudioClip* failure, float volume, float pitch) {
    // Either clip may be null, which skips the sound and leaves the result as it is.
    if (result == WeaponsButtonResult::Success) {
        if (success) eng::ui::play_sound(success, volume, pitch);
        return true;
    }
    if (failure) eng::ui::play_sound(failure, volume, pitch);
    // One result value covers a shortage of any currency, so the payment method has to choose the
    // panel. Every other failure gives the sound alone.
    if (result == WeaponsButtonResult::Fail_NotEnoughCash) {
        if (paidWithCoins)
            FrontendCoinFailurePanel::Display();
        else
            FrontendGoldFailurePanel::Display();
    }
    return false;
}

}  // namespace

// B must derive from FrontendWeaponsDelayedButton. The casts turn pointers to inherited members,
// which carry the base class in their type, into the pointers to members of B that its builder is
// given. As the template is defined here, the describe functions that use it belong in this file
// too.
template <class B>
void FrontendWeaponsDelayedButton::DescribeDelayedButton(eng::TypeBuilder<B>& b) {
    b.field("delay", static_cast<FrontendDelayTrigger B::*>(&FrontendWeaponsDelayedButton::delay))
        .method("OnClick", static_cast<void (B::*)()>(&B::OnClick))
        .method("Trigger", static_cast<void (B::*)()>(&B::Trigger));
}

void FrontendWeaponsPurchaseButton::QueueWeaponPurchaseTutorialFinish(eng::Object* onWeaponPurchase) {
    // Passing null clears a queued object, so a later purchase notifies nobody.
    onPurchaseCompleteTutorial = onWeaponPurchase ? onWeaponPurchase->ref() : eng::Ref<eng::Object>();
}

void FrontendWeaponsPurchaseButton::Trigger() {
    // Reset before the mediator check, so the early return does not leave the delay pending.
    delay.Reset();
    FrontendWeaponsMediator* mediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    // The three payment methods travel as two flags: coins sets the first, stars the second, and
    // anything else sets neither. The final false marks a weapon request; the ammo button passes
    // true there.
    const bool coins = paymentMethod == PaymentMethod::Coins;
    const WeaponsButtonResult result =
        mediator->RequestPurchase(coins, itemIndex, equipSoundDelay, paymentMethod == PaymentMethod::Stars, false);
    // A failed purchase stops here, so the tutorial cannot advance until one succeeds. The object
    // stays queued after its message and is notified again by the next success.
    if (!ShowWeaponsButtonResult(result, coins, purchaseSuccessAudio.get(), purchaseFailureAudio.get(), volume, pitch))
        return;
    if (eng::Object* tutorial = onPurchaseCompleteTutorial.get()) world().send_message(tutorial, "OnClick");
}

void FrontendWeaponsPurchaseButton::describe(eng::TypeBuilder<FrontendWeaponsPurchaseButton>& b) {
    using B = FrontendWeaponsPurchaseButton;
    DescribeDelayedButton(b);
    b.field("purchaseSuccessAudio", &B::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &B::purchaseFailureAudio)
        .field("equipSoundDelay", &B::equipSoundDelay)
        .field("volume", &B::volume)
        .field("pitch", &B::pitch)
        .field("paymentMethod", &B::paymentMethod)
        .field("itemIndex", &B::itemIndex)
        .field("onPurchaseCompleteTutorial", &B::onPurchaseCompleteTutorial);
}

// Payment comes from two separate fields here instead of one method value. The result only selects
// the sound and panel; no tutorial step follows an ammo purchase.
void FrontendAmmoPurchaseButton::Trigger() {
    delay.Reset();
    // A mediator assigned through the registered field is kept; the lookup fills in only an empty
    // reference, and runs again on a later press if it found nothing.
    if (!mediator.get())
        mediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    FrontendWeaponsMediator* m = mediator.get();
    if (!m) return;
    const WeaponsButtonResult result = m->RequestPurchase(isCoins, itemIndex, equipSoundDelay, isStars, true);
    ShowWeaponsButtonResult(result, isCoins, purchaseSuccessAudio.get(), purchaseFailureAudio.get(), volume, pitch);
}

void FrontendAmmoPurchaseButton::describe(eng::TypeBuilder<FrontendAmmoPurchaseButton>& b) {
    using B = FrontendAmmoPurchaseButton;
    DescribeDelayedButton(b);
    b.field("mediator", &B::mediator)
        .field("purchaseSuccessAudio", &B::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &B::purchaseFailureAudio)
        .field("equipSoundDelay", &B::equipSoundDelay)
        .field("volume", &B::volume)
        .field("pitch", &B::pitch)
        .field("isCoins", &B::isCoins)
        .field("isStars", &B::isStars)
        .field("itemIndex", &B::itemIndex);
}

void FrontendWeaponsEquipButton::on_start() {
    myMediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    delay.Reset();
}

void FrontendWeaponsEquipButton::Trigger() {
    delay.Reset();
    // Covers a mediator that did not exist yet at on_start, or a reference that has since become
    // empty; without the second lookup such a button would stay dead.
    if (!myMediator.get())
        myMediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    if (FrontendWeaponsMediator* m = myMediator.get()) m->OnEquipCurrent(itemIndex, equipSoundDelay);
}

void FrontendWeaponsEquipButton::describe(eng::TypeBuilder<FrontendWeaponsEquipButton>& b) {
    DescribeDelayedButton(b);
    // myMediator is left out on purpose of the lookup above: it is found at run time, not supplied
    // as data.
    b.field("equipSoundDelay", &FrontendWeaponsEquipButton::equipSoundDelay)
        .field("itemIndex", &FrontendWeaponsEquipButton::itemIndex);
}

void FrontendWeaponsViewButton::on_start() {
    myMediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
}

void FrontendWeaponsViewButton::describe(eng::TypeBuilder<FrontendWeaponsViewButton>& b) {
    // Registers its own OnClick directly and has neither a delay nor a Trigger, unlike the equip
    // button.
    b.field("itemIndex", &FrontendWeaponsViewButton::itemIndex).method("OnClick", &FrontendWeaponsViewButton::OnClick);
}

void FrontendWeaponsMoveToWeaponButton::OnClick() {
    // An unset target is ignored, so the button is harmless until SetTargetWeapon or scene data
    // names a weapon.
    if (targetWeapon.empty()) return;
    if (FrontendWeaponsMediator* m = FrontendWeaponsMediator::GetFromCustomisationCentral())
        m->OnSelectorButtonClick(targetWeapon);
}

void FrontendWeaponsMoveToWeaponButton::describe(eng::TypeBuilder<FrontendWeaponsMoveToWeaponButton>& b) {
    b.field("targetWeapon", &FrontendWeaponsMoveToWeaponButton::targetWeapon)
        .method("OnClick", &FrontendWeaponsMoveToWeaponButton::OnClick);
}

// The work is split in two: the prompted item is set at once, so the mediator has it during the
// wait, and the object to notify on completion follows in Trigger.
void FrontendWeaponsPurchaseTutorialTrigger::OnClick() {
    FrontendWeaponsMediator* m = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (m) {
        if (const CustomisationMgr* catalogue = m->GetCustomisationMgr())
            m->promptedItem = catalogue->GetDefaultWeaponTypeName();
    }
    // Set even when no mediator was found, because Trigger makes its own lookup when the delay
    // runs out.
    delay.Set();
}

void FrontendWeaponsPurchaseTutorialTrigger::Trigger() {
    delay.Reset();
    // Overwrites whatever completion object the mediator held; an empty reference here therefore
    // clears it.
    if (FrontendWeaponsMediator* m = FrontendWeaponsMediator::GetFromCustomisationCentral())
        m->tutorialCompleteObject = onWeaponPurchaseTrigger;
}

void FrontendWeaponsPurchaseTutorialTrigger::describe(eng::TypeBuilder<FrontendWeaponsPurchaseTutorialTrigger>& b) {
    DescribeDelayedButton(b);
    b.field("onWeaponPurchaseTrigger", &FrontendWeaponsPurchaseTutorialTrigger::onWeaponPurchaseTrigger);
}

void FrontendWeaponsPurchaseTutorialComplete::OnClick() {
    FrontendWeaponsMediator* m = FrontendWeaponsMediator::GetFromCustomisationCentral();
    // Each link may be missing: no mediator, no grid or no panel above it ends the call without
    // effect.
    FrontendWeaponsItemPopulator* grid = m ? m->itemPopulator.get() : nullptr;
    if (!grid) return;
    // The panel the highlighted entry locked: the first draggable one above the grid.
    if (eng::ui::DragPanel* panel = grid->object().get_in_parent<eng::ui::DragPanel>()) panel->set_enabled(true);
}

void FrontendWeaponsPurchaseTutorialComplete::describe(eng::TypeBuilder<FrontendWeaponsPurchaseTutorialComplete>& b) {
    b.method("OnClick", &FrontendWeaponsPurchaseTutorialComplete::OnClick);
}

// 30 rounds of 120 fill 0.25. The cast to float matters, as integer division would give 0 for
// every partly filled bar. A maximum of 0 or less is caught first to avoid dividing by it: any
// ammo but 0 then shows full. Negative ammo also shows full. More ammo than the maximum gives a
// value above 1, which is not clamped here.
float FrontendWeaponAmmoBar::AmmoFill(int ammo, int maxAmmo) {
    if (maxAmmo <= 0) return ammo != 0 ? 1.0f : 0.0f;
    if (ammo < 0) return 1;
    return float(ammo) / float(maxAmmo);
}

// Both references are fetched once because on_update needs them every frame. The sprite must sit
// on the same object as this component.
void FrontendWeaponAmmoBar::on_start() {
    m_Mediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    m_FilledSprite = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
}

void FrontendWeaponAmmoBar::on_update() {
    eng::ui::Sprite* sprite = m_FilledSprite.get();
    const FrontendWeaponsMediator* m = m_Mediator.get();
    if (!m || !sprite) return;
    // The ammo is polled instead of announced, so a purchase or a change of the active item shows
    // on the next update without any notification.
    sprite->set_fill_amount(AmmoFill(m->activeItem.GetWeaponAmmo(m_weaponName, 0), MaxAmmo));
}

void FrontendWeaponAmmoBar::describe(eng::TypeBuilder<FrontendWeaponAmmoBar>& b) {
    b.field("m_weaponName", &FrontendWeaponAmmoBar::m_weaponName).field("MaxAmmo", &FrontendWeaponAmmoBar::MaxAmmo);
}

// Found on first use, since on_enable, on_disable and DoMenuExit can each be the first to need it.
// An assigned mediator is used as it is, and a failed lookup is repeated on the next call.
FrontendWeaponsMediator* FrontendWeaponsPanelSentry::Mediator() {
    if (!mediator) mediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    return mediator.get();
}

void FrontendWeaponsPanelSentry::on_enable() {
    if (FrontendWeaponsMediator* m = Mediator()) m->OnWeaponMenuActivate();
}

// The counterpart of on_enable: the mediator is told of each opening and closing as the panel is
// switched on and off.
void FrontendWeaponsPanelSentry::on_disable() {
    if (FrontendWeaponsMediator* m = Mediator()) m->OnWeaponMenuDeactivate();
}

// Registered by name so that the exit control can call it. on_disable does not call it, so hiding
// the panel and leaving the menu remain separate events.
void FrontendWeaponsPanelSentry::DoMenuExit() {
    if (FrontendWeaponsMediator* m = Mediator()) m->ClearDiscounts();
}

void FrontendWeaponsPanelSentry::describe(eng::TypeBuilder<FrontendWeaponsPanelSentry>& b) {
    b.field("mediator", &FrontendWeaponsPanelSentry::mediator)
        .method("DoMenuExit", &FrontendWeaponsPanelSentry::DoMenuExit);
}

// The panel registers in the widgets' file; what it fires is the move-to button above.
void FrontendWeaponsAmmoForUnownedWeaponPanel::FirePanel(std::string_view weaponName) {
    // The tween and the button are independent and both optional: a panel without an animation
    // still gets its target. The name given here is what the button later hands to the mediator
    // when clicked.
    if (auto* tween = object().get<eng::ui::Tween>()) tween->play_forward();
    if (auto* button = object().get_in_children<FrontendWeaponsMoveToWeaponButton>(true))
        button->SetTargetWeapon(weaponName);
}

}  // namespace qs
