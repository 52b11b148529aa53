/*
 * Compares, on a repeating timer, the time an enemy has spent in its state with a list of limits,
 * and switches the state when one is exceeded. Starting finds the controller on the same object
 * and sets the timer going. The timer calls the check by name, so that string must match the one
 * registered in the type description.
 */
#include "enemies/enemy_controller_watchdog.hpp"

#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void EnemyControllerWatchdogParameters::describe(eng::TypeBuilder<EnemyControllerWatchdogParameters>& b) {
    b.field("TrappedState", &EnemyControllerWatchdogParameters::TrappedState)
        .field("TriggerDuration", &EnemyControllerWatchdogParameters::TriggerDuration)
        .field("CorrectState", &EnemyControllerWatchdogParameters::CorrectState);
}

void EnemyControllerWatchdog::on_start() {
    enemyController = eng::Ref<EnemyController>(object().get<EnemyController>());
    invoke_repeating("CheckWatchdogs", eng::Engine::current().random().range(0.0f, 1.0f), CheckTime);
}

void EnemyControllerWatchdog::CheckWatchdogs() {
    EnemyController* enemy = enemyController.get();
    // With no controller to watch, the timer goes on firing and does nothing.
    if (!enemy) return;
    for (const EnemyControllerWatchdogParameters& entry : Watchdogs)
        if (enemy->IsInState(entry.TrappedState.get()) && enemy->TimeInCurrentState() > entry.TriggerDuration)
            enemy->ChangeState(entry.CorrectState.get());
}

void EnemyControllerWatchdog::describe(eng::TypeBuilder<EnemyControllerWatchdog>& b) {
    b.field("CheckTime", &EnemyControllerWatchdog::CheckTime)
        .field("Watchdogs", &EnemyControllerWatchdog::Watchdogs)
        .method("CheckWatchdogs", &EnemyControllerWatchdog::CheckWatchdogs);
}

}  // namespace qs
