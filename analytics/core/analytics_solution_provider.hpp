#pragma once
// One destination of analytics events (an analytics service, a local file, or nothing). The hub
// starts and ends it with its session and hands it every event in between; the event itself picks
// the operations that receive it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analytics/core/stat_tier.hpp"

namespace qs {

class AnalyticsEvent;
class IAnalyticsEvent;

class IAnalyticsSolutionProvider {
public:
    virtual ~IAnalyticsSolutionProvider() = default;

    // The display name ("Local", "Swrve").
    virtual std::string Name() const = 0;
    // A raw event as texts, without and with a tier. Nothing in the game sends these; providers
    // still answer them.
    virtual void SubmitEvent(std::span<const std::string> values) = 0;
    virtual void SubmitEvent(StatTier tier, std::span<const std::string> values) = 0;
    virtual void SubmitEvent(const IAnalyticsEvent& analyticsEvent) = 0;
    // The event's attributes are the player's user properties.
    virtual void SubmitUserUpdateEvent(const IAnalyticsEvent& analyticsEvent) = 0;
    virtual void SubmitCurrencySpend(std::string_view item, std::string_view currency, int32_t cost,
                                     int32_t quantity) = 0;
    virtual void SubmitCurrencyBuy(std::string_view paymentProvider, std::string_view productId,
                                   std::string_view rewardCurrency, int32_t rewardAmount,
                                   std::string_view localCurrency, double localCost) = 0;
    virtual void SubmitCurrencyEarned(std::string_view currency, int32_t amount) = 0;
    virtual void OnSessionStarting() = 0;
    // Called before Dispose.
    virtual void OnSessionEnding() = 0;
    // The provider's own text of a named event, which the hub embeds as a JSON value.
    virtual std::string GetNamedEventJson(const AnalyticsEvent& analyticsEvent) = 0;
    // Releases the provider at the session's end.
    virtual void Dispose() = 0;
};

}  // namespace qs
