#include "shops/frontend_buy_gold.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/iap_analytics_event.hpp"
#include "core/locale_manager.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_iap_panels.hpp"
#include "store/iap_item.hpp"
#include "store/iap_purchaser.hpp"

namespace qs {

namespace {
IAPPurchaser::PurchaseRequestCompleteDel BuyGoldAnswerHandler(FrontendBuyGold* button) {
    return IAPPurchaser::PurchaseRequestCompleteDel::bind(button, &FrontendBuyGold::OnPurchaseRequestComplete);
}

eng::Event<std::string_view>::Handler BuyGoldPriceHandler(FrontendBuyGold* button) {
    return eng::Event<std::string_view>::Handler::bind(button, &FrontendBuyGold::OnFriendlyAmountChanged);
}

std::string_view BuyGoldCurrencyName(IAPCurrencyType currency) {
    switch (currency) {
        case IAPCurrencyType::Cash: return "CASH";
        case IAPCurrencyType::Gold: return "GOLD";
        case IAPCurrencyType::Ticket: return "TICKET";
    }
    return {};
}

bool BuyGoldStartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

void FrontendBuyGold::on_create() {
    if (IAPPurchaser* purchaser = IAPPurchaser::Instance()) {
        purchaser->PurchaseRequestComplete.add(BuyGoldAnswerHandler(this));
        subscribed_ = true;
    }
    if (IAPItem* item = itemToPurchase.get()) {
        item->FriendlyAmountChanged.add(BuyGoldPriceHandler(this));
        listenedItem_ = item;
    }
    SetTextOfChildLabels();
}

void FrontendBuyGold::on_start() {
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendBuyGold::on_enable() {
    if (IAPPurchaser* purchaser = IAPPurchaser::Instance()) purchaser->SetNeedsRefreshProductList();
}

void FrontendBuyGold::on_destroy() {
    // The purchaser may already be gone at teardown; asking for it then makes nothing.
    if (subscribed_ && eng::Engine::current_or_null())
        if (IAPPurchaser* purchaser = IAPPurchaser::Instance())
            purchaser->PurchaseRequestComplete.remove(BuyGoldAnswerHandler(this));
    if (listenedItem_) listenedItem_->FriendlyAmountChanged.remove(BuyGoldPriceHandler(this));
    // The loop plays on the listener's object, which outlives the button: it would never stop.
    StopPlayingPurchasingSound();
    subscribed_ = false;
    listenedItem_ = nullptr;
}

void FrontendBuyGold::SetTextOfChildLabels() {
    IAPItem* item = itemToPurchase.get();
    if (!item) return;
    item->ApplyABTest();
    SetLabels(object(), BuyGoldCurrencyName(item->Currency));
}

void FrontendBuyGold::SetLabels(eng::Object& at, std::string_view currency) {
    for (eng::Object* child : at.children()) {
        if (!child->active_in_hierarchy()) continue;
        if (eng::ui::Label* label = child->get<eng::ui::Label>()) {
            IAPItem& item = *itemToPurchase.get();
            const std::string& name = child->name();
            if (BuyGoldStartsWith(name, "Label_" + std::string(currency) + "_AMOUNT"))
                label->set_text(item.FriendlyDescription());
            else if (BuyGoldStartsWith(name, "Label_" + std::string(currency) + "_TITLE"))
                label->set_text(item.FriendlyName());
            else if (BuyGoldStartsWith(name, "Label_MONEY_AMOUNT"))
                label->set_text(item.FriendlyAmount());
        }
        SetLabels(*child, currency);
    }
}

void FrontendBuyGold::OnFriendlyAmountChanged(std::string_view) { SetTextOfChildLabels(); }

void FrontendBuyGold::SubmitPurchaseEvent(std::string_view postfix) {
    IAPItem& item = *itemToPurchase.get();
    IAPAnalyticsEvent::Values e = IAPAnalyticsEvent::Current(std::string(postfix));
    e.localCurrency = LocaleManager::CurrentRegion().currency_symbol();
    Decimal price;
    e.localCost = item.TryGetPrice(price) ? price.to_double() : -1.0;
    if (CustomisationPlayer* profile = player.get()) e.playerLevel = profile->GetCurrentLevel();
    if (LevelManager* levels = LevelManager::InstanceIfExists())
        if (std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel())
            e.progress = {latest->DistrictIndex + 1, latest->TowerIndex + 1, latest->FloorIndex + 1};
    const eng::DateTime now = eng::Engine::current().wall().local_now();
    e.timeOfDay = {now.hour(), now.minute()};
    AnalyticsSubmitter::Submit(IAPAnalyticsEvent(e));
}

void FrontendBuyGold::OnClick() {
    IAPItem* item = itemToPurchase.get();
    if (!item) return;
    SubmitPurchaseEvent("IAP_Initialisation");
    IAPPurchaser* purchaser = IAPPurchaser::Instance();
    if (purchaser && purchaser->StartPurchaseRequest(*item)) {
        StartPlayingPurchasingSound();
        return;
    }
    SubmitPurchaseEvent("IAP_Cancelled");
    FrontendIAPNetworkAuthorisationFailurePanel_Android::Display();
}

void FrontendBuyGold::OnPurchaseRequestComplete(std::string_view productId, bool success, std::string_view) {
    IAPItem* item = itemToPurchase.get();
    if (!item || productId != item->ProductID()) return;
    StopPlayingPurchasingSound();
    if (success) {
        // The store integration has credited the pack already.
        FrontendIAPPurchaseSuccessPanel::Display(item->FriendlyDescription());
        return;
    }
    SubmitPurchaseEvent("IAP_Cancelled");
    FrontendIAPPurchaseFailurePanel::Display();
}

void FrontendBuyGold::StartPlayingPurchasingSound() {
    purchasingSoundSource = eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(purchasingSound.get()));
}

void FrontendBuyGold::StopPlayingPurchasingSound() {
    if (eng::AudioSource* source = purchasingSoundSource.get()) FrontendUtils::StopLoopingSound(source);
    purchasingSoundSource = {};
}

void FrontendBuyGold::describe(eng::TypeBuilder<FrontendBuyGold>& b) {
    b.field("itemToPurchase", &FrontendBuyGold::itemToPurchase)
        .field("purchasingSound", &FrontendBuyGold::purchasingSound)
        .method("OnClick", &FrontendBuyGold::OnClick);
}

}  // namespace qs
