#pragma once
// The authored waves of a floor's flow list: linear waves, the older WaveTemplate form of them
// (not counted as a wave), and boss waves. Each builds a fresh step with a pool of its own every
// time its entry is reached.
#include <memory>
#include <vector>

#include "engine/content/asset.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FlowToLinearWaveParameters : public FlowParameters {
public:
    std::vector<eng::TemplateRef> Enemies;  // spawned in this order
    int MaxEnemiesOnscreen = 6;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    FlowRoute Route() const override { return FlowRoute::LinearWave; }
    int GetEnemyTotal() const override { return static_cast<int>(Enemies.size()); }
    bool IsWave() const override { return true; }

    static void describe(eng::TypeBuilder<FlowToLinearWaveParameters>& b);
};

// A linear wave that neither counts as a wave nor raises the level's wave events; its timings
// and speeds are carried for the designers and read by nothing.
class WaveTemplate : public FlowParameters {
public:
    std::vector<float> Timings;
    std::vector<float> Speeds;
    int MaxEnemiesOnscreen = 6;
    std::vector<eng::TemplateRef> Enemies;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    int GetEnemyTotal() const override { return static_cast<int>(Enemies.size()); }

    static void describe(eng::TypeBuilder<WaveTemplate>& b);
};

// Spawns its bosses alone; its enemies count only towards the floor's enemy total.
class FlowBossWaveParameters : public FlowParameters {
public:
    std::vector<eng::TemplateRef> Bosses;
    std::vector<eng::TemplateRef> Enemies;
    int MaxEnemiesOnscreen = 1;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    int GetEnemyTotal() const override { return static_cast<int>(Enemies.size() + Bosses.size()); }
    bool IsWave() const override { return true; }

    static void describe(eng::TypeBuilder<FlowBossWaveParameters>& b);
};

}  // namespace qs
