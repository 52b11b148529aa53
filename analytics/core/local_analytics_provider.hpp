#pragma once
// A provider that keeps the session's named events and, when the session ends, writes them as
// one comma-separated file for a person to read: "Analytics_<yyyy-MM-dd_HH-mm>.csv" (local
// time) in the data folder, one line per event, "<UTC time>, <tier>, <name>, <attributes>".
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/core/analytics_solution_provider.hpp"
#include "engine/time/wall_clock.hpp"

namespace qs {

class LocalAnalyticsProvider final : public IAnalyticsSolutionProvider {
public:
    struct CachedEvent {
        eng::DateTime TimestampUtc;
        std::vector<std::string> Input;  // the event's name and its attribute text
        StatTier Tier = StatTier::TierTwo;
    };

    // `clock` gives the events' times and the file's name, and must outlive the provider.
    LocalAnalyticsProvider(std::filesystem::path dataFolder, const eng::WallClock& clock);

    std::string Name() const override { return "Local"; }
    void SubmitEvent(std::span<const std::string>) override {}
    void SubmitEvent(StatTier, std::span<const std::string>) override {}
    // Keeps the event with its ToJson text stripped of every brace.
    void SubmitEvent(const IAnalyticsEvent& analyticsEvent) override;
    void SubmitUserUpdateEvent(const IAnalyticsEvent&) override {}
    void SubmitCurrencySpend(std::string_view, std::string_view, int32_t, int32_t) override {}
    void SubmitCurrencyBuy(std::string_view, std::string_view, std::string_view, int32_t, std::string_view,
                           double) override {}
    void SubmitCurrencyEarned(std::string_view, int32_t) override {}
    void OnSessionStarting() override {}
    void OnSessionEnding() override {}
    std::string GetNamedEventJson(const AnalyticsEvent&) override { return "{}"; }
    // Writes the file, replacing one of the same name. A file that cannot be written is logged
    // as one error naming it and the reason; nothing is thrown.
    void Dispose() override;

    const std::vector<CachedEvent>& CachedEvents() const { return cachedEvents_; }
    // The file a session ending now writes.
    std::filesystem::path FilePath() const;

private:
    void WriteCachedDataToDisk();

    std::filesystem::path dataFolder_;
    const eng::WallClock* clock_;
    std::vector<CachedEvent> cachedEvents_;
};

}  // namespace qs
