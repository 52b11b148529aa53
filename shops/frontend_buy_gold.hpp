#pragma once
// A currency-pack button of the main menu's currency screen: it shows its pack's amount, name
// and price, starts the pack's store purchase when tapped and plays a loop while the store
// works. The store integration credits the purchase; the button only reports the answer, with
// the analytics and the result panels.
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "profile/fwd.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IAPItem;

class FrontendBuyGold : public eng::Behaviour {
public:
    eng::Ref<CustomisationPlayer> player;              // taken when the button starts
    eng::AssetRef<IAPItem> itemToPurchase;             // none: the button does nothing
    eng::Ref<eng::AudioSource> purchasingSoundSource;  // the loop while a purchase runs
    eng::AssetRef<eng::AudioClip> purchasingSound;

    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

    void OnClick();
    void OnPurchaseRequestComplete(std::string_view productId, bool success, std::string_view info);
    void OnFriendlyAmountChanged(std::string_view text);
    // Fills the active labels below the button whose object names begin with
    // "Label_<CURRENCY>_AMOUNT", "Label_<CURRENCY>_TITLE" or "Label_MONEY_AMOUNT".
    void SetTextOfChildLabels();
    void StartPlayingPurchasingSound();
    void StopPlayingPurchasingSound();

    static void describe(eng::TypeBuilder<FrontendBuyGold>& b);

private:
    // "IAP_Initialisation" or "IAP_Cancelled" with the pack's price and the time now.
    void SubmitPurchaseEvent(std::string_view postfix);
    void SetLabels(eng::Object& object, std::string_view currency);

    bool subscribed_ = false;
    IAPItem* listenedItem_ = nullptr;
};

}  // namespace qs
