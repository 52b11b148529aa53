#pragma once
// Wave steps: they spawn their enemy list in order, one an update and never more of their own at
// once than the floor's on-screen maximum, and complete on the last defeat, switching cinematic
// mode on for the level manager so the steps between waves run with the fight held.
//
// The linear wave: steps of this class, the endless wave derived from it included, are the waves
// that the HUD numbers and the score manager count as the factory announces them. Boss waves
// share its spawning and counting (EnemyWaveFlow) but are not of it.
#include <memory>
#include <string>
#include <vector>

#include "core/loggers.hpp"
#include "enemies/enemy_factory.hpp"
#include "enemies/enemy_pool.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "levels/level_flow.hpp"

namespace eng {
class Object;
}

namespace qs {

class CombatHealth;
class EnemyController;
class PlayerController;

// A wave's own copy of its enemy templates, in spawn order; entries may be empty.
class WaveEnemies {
public:
    WaveEnemies() = default;
    // A copy of the list; none gives an empty one.
    explicit WaveEnemies(const std::vector<eng::TemplateRef>* enemies) {
        if (enemies) Enemies = *enemies;
    }

    std::vector<eng::TemplateRef> Enemies;

    int Count() const { return static_cast<int>(Enemies.size()); }
    const eng::Template* GetEnemy(int index) const {
        return index >= 0 && index < Count() ? Enemies[size_t(index)].get() : nullptr;
    }
};

class EnemyWaveFlow : public LevelFlow {
public:
    EnemyWaveFlow(WaveEnemies enemies, int maxEnemiesOnscreen);
    // Leaves the Died events of enemies still alive.
    ~EnemyWaveFlow() override;

    WaveEnemies EnemyToSpawn;
    int MaxEnemiesOnscreen = 6;  // the wave's limit; linear waves write it into SpawnParameters
    eng::Ref<PlayerController> PlayerObject;
    bool AllEnemiesSpawned = false;  // nothing reads it
    int CurrentSpawnIndex = 0;       // the next enemy to spawn
    EnemyPool Enemies;               // the wave's live enemies
    std::shared_ptr<Logger> Log = std::make_shared<ConsoleLogger>();
    EnemyFactory enemyFactory{5};

    int TotalEnemiesToSpawn() const { return totalEnemiesToSpawn_; }
    int TotalEnemiesDefeated() const { return totalEnemiesDefeated_; }
    int NumberOfEnemiesLeftToKill() const { return totalEnemiesToSpawn_ - totalEnemiesDefeated_; }
    // Every enemy of the wave by template name, in spawn order; "" for an empty entry.
    std::vector<std::string> EnemiesInWave() const;
    // The enemy spawned last; -1 before the first.
    int GetSpawnedEnemyIndex() const { return CurrentSpawnIndex - 1; }
    void SetEnemyPool(EnemyPool pool) { Enemies = std::move(pool); }
    void SetLogger(std::shared_ptr<Logger> logger) { Log = std::move(logger); }

protected:
    // Counters reset, the local player taken, the level manager's hold released.
    void BeginWave();
    // Whether an enemy may spawn now. An empty wave completes here, and a wave without a local
    // player looks for one again.
    bool ReadyToSpawn();
    // Spawns the enemy at that index, hears its death and pools it. A copy that cannot fight (no
    // template, no health or no controller) is reported and destroyed; false then, and the
    // caller counts it as defeated so the wave still ends.
    bool SpawnEnemyAt(int index);
    void CountDefeat();
    // Releases what the wave spawned and heard; no later death moves it.
    void StopWave();
    bool Ended() const { return ended_; }
    // Runs first when the last enemy is defeated.
    virtual void OnWaveCleared() {}

private:
    void OnEnemyDied(CombatHealth* health);
    void OnEnemyDefeated(EnemyController* enemy, const eng::Object& object);
    void FinishWave();
    void LeaveDeathEvents();

    int totalEnemiesToSpawn_ = 0;
    int totalEnemiesDefeated_ = 0;
    bool ended_ = false;
    std::vector<eng::Ref<CombatHealth>> heard_;  // enemies whose Died event holds our handler
};

class LevelFlowLinearWave : public EnemyWaveFlow {
public:
    LevelFlowLinearWave() : EnemyWaveFlow({}, 6) {}
    LevelFlowLinearWave(WaveEnemies enemies, int maxEnemiesOnscreen)
        : EnemyWaveFlow(std::move(enemies), maxEnemiesOnscreen) {}

    void Start() override;
    void Update(float deltaTime) override;
    void Cancel() override;
};

}  // namespace qs
