/*
 * Looks up, prices and buys the perk behind one one-shot slot. GetPrice, GetGroup and GetItem each
 * search afresh by itemIndex through FindOneShotPerk and keep no result, so a changed index takes
 * effect at the next call. Trigger runs the inherited DoPurchase and asks the populator for new
 * prices only when that reports success.
 */
#include "shops/frontend_one_shot_purchase_button.hpp"

#include "catalogue/customisation_map_data.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_one_shot_consumable_populator.hpp"

namespace qs {

int FrontendOneShotPurchaseButton::GetPrice() {
    // The lookup and the profile checks below read mData and player, so this call has to stay
    // ahead of them.
    FetchPerkServices();
    const catalogue::ConsumableGroup* group = nullptr;
    const catalogue::ConsumableType* perk = nullptr;
    if (!FrontendOneShotConsumablePopulator::FindOneShotPerk(mData.get(), itemIndex, group, perk)) return 0;
    CustomisationPlayer* profile = player.get();
    // A perk the profile already holds costs 0. Without a profile this test is skipped and an
    // ordinary perk still gets its catalogue price.
    if (profile && profile->HasFoundUpgrade(perk)) return 0;
    if (group->effect == catalogue::ConsumedEffect::Ammo) {
        // The ammunition price depends on the equipped weapon's tag and level, so without a
        // profile there is none to give: -1, distinct from the 0 of a perk not found or already
        // held.
        if (!profile) return -1;
        return mData->GetSingleAmmoCost(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel());
    }
    return isCoins ? perk->coinPrice : perk->goldPrice;
}

const FrontendOneShotPurchaseButton::ConsumableGroup* FrontendOneShotPurchaseButton::GetGroup() {
    const catalogue::ConsumableGroup* group = nullptr;
    const catalogue::ConsumableType* perk = nullptr;
    if (!FrontendOneShotConsumablePopulator::FindOneShotPerk(mData.get(), itemIndex, group, perk)) return nullptr;
    return group;
}

const FrontendOneShotPurchaseButton::ConsumableType* FrontendOneShotPurchaseButton::GetItem() {
    const catalogue::ConsumableGroup* group = nullptr;
    const catalogue::ConsumableType* perk = nullptr;
    if (!FrontendOneShotConsumablePopulator::FindOneShotPerk(mData.get(), itemIndex, group, perk)) return nullptr;
    return perk;
}

void FrontendOneShotPurchaseButton::Trigger() {
    delay.Reset();
    if (!DoPurchase()) return;
    if (FrontendOneShotConsumablePopulator* pop = myPopulator.get()) pop->RegeneratePrices();
}

void FrontendOneShotPurchaseButton::describe(eng::TypeBuilder<FrontendOneShotPurchaseButton>& b) {
    b.base<FrontendPerkPurchaseButton>()
        .field("itemIndex", &FrontendOneShotPurchaseButton::itemIndex)
        .method("OnClick", &FrontendOneShotPurchaseButton::OnClick)
        .method("Trigger", &FrontendOneShotPurchaseButton::Trigger);
}

}  // namespace qs
