#pragma once
// The adapter between the analytics model and the analytics and in-app messaging service SDK.
// Class-wide, the first read of its component or of the tuning container starts the service on
// "_singleton_SwrveAnalytics" (once per engine) and makes the container; it also rounds tuned
// prices. As a provider in a hub's list it maps events, user updates and currency reports onto
// the SDK and reports the tuning groups it receives. The hub does not list it in this build.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analytics/core/analytics_solution_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "engine/core/delegate.hpp"

namespace qs {

class SwrveComponent;

class SwrveAnalyticsProvider final : public IAnalyticsSolutionProvider {
public:
    // Never null; one per Engine.
    static qs::AbTestContainer* AbTestContainer();
    // The container when one has been made, without making it (teardown paths).
    static qs::AbTestContainer* AbTestContainerIfMade();
    // Null without a world to put it in.
    static qs::SwrveComponent* SwrveComponent();
    static std::string GetSwrveAppStore() { return "google"; }

    // Rounds a tuned figure to two significant steps of its decade so values group well: below
    // 100 to the nearest whole, then half up to a multiple of a two-hundredth of the next power
    // of ten (nearest 5 below 1000, nearest 50 below 10000, ...). Tuning comes from outside:
    // NaN gives 0 and a result beyond the 64-bit range stops at the range's limit.
    static std::int64_t RoundIt(double x);

    ~SwrveAnalyticsProvider() override;

    std::string Name() const override { return "Swrve"; }
    // Nothing sends these: they do nothing and log one error naming the operation.
    void SubmitEvent(std::span<const std::string> values) override;
    void SubmitEvent(StatTier tier, std::span<const std::string> values) override;
    // Tier-one events stay out of the service.
    void SubmitEvent(const IAnalyticsEvent& analyticsEvent) override;
    void SubmitUserUpdateEvent(const IAnalyticsEvent& analyticsEvent) override;
    // Zero amounts are not reported.
    void SubmitCurrencySpend(std::string_view item, std::string_view currency, int32_t cost, int32_t quantity) override;
    void SubmitCurrencyBuy(std::string_view paymentProvider, std::string_view productId,
                           std::string_view rewardCurrency, int32_t rewardAmount, std::string_view localCurrency,
                           double localCost) override;
    void SubmitCurrencyEarned(std::string_view currency, int32_t amount) override;
    // Sends the "User" update, then listens to the tuning container.
    void OnSessionStarting() override;
    void OnSessionEnding() override {}
    std::string GetNamedEventJson(const AnalyticsEvent&) override { return ""; }
    // Stops listening to the tuning container.
    void Dispose() override;

    // The tuning container's data-changed handler: the groups received, straight to the SDK.
    void QueueUpAbTestDataChanged();

private:
    qs::AbTestContainer* subscribed_ = nullptr;
    eng::Event<>::Handler tuningChanged_;
};

}  // namespace qs
