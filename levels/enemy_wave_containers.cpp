/*
 * Registers the members of the wave layout records with the engine's type builder, each under a
 * text name. Records nest: the manager lists its area waves, and the general parameters list their
 * side data, each element type having a describe of its own. The full builder type is included
 * here because the header only declares it.
 */
#include "levels/enemy_wave_containers.hpp"

#include "engine/types/types.hpp"

namespace qs {

void EnemySpawnSideData::describe(eng::TypeBuilder<EnemySpawnSideData>& b) {
    b.field("AreaPercentageFromLeft", &EnemySpawnSideData::AreaPercentageFromLeft)
        .field("SpawnFromRightPercentage", &EnemySpawnSideData::SpawnFromRightPercentage);
}

void GeneralEnemyWaveParameters::describe(eng::TypeBuilder<GeneralEnemyWaveParameters>& b) {
    b.field("SpawnSideData", &GeneralEnemyWaveParameters::SpawnSideData)
        .field("SpawnLaneCount", &GeneralEnemyWaveParameters::SpawnLaneCount)
        .field("SpawnLaneSeparationDistance", &GeneralEnemyWaveParameters::SpawnLaneSeparationDistance)
        .field("SpawnDistanceFromPlayer", &GeneralEnemyWaveParameters::SpawnDistanceFromPlayer);
}

// Waves holds references to template assets, not the templates themselves. FloorName has to be
// filled through this field or by hand, since the constructor that takes a name discards it.
void EnemyCombatAreaWave::describe(eng::TypeBuilder<EnemyCombatAreaWave>& b) {
    b.field("Floor", &EnemyCombatAreaWave::Floor)
        .field("FloorStartWave", &EnemyCombatAreaWave::FloorStartWave)
        .field("Waves", &EnemyCombatAreaWave::Waves)
        .field("WaveStartDelay", &EnemyCombatAreaWave::WaveStartDelay)
        .field("FloorName", &EnemyCombatAreaWave::FloorName)
        .field("Expanded", &EnemyCombatAreaWave::Expanded);
}

void EnemyWaveManager::describe(eng::TypeBuilder<EnemyWaveManager>& b) {
    b.field("EnemyWaveParameters", &EnemyWaveManager::EnemyWaveParameters)
        .field("EnemyCombatAreaWaves", &EnemyWaveManager::EnemyCombatAreaWaves);
}

// Timings and Speeds are separate lists, and nothing here keeps them to the same length.
void WaveTimings::describe(eng::TypeBuilder<WaveTimings>& b) {
    b.field("Timings", &WaveTimings::Timings).field("Speeds", &WaveTimings::Speeds);
}

void WaveAttackTimings::describe(eng::TypeBuilder<WaveAttackTimings>& b) {
    b.field("Timings", &WaveAttackTimings::Timings);
}

}  // namespace qs
