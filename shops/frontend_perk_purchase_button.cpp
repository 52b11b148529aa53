/*
 * Hands a bought perk to the profile and reports through success whether it was taken. The group's
 * effect picks the route: ammunition is added one unit at a time, up to the equipped weapon's clip
 * size, and any other effect goes to AcceptBoughtConsumable.
 */
#include "shops/frontend_perk_purchase_button.hpp"

#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void FrontendPerkPurchaseButton::ApplyPurchase(const ConsumableType* consumableType, bool& success) {
    // Cleared first, so the early return without a profile or group, and ammunition without a
    // consumableType, all count as failure.
    success = false;
    CustomisationPlayer* profile = player.get();
    const ConsumableGroup* group = GetGroup();
    if (!profile || !group) return;
    if (group->effect == catalogue::ConsumedEffect::Ammo) {
        if (consumableType)
            success = profile->AcceptWeaponAmmo(consumableType->weaponName, profile->GetEquippedWeaponLevel(), 1,
                                                profile->GetEquippedWeaponStats().maxClip);
        // The sound follows the purchase whether or not the unit was taken.
        invoke("PlayPurchaseAmmoSound", purchaseSoundDelay);
        return;
    }
    success = profile->AcceptBoughtConsumable(group->effect, consumableType);
}

void FrontendPerkPurchaseButton::describe(eng::TypeBuilder<FrontendPerkPurchaseButton>& b) {
    b.base<FrontendBasePerkPurchaseButton>();
}

}  // namespace qs
