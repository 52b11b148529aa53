/*
 * Counts an endless run's finished waves and submits one event for each.
 */
#include "analytics/endless_analytics_submitter.hpp"

#include <string>

#include "analytics/analytics_submitter.hpp"
#include "engine/types/types.hpp"
#include "levels/level_flow.hpp"

namespace qs {

void EndlessAnalyticsSubmitter::OnEndlessWaveComplete(FlowParameters* parameters) {
    if (!parameters || !parameters->IsWave()) return;
    // Counted before the event is built, so the first completed wave reports WaveNumber 1, not 0;
    // null parameters and other steps leave the count alone.
    ++wavesCompleted;
    AnalyticsSubmitter::Submit(AnalyticsEvent{
        WaveCompletedEvent,
        {{"SessionID", AnalyticsSubmitter::SessionID()}, {"WaveNumber", std::to_string(wavesCompleted)}}});
}

void EndlessAnalyticsSubmitter::describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b) {
    b.field("wavesCompleted", &EndlessAnalyticsSubmitter::wavesCompleted);
}

}  // namespace qs
