#include "shops/frontend_weapons_buttons.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

void FrontendWeaponsPurchaseButton::QueueWeaponPurchaseTutorialFinish(eng::Object* onWeaponPurchase) {
    onPurchaseCompleteTutorial = onWeaponPurchase ? onWeaponPurchase->ref() : eng::Ref<eng::Object>();
}

void FrontendWeaponsPurchaseButton::describe(eng::TypeBuilder<FrontendWeaponsPurchaseButton>& b) {
    b.field("itemIndex", &FrontendWeaponsPurchaseButton::itemIndex);
}

void FrontendAmmoPurchaseButton::describe(eng::TypeBuilder<FrontendAmmoPurchaseButton>& b) {
    b.field("isCoins", &FrontendAmmoPurchaseButton::isCoins)
        .field("isStars", &FrontendAmmoPurchaseButton::isStars)
        .field("itemIndex", &FrontendAmmoPurchaseButton::itemIndex);
}

void FrontendWeaponsEquipButton::describe(eng::TypeBuilder<FrontendWeaponsEquipButton>& b) {
    b.field("itemIndex", &FrontendWeaponsEquipButton::itemIndex);
}

void FrontendWeaponsViewButton::describe(eng::TypeBuilder<FrontendWeaponsViewButton>& b) {
    b.field("itemIndex", &FrontendWeaponsViewButton::itemIndex);
}

}  // namespace qs
