/*
 * Stops input, the level timer and enemy attacks together when the token manager turns active, and
 * starts them again when it turns inactive. The constructor joins one static handler to each of
 * the two events. A handler looks its three managers up when it runs and passes over one that does
 * not exist, so the mode can be switched without a level.
 */
#include "levels/cinematic_mode.hpp"

#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "levels/level_manager.hpp"

namespace qs {

CinematicMode::CinematicMode() {
    tokenManager.Activated.add(&CinematicMode::OnCinematicModeStarted);
    tokenManager.Deactivated.add(&CinematicMode::OnCinematicModeStopped);
}

void CinematicMode::OnCinematicModeStarted() {
    if (InputFacade* input = ExistingInstance<InputFacade>()) input->SetInputDisabled(true);
    // The timer itself, not the manager's pause: a cinematic is no pause of the level.
    if (LevelManager* level = LevelManager::InstanceIfExists()) level->LevelTime().SetPauseTimeinLevel(true);
    if (AICoordinator* coordinator = ExistingInstance<AICoordinator>()) coordinator->StopAllEnemiesAttacking();
}

void CinematicMode::OnCinematicModeStopped() {
    if (InputFacade* input = ExistingInstance<InputFacade>()) input->SetInputDisabled(false);
    if (LevelManager* level = LevelManager::InstanceIfExists()) level->LevelTime().SetPauseTimeinLevel(false);
    if (AICoordinator* coordinator = ExistingInstance<AICoordinator>()) coordinator->EnableAllEnemy();
}

}  // namespace qs
