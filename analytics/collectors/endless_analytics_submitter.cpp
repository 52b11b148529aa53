#include "analytics/collectors/endless_analytics_submitter.hpp"

#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/types/types.hpp"
#include "levels/level_flow.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void EndlessAnalyticsSubmitter::OnEndlessWaveComplete(FlowParameters* parameters) {
    if (!parameters || !parameters->IsWave()) return;
    ++wavesCompleted;
    AnalyticsSubmitter::Submit(RecordedAnalyticsEvent{WaveCompletedEvent,
                                                      {{"SessionID", std::to_string(AnalyticsSubmitter::SessionID())},
                                                       {"WaveNumber", std::to_string(wavesCompleted)}}});
}

void EndlessAnalyticsSubmitter::OnReviveResult(bool accepted) {
    RecordedAnalyticsEvent event{DiedEvent,
                                 {{"SessionID", std::to_string(AnalyticsSubmitter::SessionID())},
                                  {"EndlessWaveReached", std::to_string(wavesCompleted + 1)},
                                  {"DidRevive", accepted ? "True" : "False"}}};
    if (LevelManager* levels = LevelManager::InstanceIfExists()) {
        const LevelAnalytics& counts = levels->Analytics();
        event.attributes.emplace_back("EnemyMisses", std::to_string(counts.PlayerEvades));
        event.attributes.emplace_back("NumPunchesContacted", std::to_string(counts.PlayerPunchesHit));
        event.attributes.emplace_back("NumKicksContacted", std::to_string(counts.PlayerKicksHitTotal()));
        event.attributes.emplace_back("NumWeaponsContacted", std::to_string(counts.PlayerWeaponHit));
    }
    AICoordinator* coordinator = ExistingInstance<AICoordinator>();
    event.attributes.emplace_back("EnemiesOnScreen", std::to_string(coordinator ? coordinator->GetEnemyCount() : 0));
    AnalyticsSubmitter::Submit(std::move(event));
}

void EndlessAnalyticsSubmitter::describe(eng::TypeBuilder<EndlessAnalyticsSubmitter>& b) {
    b.field("wavesCompleted", &EndlessAnalyticsSubmitter::wavesCompleted);
}

}  // namespace qs
