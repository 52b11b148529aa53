#pragma once
// The analytics events of currency earned and bought, and of the intro movie.
#include <chrono>
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

// Campaign progress as district, tower and floor counted from 1.
struct CampaignProgress {
    int district = 1;
    int tower = 1;
    int floor = 1;
    std::string Text() const;  // "D1_T2_F3"
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    std::string Text() const;  // "07:05"
};

// Where the player stands when a currency change is reported.
struct CurrencyReportState {
    int level = 1;
    CampaignProgress progress;
    TimeOfDay timeOfDay;
};

// "currency_given.Cash" or "currency_given.Gold": reports the earning, then itself.
struct EarnedCurrencyAnalyticsEvent : AnalyticsEvent {
    const std::string currency;  // "Cash" or "Gold"
    const int amount;
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitEarned(provider, currency, amount); }

protected:
    EarnedCurrencyAnalyticsEvent(std::string_view currency, std::string sessionId, int amount, int playerLevel,
                                 CampaignProgress progress, TimeOfDay timeOfDay, int balance);
};

struct EarnedCashAnalyticsEvent : EarnedCurrencyAnalyticsEvent {
    EarnedCashAnalyticsEvent(std::string sessionId, int cashEarned, int playerLevel, CampaignProgress progress,
                             TimeOfDay timeOfDay, int balance);
};

struct EarnedGoldAnalyticsEvent : EarnedCurrencyAnalyticsEvent {
    EarnedGoldAnalyticsEvent(std::string sessionId, int goldEarned, int playerLevel, CampaignProgress progress,
                             TimeOfDay timeOfDay, int balance);
};

// "purchase.Gold_IAP_Any" / "purchase.Cash_IAP_Any".
struct PurchasedAnyAnalyticsEvent : AnalyticsEvent {
    struct Values {
        std::string name;
        std::string sessionId;
        std::string productId;
        int playerLevel = 1;
        CampaignProgress progress;
        TimeOfDay timeOfDay;
        int64_t cumulativeGameSec = 0;
        int64_t cumulativeMissionSec = 0;
        int64_t cumulativeEndlessSec = 0;
        int purchaseId = 0;
        int convertedId = 0;
        int balance = 0;
    };
    explicit PurchasedAnyAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// "purchase." followed by the product id.
struct PurchasedCurrencyAnalyticsEvent : AnalyticsEvent {
    struct Values {
        std::string name;
        std::string sessionId;
        int amount = 0;
        int playerLevel = 1;
        CampaignProgress progress;
        TimeOfDay timeOfDay;
        float localCost = 0;
        int64_t cumulativeGameSec = 0;
        int64_t cumulativeMissionSec = 0;
        int64_t cumulativeEndlessSec = 0;
        int purchaseId = 0;
        std::string provider;
        std::string localCurrency;
    };
    explicit PurchasedCurrencyAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
