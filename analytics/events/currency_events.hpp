/*
 * Declares one class per currency event, each a kind of AnalyticsEvent whose name and attributes
 * are fixed at construction. Sending goes through the virtual Submit, which receives the provider
 * to report to. The two earned events and the single-item purchase go through SubmitEarned or
 * SubmitSpend, so the provider also gets the figures as currency data; the other events call
 * SubmitNamed alone. To add an event, choose between these two routes and write its constructor in
 * the matching source file.
 */
#pragma once
// The analytics events of currency earned, bought with real money and spent in the game's shops,
// and of the intro movie. Each takes its name's variable part first (where it has one), then one
// attribute per slot in the event's order.
#include <chrono>
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"

namespace qs {

namespace AA = AnalyticsAttributes;

// "currency_given.Cash": reports the earning to the provider, then itself.
class EarnedCashAnalyticsEvent : public AnalyticsEvent {
public:
    // The amount is taken from the attribute once, here; the event offers no way to change it
    // later.
    EarnedCashAnalyticsEvent(AA::SessionID session, AA::CashEarned cashEarned, AA::PlayerLevel level,
                             AA::CampaignProgress progress, AA::TimeOfDay timeOfDay, AA::TotalCurrentCurrency total);
    // The same number that Submit reports, for callers that hold the event. The constructor's
    // parameter type needs its AA:: prefix to be told apart from this method.
    int32_t CashEarned() const { return cashEarned_; }
    // The currency is written out as "Cash", the same text CurrencyName gives for cash spent, so
    // earnings and spends fall under one name. An earning of 250 calls SubmitEarned with "Cash"
    // and 250.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitEarned(provider, "Cash", cashEarned_); }

private:
    // Kept beside the attribute list so that Submit has the amount as a number.
    int32_t cashEarned_;
};

// "currency_given.Gold".
class EarnedGoldAnalyticsEvent : public AnalyticsEvent {
public:
    // Takes the same slots as the cash event, with AA::GoldEarned in second place.
    EarnedGoldAnalyticsEvent(AA::SessionID session, AA::GoldEarned goldEarned, AA::PlayerLevel level,
                             AA::CampaignProgress progress, AA::TimeOfDay timeOfDay, AA::TotalCurrentCurrency total);
    int32_t GoldEarned() const { return goldEarned_; }
    // "Gold" must stay equal to the text CurrencyName returns for gold, or earnings and spends
    // would be reported under different currencies.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitEarned(provider, "Gold", goldEarned_); }

private:
    int32_t goldEarned_;
};

// "purchase.Cash_IAP_Any": coins bought with real money, by pack.
class PurchasedCashAnyAnalyticsEvent : public AnalyticsEvent {
public:
    // The pack is given by its id, not by an amount. The purchase id comes before the converted
    // GUID, and the balance is last.
    PurchasedCashAnyAnalyticsEvent(AA::SessionID session, AA::CashPurchasedID packId, AA::PlayerLevel level,
                                   AA::CampaignProgress progress, AA::TimeOfDay timeOfDay,
                                   AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                   AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
                                   AA::ConvertedGUID convertedId, AA::TotalCurrentCurrency total);
    // Sends no currency report: the event goes out by name with its attributes only.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "purchase.Gold_IAP_Any".
class PurchasedGoldAnyAnalyticsEvent : public AnalyticsEvent {
public:
    // Same slots as the cash version, with a gold pack id in second place.
    PurchasedGoldAnyAnalyticsEvent(AA::SessionID session, AA::GoldPurchasedID packId, AA::PlayerLevel level,
                                   AA::CampaignProgress progress, AA::TimeOfDay timeOfDay,
                                   AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                   AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
                                   AA::ConvertedGUID convertedId, AA::TotalCurrentCurrency total);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "purchase." + the pack's analytics id: coins bought, and the price paid.
class PurchasedCashAnalyticsEvent : public AnalyticsEvent {
public:
    // The postfix is copied into the event's name, so a temporary string may be passed. Unlike the
    // "_Any" event, this one takes the amount bought, and ends with the payment details in place
    // of the converted GUID and the balance.
    PurchasedCashAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::CashPurchased bought,
                                AA::PlayerLevel level, AA::CampaignProgress progress, AA::TimeOfDay timeOfDay,
                                AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
                                AA::PaymentProvider paymentProvider, AA::LocalCurrency localCurrency,
                                AA::LocalCost localCost);
    // The price paid travels only as attributes; this call passes the provider no separate
    // purchase figures.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "purchase." + the pack's analytics id, for gold.
class PurchasedGoldAnalyticsEvent : public AnalyticsEvent {
public:
    // Same slots as PurchasedCashAnalyticsEvent, except that the amount is AA::GoldPurchased.
    PurchasedGoldAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::GoldPurchased bought,
                                AA::PlayerLevel level, AA::CampaignProgress progress, AA::TimeOfDay timeOfDay,
                                AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
                                AA::PaymentProvider paymentProvider, AA::LocalCurrency localCurrency,
                                AA::LocalCost localCost);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "game_purchase." + postfix: one item bought in the game's currencies. Reports the spend to the
// provider, then itself.
class PurchasedItemAnalyticsEvent : public AnalyticsEvent {
public:
    // Item, count, currency and amount spent are each used twice: as attributes of the event and
    // as the members that Submit reports.
    PurchasedItemAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::PurchaseId purchaseId,
                                AA::PlayerLevel level, AA::CampaignProgress progress, AA::FloorId floor,
                                AA::PurchaseOriginType origin, AA::InventoryItem item, AA::InventoryItemCount count,
                                AA::CurrencyUsed currency, AA::CurrencySpent spent);
    // Refers to the event's own string, so it must not be kept longer than the event. Empty when
    // the item attribute had no value.
    const std::string& InventoryItem() const { return inventoryItem_; }
    int32_t InventoryItemCount() const { return inventoryItemCount_; }
    // Returns the enum value; its text form is made only when Submit reports the spend.
    AA::CurrencyUsed::CurrencyType CurrencyUsed() const { return currencyUsed_; }
    int32_t CurrencySpent() const { return currencySpent_; }
    // Defined in the source file because it needs the currency name helper, which is private to
    // that file.
    void Submit(IAnalyticsSolutionProvider& provider) const override;

private:
    // An own copy of the text, so the event does not depend on the attribute object it was built
    // from.
    std::string inventoryItem_;
    int32_t inventoryItemCount_;
    AA::CurrencyUsed::CurrencyType currencyUsed_;
    // The cost argument of the spend report, passed ahead of inventoryItemCount_.
    int32_t currencySpent_;
};

// "game_purchase." + the purchase kind's name ("game_purchase.Vest_Any").
class PurchasedAnyItemAnalyticsEvent : public AnalyticsEvent {
public:
    // The postfix names the kind of purchase, while the item attribute says which one it was:
    // "Vest_Any" gives "game_purchase.Vest_Any" for whichever vest was bought.
    PurchasedAnyItemAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::InventoryItem item,
                                   AA::PlayerLevel level, AA::CampaignProgress progress, AA::FloorId floor,
                                   AA::PurchaseOriginType origin, AA::PurchaseId purchaseId);
    // Only the single-item event reports the spend. Doing so here too would count a purchase twice
    // when both events are submitted for it.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "game_purchase.Item_Any": every in-game purchase, with the balance of the currency used.
class PurchasedAnyAnalyticsEvent : public AnalyticsEvent {
public:
    // The whole name is fixed, so the constructor takes no postfix.
    static constexpr std::string_view EventName = "game_purchase.Item_Any";
    // Takes the currency used but not the amount spent; the balance fills the last slot.
    PurchasedAnyAnalyticsEvent(AA::SessionID session, AA::InventoryItem item, AA::CurrencyUsed currency,
                               AA::CampaignProgress progress, AA::FloorId floor, AA::PurchaseId purchaseId,
                               AA::TotalCurrentCurrency total);
    // By name only, so this event adds nothing to the spend figures.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "game_purchase.Converted_User_Purchase": an in-game purchase by a player who has paid real
// money, counted from the first purchase after that.
class ConvertedPurchaseAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "game_purchase.Converted_User_Purchase";
    // Takes both the converted purchase id and the converted GUID, in that order, followed by the
    // balance and the times.
    ConvertedPurchaseAnalyticsEvent(AA::SessionID session, AA::InventoryItem item, AA::CurrencyUsed currency,
                                    AA::ConvertedPurchaseId convertedPurchaseId, AA::ConvertedGUID convertedId,
                                    AA::TotalCurrentCurrency total, AA::TimeOfDay timeOfDay,
                                    AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                                    AA::CumulativeEndlessModeTime endlessTime);
    // Also by name only, for the same reason: it describes a purchase without reporting its spend.
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
