/*
 * Implements every call of the provider interface with an empty body or a fixed answer and keeps
 * no state, so the calls may come in any order and any number. A named event's JSON is "{}", an
 * empty but valid object, so a caller that parses the text still gets a well-formed one.
 */
#pragma once
// The provider the build hands every event to: it sends nothing anywhere.
#include "analytics/core/analytics_solution_provider.hpp"

namespace qs {

class AndroidFlurryAnalyticsProvider final : public IAnalyticsSolutionProvider {
public:
    std::string Name() const override { return "Flurry"; }
    void SubmitEvent(std::span<const std::string>) override {}
    void SubmitEvent(StatTier, std::span<const std::string>) override {}
    void SubmitEvent(const IAnalyticsEvent&) override {}
    void SubmitUserUpdateEvent(const IAnalyticsEvent&) override {}
    void SubmitCurrencySpend(std::string_view, std::string_view, int32_t, int32_t) override {}
    void SubmitCurrencyBuy(std::string_view, std::string_view, std::string_view, int32_t, std::string_view,
                           double) override {}
    void SubmitCurrencyEarned(std::string_view, int32_t) override {}
    void OnSessionStarting() override {}
    void OnSessionEnding() override {}
    std::string GetNamedEventJson(const AnalyticsEvent&) override { return "{}"; }
    void Dispose() override {}
};

}  // namespace qs
