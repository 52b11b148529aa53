#pragma once
// The purchase button of one endless perk: buys its perk's next level through the common perk
// purchase sequence, and moves the perk on.
#include "engine/core/ref.hpp"
#include "shops/frontend_perk_purchase_button.hpp"

namespace qs {

class FrontendEndlessPerk;

class FrontendEndlessPerkPurchaseButton : public FrontendPerkPurchaseButton {
public:
    eng::Ref<FrontendEndlessPerk> parentPerk;

    void RegisterParentPerk(FrontendEndlessPerk* perk) { parentPerk = eng::Ref<FrontendEndlessPerk>(perk); }
    void SetInfo(bool payWithCoins) { isCoins = payWithCoins; }

    int GetPrice() override;
    const ConsumableGroup* GetGroup() override;
    const ConsumableType* GetItem() override;
    void CollectAnalytics() override {}
    void SubmitAnalytics() override {}

    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendEndlessPerkPurchaseButton>& b);
};

}  // namespace qs
