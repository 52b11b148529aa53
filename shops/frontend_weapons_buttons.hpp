#pragma once
// The buttons of a weapons-grid entry and the weapons page's sentry. The grid gives each entry
// button the item index it acts on and the purchase buttons their currency; the sentry tells
// the mediator when the page opens and closes. A tapped button acts once its delay has run out,
// or at once when it is disabled meanwhile, so a page switched away still gets the purchase.
#include <string>
#include <string_view>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_purchase_button.hpp"

namespace eng {
class AudioClip;
template <class T>
class TypeBuilder;
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class FrontendWeaponsMediator;

// The delayed-button pattern the weapons page's buttons share. The delay counts real time, so a
// button acts also while the game's time is stopped.
class FrontendWeaponsDelayedButton : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;

    // Starts the delay; taps while it runs do not restart it.
    void OnClick() { delay.Set(); }
    // Resets the delay, then acts.
    virtual void Trigger() = 0;

    void on_update() override {
        if (delay.IsTriggered()) Trigger();
    }
    void on_disable() override {
        if (delay.IsSet()) Trigger();
    }

protected:
    template <class B>
    static void DescribeDelayedButton(eng::TypeBuilder<B>& b);
};

class FrontendWeaponsPurchaseButton : public FrontendWeaponsDelayedButton, public IFrontendPurchaseButton {
public:
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float equipSoundDelay = 0;
    float volume = 1;
    float pitch = 1;
    PaymentMethod paymentMethod = PaymentMethod::Coins;
    int itemIndex = -1;
    eng::Ref<eng::Object> onPurchaseCompleteTutorial;

    void SetItemIndex(int inItemIndex) { itemIndex = inItemIndex; }
    void SetPaymentMethod(PaymentMethod inPaymentMethod) override { paymentMethod = inPaymentMethod; }
    void QueueWeaponPurchaseTutorialFinish(eng::Object* onWeaponPurchase);

    // Buys the item through the mediator on "CustomisationCentral"; nothing without one.
    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsPurchaseButton>& b);
};

class FrontendAmmoPurchaseButton : public FrontendWeaponsDelayedButton {
public:
    eng::Ref<FrontendWeaponsMediator> mediator;
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float equipSoundDelay = 0;
    float volume = 1;
    float pitch = 1;
    bool isCoins = false;
    bool isStars = false;
    int itemIndex = -1;

    void SetInfo(bool payWithCoins, int inItemIndex, bool payWithStars) {
        isCoins = payWithCoins;
        itemIndex = inItemIndex;
        isStars = payWithStars;
    }

    // Buys the item's ammunition through the grid's mediator, else the one on
    // "CustomisationCentral"; nothing without either.
    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendAmmoPurchaseButton>& b);
};

class FrontendWeaponsEquipButton : public FrontendWeaponsDelayedButton {
public:
    eng::Ref<FrontendWeaponsMediator> myMediator;
    float equipSoundDelay = 0;
    int itemIndex = -1;

    void on_start() override;
    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsEquipButton>& b);
};

// On an entry's customise button, whose redirect opens the customiser: the tap itself does nothing.
class FrontendWeaponsViewButton : public eng::Behaviour {
public:
    eng::Ref<FrontendWeaponsMediator> myMediator;
    int itemIndex = -1;

    void on_start() override;
    void OnClick() {}

    static void describe(eng::TypeBuilder<FrontendWeaponsViewButton>& b);
};

// Brings its weapon type to the centre of the ribbon; nothing while it has none.
class FrontendWeaponsMoveToWeaponButton : public eng::Behaviour {
public:
    std::string targetWeapon;

    void SetTargetWeapon(std::string_view inTargetWeapon) { targetWeapon = inTargetWeapon; }
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendWeaponsMoveToWeaponButton>& b);
};

// Leads a new player to a first weapon: a tap makes the weapons page open on the catalogue's
// default type, and after the delay every build of the grid runs the purchase tutorial with
// `onWeaponPurchaseTrigger` as the object that completes the step.
class FrontendWeaponsPurchaseTutorialTrigger : public FrontendWeaponsDelayedButton {
public:
    eng::Ref<eng::Object> onWeaponPurchaseTrigger;

    void OnClick();
    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsPurchaseTutorialTrigger>& b);
};

// The object that ends the weapons page's purchase tutorial. The highlighted base entry locks the
// grid's scrolling; "OnClick", sent once that entry is bought or at once when there is nothing to
// buy, lets the grid of the mediator on "CustomisationCentral" scroll again. The tutorial stays
// armed, so later grid builds click it again, and every click does the same.
class FrontendWeaponsPurchaseTutorialComplete : public eng::Behaviour {
public:
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendWeaponsPurchaseTutorialComplete>& b);
};

// A filled sprite showing how full the weapon's first level is.
class FrontendWeaponAmmoBar : public eng::Behaviour {
public:
    eng::Ref<FrontendWeaponsMediator> m_Mediator;
    eng::Ref<eng::ui::Sprite> m_FilledSprite;
    std::string m_weaponName;
    int MaxAmmo = 10;

    void SetWeaponName(std::string_view weaponName) { m_weaponName = weaponName; }
    // Any negative count is unlimited and fills the bar; a `MaxAmmo` of 0 or less fills it
    // exactly when there is ammunition.
    static float AmmoFill(int ammo, int maxAmmo);

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponAmmoBar>& b);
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
