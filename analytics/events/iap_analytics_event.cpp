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

template <class CumulativeTime>
std::string IapEventSeconds(const CumulativeTime& t) {
    return t.TextValue().value_or("");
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

IAPAnalyticsEvent::Values IAPAnalyticsEvent::Current(std::string postfix) {
    Values e;
    e.postfix = std::move(postfix);
    e.sessionId = std::to_string(AnalyticsSubmitter::SessionID());
    e.cumulativeGameTime = IapEventSeconds(AnalyticsAttributes::CumulativeGameTime::CurrentCumulativeTime());
    e.cumulativeMissionTime = IapEventSeconds(AnalyticsAttributes::CumulativeMissionTime::CurrentCumulativeTime());
    e.cumulativeEndlessModeTime =
        IapEventSeconds(AnalyticsAttributes::CumulativeEndlessModeTime::CurrentCumulativeTime());
    return e;
}

IAPAnalyticsEvent::IAPAnalyticsEvent(const Values& v)
    : AnalyticsEvent("purchase." + v.postfix,
                     EventTexts({{"SessionID", v.sessionId},
                                 {"LocalCurrency", v.localCurrency},
                                 {"LocalCost", fmt::format("{}", v.localCost)},
                                 {"PlayerLevel", std::to_string(v.playerLevel)},
                                 {"CampaignProgress", v.progress.Text()},
                                 {"TimeOfDay", v.timeOfDay.Text()},
                                 {"CumulativeGameTime", v.cumulativeGameTime},
                                 {"CumulativeMissionTime", v.cumulativeMissionTime},
                                 {"CumulativeEndlessModeTime", v.cumulativeEndlessModeTime}})) {}

}  // namespace qs
