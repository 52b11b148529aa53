#pragma once
// The score manager. As far as the catalogue feeds it: the loot and free-item tables it draws
// drops and bonus items from (the catalogue's own list objects, shared, so they stay readable
// after the catalogue's scene is gone). As far as combos reach it: the level score, scaled by the
// current multiplier, and the designer's multiplier ladder. Hit counting and the ladder's
// time-outs belong to the score work and grow here in place.
#include <memory>
#include <vector>

#include "catalogue/records.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace qs {

class LevelFlow;
class LevelFlowFactory;

class ScoreManager : public SingletonBehaviour<ScoreManager> {
public:
    // Hears of the steps the factory builds; the wave bonuses come with the wave flows.
    void Bind(LevelFlowFactory& factory);
    void OnFlowConstructed(LevelFlow*) {}

    std::shared_ptr<catalogue::List<catalogue::EnemyLoot>> KnownLootDrops;
    std::shared_ptr<catalogue::List<catalogue::ConsumableGroup>> KnownFreeItems;

    // One rung of the multiplier ladder.
    struct MultiplierLevel {
        float Time = 10;     // wall-clock seconds within which HitCount hits reach this level
        float Timeout = 15;  // game seconds after which the level lapses; 0 or less: never
        int HitCount = 3;
        float Multiplier = 2;
        static void describe(eng::TypeBuilder<MultiplierLevel>& b);
    };
    std::vector<MultiplierLevel> Multipliers;  // lowest first

    eng::Event<float> ScoreAdded;           // the new total
    eng::Event<float> MultiplierIncreased;  // the multiplier now in force

    float CurrentScore() const { return m_CurrentScore; }
    float CurrentMultiplier() const { return m_CurrentMultiplier; }
    int NextMultiplierLevel() const { return m_NextMultiplierLevel; }

    // Adds the points times the current multiplier, tells ScoreAdded and sends AddScore with the
    // gain rounded down.
    void AddScore(float points);
    // Enters the next rung of the ladder (staying on the last one) and tells MultiplierIncreased;
    // an empty ladder changes nothing.
    void MoveToNextMultiplierLevel();

    static void describe(eng::TypeBuilder<ScoreManager>& b);

private:
    float m_CurrentScore = 0;
    float m_CurrentMultiplier = 1;
    int m_NextMultiplierLevel = 0;
};

}  // namespace qs
