#pragma once
// The recording stand-in for a provider: every call it receives is appended, in order, to a
// record its owner holds, with the event's name, tier and texts copied out at that moment.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/core/analytics_solution_provider.hpp"
#include "analytics/core/stat_tier.hpp"

namespace qs {

enum class AnalyticsProviderOperation {
    SubmitValues,
    SubmitTieredValues,
    SubmitEvent,
    SubmitUserUpdateEvent,
    SubmitCurrencySpend,
    SubmitCurrencyBuy,
    SubmitCurrencyEarned,
    OnSessionStarting,
    OnSessionEnding,
    GetNamedEventJson,
    Dispose,
};

// An event as a provider received it: its name, tier and (id, text) pairs in attribute order. An
// absent text is recorded as the empty text.
struct RecordedAnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    StatTier tier = StatTier::TierTwo;
};

// One provider call. Fields an operation has no argument for stay at their defaults; `item` holds
// the spend's item or the buy's product, `currency` the spent, earned or rewarded currency,
// `amount` the earned or rewarded amount.
struct RecordedAnalyticsCall {
    AnalyticsProviderOperation operation = AnalyticsProviderOperation::SubmitEvent;
    RecordedAnalyticsEvent event;
    std::vector<std::string> values;
    std::string item;
    std::string currency;
    int32_t cost = 0;
    int32_t quantity = 0;
    int32_t amount = 0;
    std::string paymentProvider;
    std::string localCurrency;
    double localCost = 0;
};

class RecordingAnalyticsProvider : public IAnalyticsSolutionProvider {
public:
    // `record` must outlive the provider.
    explicit RecordingAnalyticsProvider(std::vector<RecordedAnalyticsCall>& record) : record_(&record) {}

    static RecordedAnalyticsEvent Record(const IAnalyticsEvent& analyticsEvent);

    std::string Name() const override { return "Recording"; }
    void SubmitEvent(std::span<const std::string> values) override;
    void SubmitEvent(StatTier tier, std::span<const std::string> values) override;
    void SubmitEvent(const IAnalyticsEvent& analyticsEvent) override;
    void SubmitUserUpdateEvent(const IAnalyticsEvent& analyticsEvent) override;
    void SubmitCurrencySpend(std::string_view item, std::string_view currency, int32_t cost, int32_t quantity) override;
    void SubmitCurrencyBuy(std::string_view paymentProvider, std::string_view productId,
                           std::string_view rewardCurrency, int32_t rewardAmount, std::string_view localCurrency,
                           double localCost) override;
    void SubmitCurrencyEarned(std::string_view currency, int32_t amount) override;
    void OnSessionStarting() override;
    void OnSessionEnding() override;
    std::string GetNamedEventJson(const AnalyticsEvent& analyticsEvent) override;
    void Dispose() override;

private:
    RecordedAnalyticsCall& Append(AnalyticsProviderOperation operation);

    std::vector<RecordedAnalyticsCall>* record_;
};

}  // namespace qs
