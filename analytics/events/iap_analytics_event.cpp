#include "analytics/events/iap_analytics_event.hpp"

#include <fmt/format.h>

#include "analytics/events/endless_discovery_events.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct RealMoneyConversion {
    float ukPriceSpent = 0;
    bool convertedPlayer = false;
    int convertedPurchaseOffset = -1;
};
RealMoneyConversion& realMoneyConversion() { return eng::engine_local<RealMoneyConversion>(); }

constexpr std::string_view kHasBoughtCurrencyKey = "HasBoughtCurrency";

std::string IapEventSeconds(std::chrono::milliseconds t) {
    return AnalyticsWholeSecondsText(double(t.count()) / 1000.0);
}
}  // namespace

float& AnalyticsSubmitter::UKPriceSpent() { return realMoneyConversion().ukPriceSpent; }
bool& AnalyticsSubmitter::ConvertedPlayer() { return realMoneyConversion().convertedPlayer; }
int& AnalyticsSubmitter::ConvertedPurchaseOffset() { return realMoneyConversion().convertedPurchaseOffset; }

void AnalyticsSubmitter::SubmitGoldBought(float ukPrice) {
    UKPriceSpent() += ukPrice;
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Prefs* prefs = engine ? engine->prefs_or_null() : nullptr;
    if (prefs && prefs->get_int(kHasBoughtCurrencyKey) == 0) {
        prefs->set_int(kHasBoughtCurrencyKey, 1);
        ConvertedPlayer() = true;
        ConvertedPurchaseOffset() = PurchaseID();
    } else if (ConvertedPurchaseOffset() < 0) {
        ConvertedPurchaseOffset() = PurchaseID();
    }
}

IAPAnalyticsEvent IAPAnalyticsEvent::Current(std::string postfix) {
    IAPAnalyticsEvent e;
    e.postfix = std::move(postfix);
    e.sessionId = AnalyticsSubmitter::SessionID();
    e.cumulativeGameTime = IapEventSeconds(CumulativeGameTime::CurrentCumulativeTime());
    e.cumulativeMissionTime = IapEventSeconds(CumulativeMissionTime::CurrentCumulativeTime());
    e.cumulativeEndlessModeTime = IapEventSeconds(CumulativeEndlessModeTime::CurrentCumulativeTime());
    return e;
}

RecordedAnalyticsEvent IAPAnalyticsEvent::ToEvent() const {
    return {"purchase." + postfix,
            {{"SessionID", sessionId},
             {"LocalCurrency", localCurrency},
             {"LocalCost", fmt::format("{}", localCost)},
             {"PlayerLevel", std::to_string(playerLevel)},
             {"CampaignProgress", progress.Text()},
             {"TimeOfDay", timeOfDay.Text()},
             {"CumulativeGameTime", cumulativeGameTime},
             {"CumulativeMissionTime", cumulativeMissionTime},
             {"CumulativeEndlessModeTime", cumulativeEndlessModeTime}}};
}

}  // namespace qs
