#pragma once
// The designers' layout of waves per floor, as scenes and data carry it. No step reads any of it
// at run time; the flow list's wave parameters are what spawn.
#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Where along the floor and how often from the right enemies were meant to come.
struct EnemySpawnSideData {
    float AreaPercentageFromLeft = 0;
    float SpawnFromRightPercentage = 0;

    static void describe(eng::TypeBuilder<EnemySpawnSideData>& b);
};

class GeneralEnemyWaveParameters : public eng::Asset {
public:
    std::vector<EnemySpawnSideData> SpawnSideData;
    int SpawnLaneCount = 3;
    float SpawnLaneSeparationDistance = 0.8f;
    float SpawnDistanceFromPlayer = 5;

    static void describe(eng::TypeBuilder<GeneralEnemyWaveParameters>& b);
};

class EnemyWaveManager;

struct EnemyCombatAreaWave {
    EnemyCombatAreaWave() = default;
    // The manager and the floor's name are not kept.
    EnemyCombatAreaWave(EnemyWaveManager*, const std::string&) {}

    eng::Ref<eng::Object> Floor;
    eng::Ref<eng::Object> FloorStartWave;
    std::vector<eng::AssetRef<WaveTemplate>> Waves;
    float WaveStartDelay = 4;
    std::string FloorName;
    bool Expanded = false;

    static void describe(eng::TypeBuilder<EnemyCombatAreaWave>& b);
};

class EnemyWaveManager : public eng::Behaviour {
public:
    eng::AssetRef<GeneralEnemyWaveParameters> EnemyWaveParameters;
    std::vector<EnemyCombatAreaWave> EnemyCombatAreaWaves;

    static void describe(eng::TypeBuilder<EnemyWaveManager>& b);
};

class EnemyWave : public eng::Behaviour {};

class WaveTimings : public eng::Asset {
public:
    std::vector<float> Timings;
    std::vector<float> Speeds;

    static void describe(eng::TypeBuilder<WaveTimings>& b);
};

class WaveAttackTimings : public eng::Asset {
public:
    std::vector<float> Timings;

    static void describe(eng::TypeBuilder<WaveAttackTimings>& b);
};

}  // namespace qs
