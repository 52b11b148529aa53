/*
 * Runs a perk purchase from the delayed click to the analytics record. When the delay fires,
 * on_update calls the concrete button's Trigger; DoPurchase then checks the group and the weapon,
 * charges the profile, and lets the concrete button apply the perk. A perk that could not be
 * applied is refunded. The profile reference is filled by FetchPerkServices at start and refreshed
 * by DoPurchase.
 */
#include "shops/frontend_base_perk_purchase_button.hpp"

#include <climits>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void FrontendBasePerkPurchaseButton::FetchPerkServices() {
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    mData = eng::Ref<CustomisationMapData>(map);
    // Without a map the list keeps what it held before.
    if (map) oneShotPerks = map->GetAllOneShotPerks();
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

// A missing profile or weapon counts as full, so a caller that sells ammunition refuses by
// default. With a maxClip of 30, 29 rounds give false and 30 give true; INT_MAX marks unlimited
// ammunition and is full whatever the clip size.
bool FrontendBasePerkPurchaseButton::IsEquippedClipFull() {
    CustomisationPlayer* profile = player.get();
    if (!profile || !profile->HasEquippedWeapon()) return true;
    const int ammo = profile->GetEquippedWeaponAmmo();
    return ammo == INT_MAX || ammo >= profile->GetEquippedWeaponStats().maxClip;
}

void FrontendBasePerkPurchaseButton::on_start() { FetchPerkServices(); }

void FrontendBasePerkPurchaseButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendBasePerkPurchaseButton::on_disable() {
    // Asks whether the delay is set, not whether it has fired, so a click that is still waiting is
    // carried out instead of being left pending.
    if (delay.IsSet()) Trigger();
}

// The checks before the charge return false with no sound or panel; a declined charge or a perk
// that was not applied goes through OnFailure. The charge comes before ApplyPurchase, so each
// later way out must either deliver the perk or give the price back.
bool FrontendBasePerkPurchaseButton::DoPurchase() {
    CustomisationPlayer* profile = player.get();
    // Covers a reference that was empty at start or has been lost since; the result is stored for
    // the other methods.
    if (!profile) profile = CustomisationPlayer::GetPersistentInstance();
    player = eng::Ref<CustomisationPlayer>(profile);
    const ConsumableGroup* group = GetGroup();
    if (!group || !profile) return false;
    const bool isAmmo = group->effect == catalogue::ConsumedEffect::Ammo;
    if (isAmmo && !profile->HasEquippedWeapon()) return false;
    // A unit for a clip that cannot take it would be paid for and never delivered.
    if (isAmmo && IsEquippedClipFull()) return false;

    const int price = GetPrice();
    // A negative price (a perk not sold) would credit the balance.
    if (price < 0) return false;
    // Read once, so that charge, refund and analytics name the same currency even if isCoins
    // changes while the perk is applied.
    const bool payInCoins = isCoins;
    if (!profile->AttemptPurchase(price, payInCoins, false)) {
        OnFailure();
        return false;
    }

    const ConsumableType* item = GetItem();
    // Starts false, so an ApplyPurchase that never sets it is treated as a failure and refunded.
    bool success = false;
    ApplyPurchase(item, success);
    if (!success) {
        // Nothing was delivered, so nothing stays paid.
        if (payInCoins)
            profile->AddCoin(price);
        else
            profile->AddGold(price);
        OnFailure();
        return false;
    }

    OnSuccess();
    // A null item is reported with an empty id. One-shot ammunition goes under one fixed id,
    // whichever item was sold.
    std::string analyticsId = item ? item->swrveID : std::string();
    if (isAmmo && IsOneShot) analyticsId = "PRK_AMMO";
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Perk_Any, analyticsId, 1, payInCoins, price,
                                          OriginType::Shop, false);
    return true;
}

void FrontendBasePerkPurchaseButton::OnSuccess() {
    if (eng::AudioClip* clip = purchaseSuccessAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    if (eng::ParticleSystem* effect = purchaseEffect.get()) FrontendUtils::PlayParticleEffect(effect);
}

void FrontendBasePerkPurchaseButton::OnFailure() {
    if (eng::AudioClip* clip = purchaseFailureAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    if (isCoins)
        FrontendCoinFailurePanel::Display();
    else
        FrontendGoldFailurePanel::Display();
}

void FrontendBasePerkPurchaseButton::PlayPurchaseAmmoSound() {
    CustomisationPlayer* profile = player.get();
    if (!profile) return;
    const std::string name = profile->GetEquippedWeaponPurchseAudio(true);
    if (name.empty()) return;
    // Played without this button's volume and pitch, unlike the success and failure sounds.
    if (eng::AudioClip* clip = eng::Resources::load<eng::AudioClip>(name)) eng::ui::play_sound(clip);
}

void FrontendBasePerkPurchaseButton::describe(eng::TypeBuilder<FrontendBasePerkPurchaseButton>& b) {
    // oneShotPerks, mData and player are left out: they are fetched at run time by
    // FetchPerkServices.
    b.field("purchaseEffect", &FrontendBasePerkPurchaseButton::purchaseEffect)
        .field("purchaseSuccessAudio", &FrontendBasePerkPurchaseButton::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &FrontendBasePerkPurchaseButton::purchaseFailureAudio)
        .field("purchaseSoundDelay", &FrontendBasePerkPurchaseButton::purchaseSoundDelay)
        .field("volume", &FrontendBasePerkPurchaseButton::volume)
        .field("pitch", &FrontendBasePerkPurchaseButton::pitch)
        .field("fsm", &FrontendBasePerkPurchaseButton::fsm)
        .field("delay", &FrontendBasePerkPurchaseButton::delay)
        .field("isCoins", &FrontendBasePerkPurchaseButton::isCoins)
        .field("IsOneShot", &FrontendBasePerkPurchaseButton::IsOneShot)
        .method("PlayPurchaseAmmoSound", &FrontendBasePerkPurchaseButton::PlayPurchaseAmmoSound);
}

}  // namespace qs
