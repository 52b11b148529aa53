/*
 * Takes a currency pack from its labels to the store and back. Creation subscribes the button to
 * the purchaser's answers and to its item's price changes, and destruction undoes both. A tap
 * submits an analytics event, asks the purchaser to start and, if it accepts, leaves a loop
 * playing until the answer for the same product arrives. That answer stops the loop and opens a
 * success or failure panel. The labels are filled from the item by matching object names, at
 * creation and again at each price change.
 */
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
// Both subscribing and unsubscribing build their handler here, so remove is given the same object
// and method that add was given.
IAPPurchaser::PurchaseRequestCompleteDel BuyGoldAnswerHandler(FrontendBuyGold* button) {
    return IAPPurchaser::PurchaseRequestCompleteDel::bind(button, &FrontendBuyGold::OnPurchaseRequestComplete);
}

eng::Event<std::string_view>::Handler BuyGoldPriceHandler(FrontendBuyGold* button) {
    return eng::Event<std::string_view>::Handler::bind(button, &FrontendBuyGold::OnFriendlyAmountChanged);
}

// The word is spliced into the label names that SetLabels looks for, so it has to match the
// scene's spelling. A value outside the three cases gives an empty word.
std::string_view BuyGoldCurrencyName(IAPCurrencyType currency) {
    switch (currency) {
        case IAPCurrencyType::Cash: return "CASH";
        case IAPCurrencyType::Gold: return "GOLD";
        case IAPCurrencyType::Ticket: return "TICKET";
    }
    return {};
}

// substr stops at the end of a shorter text, so a name shorter than the prefix compares unequal
// and does not throw.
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
        // Remembers the item actually subscribed to, so on_destroy leaves that one even if
        // itemToPurchase has been changed since.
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
    // Applied before the currency and the texts are read, so the labels are chosen and filled from
    // the item as it stands after the test.
    item->ApplyABTest();
    SetLabels(object(), BuyGoldCurrencyName(item->Currency));
}

// Walks the tree below the button. With Gold, "Label_GOLD_AMOUNT_2" gets the description,
// "Label_GOLD_TITLE" the name and "Label_MONEY_AMOUNT" the price; other labels keep their text.
// The item must exist, which SetTextOfChildLabels has checked.
void FrontendBuyGold::SetLabels(eng::Object& at, std::string_view currency) {
    for (eng::Object* child : at.children()) {
        // An inactive child is passed over with everything below it.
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
        // Descends whether or not the child has a label itself, so plain grouping objects do not
        // hide the labels under them.
        SetLabels(*child, currency);
    }
}

// The text sent with the event is ignored, because every matching label is read afresh from the
// item.
void FrontendBuyGold::OnFriendlyAmountChanged(std::string_view) { SetTextOfChildLabels(); }

namespace {
double BuyGoldLocalCost(IAPItem& item) {
    Decimal price;
    // A cost of -1 marks a price the item could not give, which keeps it apart from a price of
    // zero.
    return item.TryGetPrice(price) ? price.to_double() : -1.0;
}

// The time of day comes from the caller so that two events can share one moment; the session,
// level, progress and play times are read at the call.
void SubmitIAPEvent(std::string_view postfix, double localCost, const AnalyticsAttributes::TimeOfDay& timeOfDay) {
    namespace AA = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(IAPAnalyticsEvent(
        postfix, AA::SessionID::CurrentID(), AA::LocalCurrency(AA::RealWorldCurrencyUsed::LocalCurrency().Value()),
        AA::LocalCost(localCost), AA::PlayerLevel::CurrentLevel(), AA::CampaignProgress::CurrentProgress(), timeOfDay,
        AA::CumulativeGameTime::CurrentCumulativeTime(), AA::CumulativeMissionTime::CurrentCumulativeTime(),
        AA::CumulativeEndlessModeTime::CurrentCumulativeTime()));
}
}  // namespace

// Dereferences the item unchecked, so the caller must have made sure there is one.
void FrontendBuyGold::SubmitPurchaseEvent(std::string_view postfix) {
    SubmitIAPEvent(postfix, BuyGoldLocalCost(*itemToPurchase.get()),
                   AnalyticsAttributes::TimeOfDay::CurrentLocalTime());
}

void FrontendBuyGold::OnClick() {
    IAPItem* item = itemToPurchase.get();
    if (!item) return;
    // A request the store refuses at once is reported as given up at the moment it was begun.
    const double localCost = BuyGoldLocalCost(*item);
    const AnalyticsAttributes::TimeOfDay begun = AnalyticsAttributes::TimeOfDay::CurrentLocalTime();
    SubmitIAPEvent("IAP_Initialisation", localCost, begun);
    IAPPurchaser* purchaser = IAPPurchaser::Instance();
    // The loop starts once the request is accepted. A refusal, or having no purchaser, falls
    // through to the cancelled event, which reuses the cost and time taken above.
    if (purchaser && purchaser->StartPurchaseRequest(*item)) {
        StartPlayingPurchasingSound();
        return;
    }
    SubmitIAPEvent("IAP_Cancelled", localCost, begun);
    FrontendIAPNetworkAuthorisationFailurePanel_Android::Display();
}

void FrontendBuyGold::OnPurchaseRequestComplete(std::string_view productId, bool success, std::string_view) {
    IAPItem* item = itemToPurchase.get();
    // The purchaser's answer can concern another button's pack, so a different product id is
    // ignored and leaves this button's loop alone.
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
    // Emptying the reference makes a second call do nothing, as when the button is destroyed after
    // its answer has come.
    purchasingSoundSource = {};
}

void FrontendBuyGold::describe(eng::TypeBuilder<FrontendBuyGold>& b) {
    b.field("itemToPurchase", &FrontendBuyGold::itemToPurchase)
        .field("purchasingSound", &FrontendBuyGold::purchasingSound)
        .method("OnClick", &FrontendBuyGold::OnClick);
}

}  // namespace qs
