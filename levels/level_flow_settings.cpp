/*
 * Applies one value per step in Start and leaves completion to the shared Update. When the
 * coordinator or spawn parameters are absent, the change is skipped and the step still completes.
 */
#include "levels/level_flow_settings.hpp"

#include "enemies/ai_coordinator.hpp"
#include "levels/spawn_parameters.hpp"

namespace qs {

void LevelFlowSettingsStep::Update(float) {
    if (Completed.empty()) return;
    // A handler may drop the last outside reference to this step; this one keeps it alive until
    // Completed is cleared.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

void LevelFlowSetEnemySpeeds::Start() {
    if (AICoordinator* coordinator = AICoordinator::Instance()) coordinator->SetAttackSpeeds(Speeds);
}

void LevelFlowSetEnemyTimings::Start() {
    if (AICoordinator* coordinator = AICoordinator::Instance()) coordinator->SetAttackTimings(Timings);
}

void LevelFlowSetSpawnSide::Start() {
    if (SpawnParameters* settings = SpawnParameters::Instance()) settings->ValidSpawnSides = SpawnSides;
}

void LevelFlowSetMaxEnemies::Start() {
    if (SpawnParameters* settings = SpawnParameters::Instance()) settings->MaxEnemiesOnscreen = MaxEnemies;
}

}  // namespace qs
