#pragma once
// "purchase." + a postfix ("IAP_Initialisation", "IAP_Cancelled"): a real-money purchase begun
// or given up, with where the player stood and when.
#include <string>

#include "analytics/events/currency_events.hpp"

namespace qs {

struct IAPAnalyticsEvent {
    std::string postfix;
    std::string sessionId;
    std::string localCurrency;  // the device region's currency symbol
    double localCost = -1;      // -1 when no price is known
    int playerLevel = 1;
    CampaignProgress progress;
    TimeOfDay timeOfDay;
    // Cumulative game, mission and endless-mode times, as their attribute texts.
    std::string cumulativeGameTime, cumulativeMissionTime, cumulativeEndlessModeTime;

    // The session and the three cumulative times as they are now; the rest left to the caller.
    static IAPAnalyticsEvent Current(std::string postfix);
    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
