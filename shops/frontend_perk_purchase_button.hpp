#pragma once
// The application step the endless and one-shot perk buttons share: a unit of ammunition for the
// equipped weapon, or the perk taken by the profile as an upgrade.
#include "shops/frontend_base_perk_purchase_button.hpp"

namespace qs {

class FrontendPerkPurchaseButton : public FrontendBasePerkPurchaseButton {
public:
    void ApplyPurchase(const ConsumableType* consumableType, bool& success) override;

    static void describe(eng::TypeBuilder<FrontendPerkPurchaseButton>& b);
};

}  // namespace qs
