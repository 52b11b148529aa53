#pragma once
// "purchase." + a postfix ("IAP_Initialisation", "IAP_Cancelled"): a real-money purchase begun
// or given up, with where the player stood and when.
#include <string_view>

#include "analytics/events/currency_events.hpp"

namespace qs {

class IAPAnalyticsEvent : public AnalyticsEvent {
public:
    IAPAnalyticsEvent(std::string_view eventNamePostfix, AA::SessionID session, AA::LocalCurrency localCurrency,
                      AA::LocalCost localCost, AA::PlayerLevel level, AA::CampaignProgress progress,
                      AA::TimeOfDay timeOfDay, AA::CumulativeGameTime gameTime, AA::CumulativeMissionTime missionTime,
                      AA::CumulativeEndlessModeTime endlessTime);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
