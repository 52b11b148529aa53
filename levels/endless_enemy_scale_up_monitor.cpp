/*
 * Raises the enemies' health and damage scales by fixed steps as waves are finished and passes
 * them to EnemyScaleUpManager. The scales grow by addition from their initial values, which
 * on_start sends once before counting begins.
 */
#include "levels/endless_enemy_scale_up_monitor.hpp"

#include "enemies/enemy_scale_up_manager.hpp"
#include "engine/types/types.hpp"
#include "levels/level_flow.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void EndlessEnemyScaleUpMonitor::on_start() {
    player = CustomisationPlayer::GetPersistentInstance();
    currentHealthScale = initialHealthScale;
    currentDamageScale = initialDamageScale;
    SendScales();
    waveNumber = 0;
}

void EndlessEnemyScaleUpMonitor::OnEndlessWaveComplete(FlowParameters* parameters) {
    if (!parameters || !parameters->IsWave()) return;
    ++waveNumber;
    // With perWave at 3, waves 3, 6 and 9 raise the scales. A perWave of 0 or less turns growth
    // off and keeps the modulo from dividing by zero.
    if (perWave <= 0 || waveNumber % perWave != 0) return;
    currentHealthScale += healthStep;
    currentDamageScale += damageStep;
    SendScales();
}

void EndlessEnemyScaleUpMonitor::SendScales() {
    EnemyScaleUpManager* manager = EnemyScaleUpManager::Instance();
    if (!manager) return;
    // The modifier goes only into the values sent, so it does not compound in the stored scales.
    const float strength = player ? player->GetEnemyStrengthModifier() : 1.0f;
    manager->UpdateCurrentEndlessScaleUp(strength * currentHealthScale, strength * currentDamageScale);
}

void EndlessEnemyScaleUpMonitor::describe(eng::TypeBuilder<EndlessEnemyScaleUpMonitor>& b) {
    b.field("initialHealthScale", &EndlessEnemyScaleUpMonitor::initialHealthScale)
        .field("initialDamageScale", &EndlessEnemyScaleUpMonitor::initialDamageScale);
}

}  // namespace qs
