/*
 * Builds the names and attribute lists of the currency events and sends the spend report of a
 * single-item purchase. Each constructor hands its attributes to AttributeListOf in the order the
 * event lists them, and the base class AnalyticsEvent receives the finished name and list. The
 * earned and single-item events also keep plain copies of their figures, because their Submit
 * passes those to the provider as separate arguments. The other events carry everything in the
 * list.
 */
#include "analytics/events/currency_events.hpp"

#include <fmt/format.h>

#include "analytics/events/event_attributes.hpp"

namespace qs {

namespace {
// Gives the name used in the provider's spend report. Cash is the only value tested, so anything
// else, including a currency type added later, comes out as "Gold".
std::string_view CurrencyName(AA::CurrencyUsed::CurrencyType type) {
    return type == AA::CurrencyUsed::CurrencyType::Cash ? "Cash" : "Gold";
}
}  // namespace

// The base class is built before the member, so cashEarned is read twice: first for the attribute
// list, then for the number that Submit reports. It is passed on without a move so that the second
// read still sees the amount. An earning of 250 thus appears both in the list and in cashEarned_.
EarnedCashAnalyticsEvent::EarnedCashAnalyticsEvent(AA::SessionID session, AA::CashEarned cashEarned,
                                                   AA::PlayerLevel level, AA::CampaignProgress progress,
                                                   AA::TimeOfDay timeOfDay, AA::TotalCurrentCurrency total)
    : AnalyticsEvent("currency_given.Cash", AttributeListOf(session, cashEarned, level, progress, timeOfDay, total)),
      cashEarned_(cashEarned.Value()) {}

// Same steps as the cash event, with the gold amount in the second slot and in goldEarned_.
EarnedGoldAnalyticsEvent::EarnedGoldAnalyticsEvent(AA::SessionID session, AA::GoldEarned goldEarned,
                                                   AA::PlayerLevel level, AA::CampaignProgress progress,
                                                   AA::TimeOfDay timeOfDay, AA::TotalCurrentCurrency total)
    : AnalyticsEvent("currency_given.Gold", AttributeListOf(session, goldEarned, level, progress, timeOfDay, total)),
      goldEarned_(goldEarned.Value()) {}

// The pack id is moved into the list because nothing reads it afterwards. The list carries the
// pack but neither the amount bought nor the price; those belong to PurchasedCashAnalyticsEvent.
PurchasedCashAnyAnalyticsEvent::PurchasedCashAnyAnalyticsEvent(
    AA::SessionID session, AA::CashPurchasedID packId, AA::PlayerLevel level, AA::CampaignProgress progress,
    AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
    AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId, AA::ConvertedGUID convertedId,
    AA::TotalCurrentCurrency total)
    : AnalyticsEvent("purchase.Cash_IAP_Any",
                     AttributeListOf(session, std::move(packId), level, progress, timeOfDay, gameTime, missionTime,
                                     endlessTime, iapPurchaseId, convertedId, total)) {}

// Matches the cash version slot for slot, so a change to one list usually needs the same change
// here.
PurchasedGoldAnyAnalyticsEvent::PurchasedGoldAnyAnalyticsEvent(
    AA::SessionID session, AA::GoldPurchasedID packId, AA::PlayerLevel level, AA::CampaignProgress progress,
    AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
    AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId, AA::ConvertedGUID convertedId,
    AA::TotalCurrentCurrency total)
    : AnalyticsEvent("purchase.Gold_IAP_Any",
                     AttributeListOf(session, std::move(packId), level, progress, timeOfDay, gameTime, missionTime,
                                     endlessTime, iapPurchaseId, convertedId, total)) {}

// The postfix is copied into a std::string because a string_view cannot be added to a literal; the
// caller's text therefore only has to live until the constructor returns. A postfix of "Pack1"
// gives "purchase.Pack1". The last three slots hold the payment provider, the local currency and
// the local cost, in that order.
PurchasedCashAnalyticsEvent::PurchasedCashAnalyticsEvent(
    std::string_view eventNamePostfix, AA::SessionID session, AA::CashPurchased bought, AA::PlayerLevel level,
    AA::CampaignProgress progress, AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime,
    AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
    AA::PaymentProvider paymentProvider, AA::LocalCurrency localCurrency, AA::LocalCost localCost)
    : AnalyticsEvent("purchase." + std::string(eventNamePostfix),
                     AttributeListOf(session, bought, level, progress, timeOfDay, gameTime, missionTime, endlessTime,
                                     iapPurchaseId, std::move(paymentProvider), std::move(localCurrency), localCost)) {}

// Differs from the cash version only in the type of the amount bought. The name does not say which
// currency it was unless the postfix does.
PurchasedGoldAnalyticsEvent::PurchasedGoldAnalyticsEvent(
    std::string_view eventNamePostfix, AA::SessionID session, AA::GoldPurchased bought, AA::PlayerLevel level,
    AA::CampaignProgress progress, AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime,
    AA::CumulativeMissionTime missionTime, AA::CumulativeEndlessModeTime endlessTime, AA::IAPPurchaseID iapPurchaseId,
    AA::PaymentProvider paymentProvider, AA::LocalCurrency localCurrency, AA::LocalCost localCost)
    : AnalyticsEvent("purchase." + std::string(eventNamePostfix),
                     AttributeListOf(session, bought, level, progress, timeOfDay, gameTime, missionTime, endlessTime,
                                     iapPurchaseId, std::move(paymentProvider), std::move(localCurrency), localCost)) {}

// The item is copied into the list, not moved, because inventoryItem_ is filled from it after the
// base class is built; a move here could leave the spend report without an item name. An item
// attribute with no value is kept as an empty string.
PurchasedItemAnalyticsEvent::PurchasedItemAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                                         AA::PurchaseId purchaseId, AA::PlayerLevel level,
                                                         AA::CampaignProgress progress, AA::FloorId floor,
                                                         AA::PurchaseOriginType origin, AA::InventoryItem item,
                                                         AA::InventoryItemCount count, AA::CurrencyUsed currency,
                                                         AA::CurrencySpent spent)
    : AnalyticsEvent(
          "game_purchase." + std::string(eventNamePostfix),
          AttributeListOf(session, purchaseId, level, progress, floor, origin, item, count, currency, spent)),
      inventoryItem_(item.Value().value_or("")),
      inventoryItemCount_(count.Value()),
      currencyUsed_(currency.Value()),
      currencySpent_(spent.Value()) {}

// Cost goes before quantity here, the reverse of the constructor, which takes the count before the
// amount spent. Both are plain integers, so swapping them would still compile. With a count of 3
// and 50 gold spent, the call ends in "Gold", 50, 3.
void PurchasedItemAnalyticsEvent::Submit(IAnalyticsSolutionProvider& provider) const {
    SubmitSpend(provider, inventoryItem_, CurrencyName(currencyUsed_), currencySpent_, inventoryItemCount_);
}

// The item comes second and the purchase id last, whereas the single-item event puts the purchase
// id second. Count, currency and amount are absent, so the item can be moved.
PurchasedAnyItemAnalyticsEvent::PurchasedAnyItemAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session,
                                                               AA::InventoryItem item, AA::PlayerLevel level,
                                                               AA::CampaignProgress progress, AA::FloorId floor,
                                                               AA::PurchaseOriginType origin, AA::PurchaseId purchaseId)
    : AnalyticsEvent("game_purchase." + std::string(eventNamePostfix),
                     AttributeListOf(session, std::move(item), level, progress, floor, origin, purchaseId)) {}

// The fixed name is turned into a std::string explicitly, since a string_view does not convert by
// itself. This list has no player level, unlike the other "game_purchase." events that carry the
// campaign progress.
PurchasedAnyAnalyticsEvent::PurchasedAnyAnalyticsEvent(AA::SessionID session, AA::InventoryItem item,
                                                       AA::CurrencyUsed currency, AA::CampaignProgress progress,
                                                       AA::FloorId floor, AA::PurchaseId purchaseId,
                                                       AA::TotalCurrentCurrency total)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(item), currency, progress, floor, purchaseId, total)) {}

// The converted purchase id comes before the converted GUID, then the balance, and only then the
// time of day and the cumulative times. Player level, progress and floor are not part of this
// event.
ConvertedPurchaseAnalyticsEvent::ConvertedPurchaseAnalyticsEvent(
    AA::SessionID session, AA::InventoryItem item, AA::CurrencyUsed currency,
    AA::ConvertedPurchaseId convertedPurchaseId, AA::ConvertedGUID convertedId, AA::TotalCurrentCurrency total,
    AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
    AA::CumulativeEndlessModeTime endlessTime)
    : AnalyticsEvent(std::string(EventName),
                     AttributeListOf(session, std::move(item), currency, convertedPurchaseId, convertedId, total,
                                     timeOfDay, gameTime, missionTime, endlessTime)) {}

}  // namespace qs
