/*
 * Adds one player jump or crouch to the level's statistics when the action runs; without a level
 * manager, or with the kind left at None, it just ends.
 */
#include "analytics/collectors/add_analytics_counter.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

ActionRoutine AddAnalyticsCounter::Run(GameObjectContext) {
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (levels && Analytics == AnalyticsType::Jump) levels->OnPlayerJumped();
    if (levels && Analytics == AnalyticsType::Crouch) levels->OnPlayerCrouched();
    co_return;
}

void AddAnalyticsCounter::describe(eng::TypeBuilder<AddAnalyticsCounter>& b) {
    b.field("Analytics", &AddAnalyticsCounter::Analytics);
}

}  // namespace qs
