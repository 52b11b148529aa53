#include "analytics/events/currency_events.hpp"

#include <fmt/format.h>

#include "analytics/events/event_text_attribute.hpp"

namespace qs {

std::string CampaignProgress::Text() const { return fmt::format("D{}_T{}_F{}", district, tower, floor); }
std::string TimeOfDay::Text() const { return fmt::format("{:02}:{:02}", hour, minute); }

EarnedCurrencyAnalyticsEvent::EarnedCurrencyAnalyticsEvent(std::string_view currencyName, std::string session,
                                                           int earned, int level, CampaignProgress where,
                                                           TimeOfDay when, int newBalance)
    : AnalyticsEvent("currency_given." + std::string(currencyName),
                     EventTexts({{"SessionID", std::move(session)},
                                 {std::string(currencyName) + "Earned", std::to_string(earned)},
                                 {"PlayerLevel", std::to_string(level)},
                                 {"CampaignProgress", where.Text()},
                                 {"TimeOfDay", when.Text()},
                                 {std::string(currencyName) + "Balance", std::to_string(newBalance)}})),
      currency(currencyName),
      amount(earned) {}

EarnedCashAnalyticsEvent::EarnedCashAnalyticsEvent(std::string session, int cashEarned, int level,
                                                   CampaignProgress where, TimeOfDay when, int newBalance)
    : EarnedCurrencyAnalyticsEvent("Cash", std::move(session), cashEarned, level, where, when, newBalance) {}

EarnedGoldAnalyticsEvent::EarnedGoldAnalyticsEvent(std::string session, int goldEarned, int level,
                                                   CampaignProgress where, TimeOfDay when, int newBalance)
    : EarnedCurrencyAnalyticsEvent("Gold", std::move(session), goldEarned, level, where, when, newBalance) {}

PurchasedAnyAnalyticsEvent::PurchasedAnyAnalyticsEvent(const Values& v)
    : AnalyticsEvent(v.name, EventTexts({{"SessionID", v.sessionId},
                                         {"ProductID", v.productId},
                                         {"PlayerLevel", std::to_string(v.playerLevel)},
                                         {"CampaignProgress", v.progress.Text()},
                                         {"TimeOfDay", v.timeOfDay.Text()},
                                         {"CumulativeGameTime", std::to_string(v.cumulativeGameSec)},
                                         {"CumulativeMissionTime", std::to_string(v.cumulativeMissionSec)},
                                         {"CumulativeEndlessModeTime", std::to_string(v.cumulativeEndlessSec)},
                                         {"IAPPurchaseID", std::to_string(v.purchaseId)},
                                         {"ConvertedID", std::to_string(v.convertedId)},
                                         {"Balance", std::to_string(v.balance)}})) {}

PurchasedCurrencyAnalyticsEvent::PurchasedCurrencyAnalyticsEvent(const Values& v)
    : AnalyticsEvent(v.name, EventTexts({{"SessionID", v.sessionId},
                                         {"Amount", std::to_string(v.amount)},
                                         {"PlayerLevel", std::to_string(v.playerLevel)},
                                         {"CampaignProgress", v.progress.Text()},
                                         {"TimeOfDay", v.timeOfDay.Text()},
                                         {"LocalCost", fmt::format("{}", v.localCost)},
                                         {"CumulativeGameTime", std::to_string(v.cumulativeGameSec)},
                                         {"CumulativeMissionTime", std::to_string(v.cumulativeMissionSec)},
                                         {"CumulativeEndlessModeTime", std::to_string(v.cumulativeEndlessSec)},
                                         {"IAPPurchaseID", std::to_string(v.purchaseId)},
                                         {"PaymentProvider", v.provider},
                                         {"LocalCurrency", v.localCurrency}})) {}

}  // namespace qs
