// The endless run's analytics collector: each finished wave of the run, and only waves, is
// counted and submitted with its number.
#include "analytics/collectors/endless_analytics_submitter.hpp"

#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

TEST(EndlessAnalyticsSubmitter, SubmitsEachFinishedWaveWithItsNumberAndPassesOverOtherSteps) {
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    auto* submitter = sim.world().create_object("Analytics")->add<qs::EndlessAnalyticsSubmitter>();
    qs::FlowToLinearWaveParameters wave;
    qs::FlowBossWaveParameters boss;
    qs::FlowToDelayParameters delay;
    for (qs::FlowParameters* finished :
         {static_cast<qs::FlowParameters*>(&wave), static_cast<qs::FlowParameters*>(&delay),
          static_cast<qs::FlowParameters*>(nullptr), static_cast<qs::FlowParameters*>(&boss)})
        submitter->OnEndlessWaveComplete(finished);
    const std::vector<qs::RecordedAnalyticsEvent> events = session.Named();
    ASSERT_EQ(events.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[size_t(i)].name, "Endless.Wave_Completed");
        const auto& attributes = events[size_t(i)].attributes;
        EXPECT_NE(std::find(attributes.begin(), attributes.end(),
                            std::pair<std::string, std::string>{"WaveNumber", std::to_string(i + 1)}),
                  attributes.end());
    }
    EXPECT_EQ(submitter->wavesCompleted, 2);
}

TEST(EndlessAnalyticsSubmitter, ReportsEachReviveAnswerWithTheWaveBeingFought) {
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    auto* submitter = sim.world().create_object("Analytics")->add<qs::EndlessAnalyticsSubmitter>();
    qs::FlowToLinearWaveParameters wave;
    submitter->OnEndlessWaveComplete(&wave);
    submitter->OnEndlessWaveComplete(&wave);
    submitter->OnReviveResult(true);
    submitter->OnReviveResult(false);
    std::vector<qs::RecordedAnalyticsEvent> deaths;
    for (const qs::RecordedAnalyticsEvent& e : session.Named())
        if (e.name == "Endless.Death") deaths.push_back(e);
    ASSERT_EQ(deaths.size(), 2u);
    using Attr = std::pair<std::string, std::string>;
    const char* answers[] = {"True", "False"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& attributes = deaths[i].attributes;
        ASSERT_GE(attributes.size(), 3u);
        EXPECT_EQ(attributes[1], (Attr{"EndlessWaveReached", "3"}));
        EXPECT_EQ(attributes[2], (Attr{"DidRevive", answers[i]}));
    }
}

}  // namespace
