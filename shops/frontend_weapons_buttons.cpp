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

FrontendWeaponsMediator* FrontendWeaponsPanelSentry::Mediator() {
    if (!mediator) mediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    return mediator.get();
}

void FrontendWeaponsPanelSentry::on_enable() {
    if (FrontendWeaponsMediator* m = Mediator()) m->OnWeaponMenuActivate();
}

void FrontendWeaponsPanelSentry::on_disable() {
    if (FrontendWeaponsMediator* m = Mediator()) m->OnWeaponMenuDeactivate();
}

void FrontendWeaponsPanelSentry::DoMenuExit() {
    if (FrontendWeaponsMediator* m = Mediator()) m->ClearDiscounts();
}

void FrontendWeaponsPanelSentry::describe(eng::TypeBuilder<FrontendWeaponsPanelSentry>& b) {
    b.field("mediator", &FrontendWeaponsPanelSentry::mediator)
        .method("DoMenuExit", &FrontendWeaponsPanelSentry::DoMenuExit);
}

}  // namespace qs
