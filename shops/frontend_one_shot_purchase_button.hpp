#pragma once
// The buy button of one one-shot perk slot: buys perk `itemIndex` (from 1) through the common
// perk purchase sequence, at its undiscounted price, and has the panel redrawn.
#include "engine/core/ref.hpp"
#include "shops/frontend_perk_purchase_button.hpp"

namespace qs {

class FrontendOneShotConsumablePopulator;

class FrontendOneShotPurchaseButton : public FrontendPerkPurchaseButton {
public:
    eng::Ref<FrontendOneShotConsumablePopulator> myPopulator;
    int itemIndex = -1;

    void SetInfo(bool payWithCoins, int inItemIndex) {
        isCoins = payWithCoins;
        itemIndex = inItemIndex;
    }
    void RegisterPopulator(FrontendOneShotConsumablePopulator* pop) {
        myPopulator = eng::Ref<FrontendOneShotConsumablePopulator>(pop);
    }

    int GetPrice() override;
    const ConsumableGroup* GetGroup() override;
    const ConsumableType* GetItem() override;
    void CollectAnalytics() override {}
    void SubmitAnalytics() override {}

    void Trigger() override;

    static void describe(eng::TypeBuilder<FrontendOneShotPurchaseButton>& b);
};

}  // namespace qs
