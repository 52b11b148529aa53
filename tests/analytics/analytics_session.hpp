#pragma once
// The analytics hub in a Sim, on the Sim's preferences and clock, with a recording provider
// after the build's one: every provider list the hub makes (on resume too) reports into the
// record this helper holds. A hub already there (the boot scene's) is set up again instead. The
// session starts unless asked not to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"

namespace qs_analytics_test {

// The text of attribute `id` of a recorded event; an event without it fails the test.
inline std::string AttributeValue(const qs::RecordedAnalyticsEvent& e, std::string_view id) {
    for (const auto& [key, value] : e.attributes)
        if (key == id) return value;
    ADD_FAILURE() << "no " << id << " in " << e.name;
    return {};
}

// A named event of that name and no attributes, where only its place in a sequence matters.
class NamedTestEvent final : public qs::AnalyticsEvent {
public:
    explicit NamedTestEvent(std::string name) : AnalyticsEvent(std::move(name), {}) {}
    void Submit(qs::IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

class AnalyticsSession {
public:
    explicit AnalyticsSession(eng::Sim& sim, bool start = true) {
        register_game_types();
        qs::AnalyticsSubmitter::AddDefaultProviderFactory(
            [this] { return std::make_unique<qs::RecordingAnalyticsProvider>(record); });
        if (qs::AnalyticsSubmitter::AnalyticsSubmitterExists()) {
            // A hub the scenes made: set up again, its new providers include the recording one.
            hub = qs::AnalyticsSubmitter::Instance();
            hub->Setup();
        } else {
            hub = sim.world().create_object("_singleton_AnalyticsSubmitter")->add<qs::AnalyticsSubmitter>();
        }
        if (start) hub->StartSession();
    }
    AnalyticsSession(const AnalyticsSession&) = delete;
    AnalyticsSession& operator=(const AnalyticsSession&) = delete;

    // The named events the providers received, oldest first.
    std::vector<qs::RecordedAnalyticsEvent> Named() const {
        std::vector<qs::RecordedAnalyticsEvent> named;
        for (const qs::RecordedAnalyticsCall& call : record)
            if (call.operation == qs::AnalyticsProviderOperation::SubmitEvent) named.push_back(call.event);
        return named;
    }
    int Count(qs::AnalyticsProviderOperation operation) const {
        int n = 0;
        for (const qs::RecordedAnalyticsCall& call : record) n += call.operation == operation;
        return n;
    }

    std::vector<qs::RecordedAnalyticsCall> record;
    qs::AnalyticsSubmitter* hub = nullptr;
};

}  // namespace qs_analytics_test
