#include "analytics/events/currency_events.hpp"

#include <fmt/format.h>

namespace qs {

std::string CampaignProgress::Text() const { return fmt::format("D{}_T{}_F{}", district, tower, floor); }
std::string TimeOfDay::Text() const { return fmt::format("{:02}:{:02}", hour, minute); }

RecordedAnalyticsEvent EarnedCurrencyAnalyticsEvent::ToEvent() const {
    return {name,
            {{"SessionID", sessionId},
             {currency + "Earned", std::to_string(amount)},
             {"PlayerLevel", std::to_string(playerLevel)},
             {"CampaignProgress", progress.Text()},
             {"TimeOfDay", timeOfDay.Text()},
             {currency + "Balance", std::to_string(balance)}}};
}

EarnedCurrencyAnalyticsEvent::EarnedCurrencyAnalyticsEvent(std::string_view currencyName, std::string session,
                                                           int earned, int level, CampaignProgress where,
                                                           TimeOfDay when, int newBalance)
    : name("currency_given." + std::string(currencyName)),
      currency(currencyName),
      sessionId(std::move(session)),
      amount(earned),
      playerLevel(level),
      progress(where),
      timeOfDay(when),
      balance(newBalance) {}

EarnedCashAnalyticsEvent::EarnedCashAnalyticsEvent(std::string session, int cashEarned, int level,
                                                   CampaignProgress where, TimeOfDay when, int newBalance)
    : EarnedCurrencyAnalyticsEvent("Cash", std::move(session), cashEarned, level, where, when, newBalance) {}

EarnedGoldAnalyticsEvent::EarnedGoldAnalyticsEvent(std::string session, int goldEarned, int level,
                                                   CampaignProgress where, TimeOfDay when, int newBalance)
    : EarnedCurrencyAnalyticsEvent("Gold", std::move(session), goldEarned, level, where, when, newBalance) {}

RecordedAnalyticsEvent PurchasedAnyAnalyticsEvent::ToEvent() const {
    return {name,
            {{"SessionID", sessionId},
             {"ProductID", productId},
             {"PlayerLevel", std::to_string(playerLevel)},
             {"CampaignProgress", progress.Text()},
             {"TimeOfDay", timeOfDay.Text()},
             {"CumulativeGameTime", std::to_string(cumulativeGameSec)},
             {"CumulativeMissionTime", std::to_string(cumulativeMissionSec)},
             {"CumulativeEndlessModeTime", std::to_string(cumulativeEndlessSec)},
             {"IAPPurchaseID", std::to_string(purchaseId)},
             {"ConvertedID", std::to_string(convertedId)},
             {"Balance", std::to_string(balance)}}};
}

RecordedAnalyticsEvent PurchasedCurrencyAnalyticsEvent::ToEvent() const {
    return {name,
            {{"SessionID", sessionId},
             {"Amount", std::to_string(amount)},
             {"PlayerLevel", std::to_string(playerLevel)},
             {"CampaignProgress", progress.Text()},
             {"TimeOfDay", timeOfDay.Text()},
             {"LocalCost", fmt::format("{}", localCost)},
             {"CumulativeGameTime", std::to_string(cumulativeGameSec)},
             {"CumulativeMissionTime", std::to_string(cumulativeMissionSec)},
             {"CumulativeEndlessModeTime", std::to_string(cumulativeEndlessSec)},
             {"IAPPurchaseID", std::to_string(purchaseId)},
             {"PaymentProvider", provider},
             {"LocalCurrency", localCurrency}}};
}

RecordedAnalyticsEvent IntroMovieAnalyticsEvent::ToEvent() const {
    return {std::string(Name), {{"SessionID", sessionId}, {"TimeViewed", fmt::format("{}", timeViewedSec)}}};
}

}  // namespace qs
