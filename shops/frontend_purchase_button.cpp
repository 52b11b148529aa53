/*
 * Turns a press into a delayed sale of the item it refers to. OnClick sets the delay, on_update
 * calls Trigger when it elapses, and on_disable calls it early if it is still set. Trigger asks
 * the item whether it can be bought; DoPurchase then charges the profile, has the item grant
 * itself and plays the feedback. The money is taken before the grant, so a failed grant has to be
 * repaid.
 */
#include "shops/frontend_purchase_button.hpp"

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/int_conversions.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_item.hpp"

namespace qs {

void FrontendPurchaseButton::on_start() {
    mData = eng::Ref<CustomisationMapData>(CustomisationMapData::GetPersistentInstance());
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendPurchaseButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendPurchaseButton::on_disable() {
    // A purchase the player asked for is not lost when the screen closes under the delay.
    if (delay.IsSet()) Trigger();
}

void FrontendPurchaseButton::OnClick() { delay.Set(); }

void FrontendPurchaseButton::Trigger() {
    // Cleared before anything else: if the sale or the event it sends switches this object off,
    // on_disable finds no delay set and does not buy a second time.
    delay.Reset();
    FrontendItem* sold = item.get();
    if (!sold || !sold->IsPurchasable()) return;
    if (DoPurchase())
        if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(SucceededEvent);
}

bool FrontendPurchaseButton::DoPurchase() {
    FrontendItem* sold = item.get();
    if (!sold) return false;
    const int currency = sold->TypeOfCurrency();
    // Only 0 (coins) and 1 (gold) can be charged. Any other currency ends here, before money
    // moves, with the failure sound and no panel.
    if (currency != 0 && currency != 1) {
        OnFailure(currency, false);
        return false;
    }
    if (!player) player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    CustomisationPlayer* profile = player.get();
    // Saturating: a price past the int range is refused as unaffordable rather than undefined.
    const int charge = catalogue::TruncateToInt(sold->Price());
    // A negative charge would pay the player.
    if (!profile || charge < 0) {
        OnFailure(currency, false);
        return false;
    }
    const bool coins = currency == 0;
    // Past this call the money is gone. A false answer is read as money short, the one failure in
    // this method that opens a panel.
    if (!profile->AttemptPurchase(charge, coins, false)) {
        OnFailure(currency, true);
        return false;
    }
    // The refund uses the charge and currency fixed before the sale, because the item's Price may
    // answer differently once Buy has run.
    if (!sold->Buy()) {
        // Nothing was granted, so nothing is kept; the panels would say money is short.
        if (coins)
            profile->AddCoin(charge);
        else
            profile->AddGold(charge);
        OnFailure(currency, false);
        return false;
    }
    OnSuccess();
    return true;
}

// The clip and the effect are each optional; an unset one is skipped without affecting the sale,
// which is already complete.
void FrontendPurchaseButton::OnSuccess() {
    if (eng::AudioClip* clip = purchaseSuccessAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    if (eng::ParticleSystem* effect = purchaseEffect.get()) FrontendUtils::PlayParticleEffect(effect);
}

void FrontendPurchaseButton::OnFailure(int currency, bool moneyShort) {
    if (eng::AudioClip* clip = purchaseFailureAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    // Both kinds of failure have played the sound by now; what follows is for missing money alone.
    if (!moneyShort) return;
    if (currency == 1)
        FrontendGoldFailurePanel::Display();
    else if (currency == 0)
        FrontendCoinFailurePanel::Display();
}

void FrontendPurchaseButton::describe(eng::TypeBuilder<FrontendPurchaseButton>& b) {
    b.field("purchaseEffect", &FrontendPurchaseButton::purchaseEffect)
        .field("purchaseSuccessAudio", &FrontendPurchaseButton::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &FrontendPurchaseButton::purchaseFailureAudio)
        .field("purchaseSoundDelay", &FrontendPurchaseButton::purchaseSoundDelay)
        .field("volume", &FrontendPurchaseButton::volume)
        .field("pitch", &FrontendPurchaseButton::pitch)
        .field("fsm", &FrontendPurchaseButton::fsm)
        .field("delay", &FrontendPurchaseButton::delay)
        .field("item", &FrontendPurchaseButton::item)
        .method("OnClick", &FrontendPurchaseButton::OnClick)
        .method("Trigger", &FrontendPurchaseButton::Trigger);
}

}  // namespace qs
