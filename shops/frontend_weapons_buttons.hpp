#pragma once
// The buttons of a weapons-grid entry and the weapons page's sentry. The grid gives each entry
// button the item index it acts on and the purchase buttons their currency; the sentry tells
// the mediator when the page opens and closes.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_purchase_button.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendWeaponsMediator;

class FrontendWeaponsPurchaseButton : public eng::Behaviour, public IFrontendPurchaseButton {
public:
    PaymentMethod paymentMethod = PaymentMethod::Coins;
    int itemIndex = -1;
    eng::Ref<eng::Object> onPurchaseCompleteTutorial;

    void SetItemIndex(int inItemIndex) { itemIndex = inItemIndex; }
    void SetPaymentMethod(PaymentMethod inPaymentMethod) override { paymentMethod = inPaymentMethod; }
    void QueueWeaponPurchaseTutorialFinish(eng::Object* onWeaponPurchase);

    static void describe(eng::TypeBuilder<FrontendWeaponsPurchaseButton>& b);
};

class FrontendAmmoPurchaseButton : public eng::Behaviour {
public:
    eng::Ref<FrontendWeaponsMediator> mediator;
    bool isCoins = false;
    bool isStars = false;
    int itemIndex = -1;

    void SetInfo(bool payWithCoins, int inItemIndex, bool payWithStars) {
        isCoins = payWithCoins;
        itemIndex = inItemIndex;
        isStars = payWithStars;
    }

    static void describe(eng::TypeBuilder<FrontendAmmoPurchaseButton>& b);
};

class FrontendWeaponsEquipButton : public eng::Behaviour {
public:
    int itemIndex = -1;

    static void describe(eng::TypeBuilder<FrontendWeaponsEquipButton>& b);
};

class FrontendWeaponsViewButton : public eng::Behaviour {
public:
    int itemIndex = -1;

    static void describe(eng::TypeBuilder<FrontendWeaponsViewButton>& b);
};

// On the weapons page: tells the mediator (the scene's, else the one on "CustomisationCentral")
// when the page opens and closes.
class FrontendWeaponsPanelSentry : public eng::Behaviour {
public:
    eng::Ref<FrontendWeaponsMediator> mediator;

    // The scene calls it when the player leaves the shop menus.
    void DoMenuExit();

    void on_enable() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsPanelSentry>& b);

private:
    FrontendWeaponsMediator* Mediator();
};

}  // namespace qs
