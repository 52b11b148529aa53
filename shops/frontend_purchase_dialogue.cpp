/*
 * Opens a purchase dialogue after a delayed press and fills in what it sells. Trigger switches the
 * dialogue on, gives its one-shot button the currency and perk index, and passes the price that
 * button works out to the price display. The price shown thus comes from the same GetPrice the
 * button itself answers with.
 */
#include "shops/frontend_purchase_dialogue.hpp"

#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "shops/frontend_one_shot_consumable_populator.hpp"
#include "shops/frontend_one_shot_purchase_button.hpp"
#include "shops/frontend_price_display.hpp"

namespace qs {

void FrontendEnablePurchaseDialogue::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendEnablePurchaseDialogue::on_disable() {
    // Switching this button off while the delay counts opens the dialogue at once instead of
    // dropping the press.
    if (delay.IsSet()) Trigger();
}

void FrontendEnablePurchaseDialogue::Trigger() {
    delay.Reset();
    eng::ui::Panel* dialogue = purchaseDialogue.get();
    if (!dialogue) return;
    eng::Object& root = dialogue->object();
    root.set_active(true);
    const bool coins = paymentMethod == PaymentMethod::Coins;
    int price = 0;
    // Searched at the press only; the dialogue's children may be inactive until it opens.
    if (auto* button = root.get_in_children<FrontendOneShotPurchaseButton>(true)) {
        // Must precede GetPrice, which finds the perk by this index and chooses the coin or gold
        // price by this flag.
        button->SetInfo(coins, itemIndex);
        price = button->GetPrice();
    }
    // Unlike the button, the display is looked for on the dialogue's own object, not among its
    // children.
    if (auto* display = root.get<FrontendPriceDisplay>()) display->SetPrice(price, coins, false);
}

void FrontendEnablePurchaseDialogue::describe(eng::TypeBuilder<FrontendEnablePurchaseDialogue>& b) {
    using D = FrontendEnablePurchaseDialogue;
    b.field("purchaseDialogue", &D::purchaseDialogue)
        .field("paymentMethod", &D::paymentMethod)
        .field("whichSkill", &D::whichSkill)
        .field("itemIndex", &D::itemIndex)
        .field("delay", &D::delay)
        .method("OnClick", &D::OnClick)
        .method("Trigger", &D::Trigger);
}

}  // namespace qs
