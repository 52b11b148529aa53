#pragma once
// Buys its offer's perk into the chosen slot of an owned tattoo through the common perk purchase
// sequence, reports it and moves the tattoo reminder to two minutes before the perk ends.
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "shops/frontend_base_perk_purchase_button.hpp"

namespace qs {

class TattooPerk;

class TattooPerkPurchaseButton : public FrontendBasePerkPurchaseButton {
public:
    static constexpr const char* NotificationKey = "tattoo";
    static constexpr const char* SuccessEvent = "PurchaseSuccess";
    static constexpr const char* FailureEvent = "PurchaseFailed";

    eng::Ref<TattooPerk> parentPerk;
    std::string tattooID;
    int slotIndex = 0;

    void RegisterParentPerk(TattooPerk* perk) { parentPerk = eng::Ref<TattooPerk>(perk); }
    void SetInfo(bool payWithCoins) { isCoins = payWithCoins; }
    void SelectTattooAndSlot(std::string_view tattoo, int slot) {
        tattooID = std::string(tattoo);
        slotIndex = slot;
    }

    int GetPrice() override;
    const ConsumableGroup* GetGroup() override;
    const ConsumableType* GetItem() override;
    void CollectAnalytics() override;
    // Never called for this button: its report is CollectAnalytics.
    void SubmitAnalytics() override {}
    void ApplyPurchase(const ConsumableType* consumableType, bool& success) override;

    void Trigger() override;

    static void describe(eng::TypeBuilder<TattooPerkPurchaseButton>& b);

private:
    // The player owns the tattoo and it has the slot: checked before anything is charged.
    bool IsSlotOnOwnedTattoo();
    void ScheduleReminder();
};

}  // namespace qs
