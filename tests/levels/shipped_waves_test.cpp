// The shipped floors' waves: every enemy a wave spawns can fight and be counted, and the two
// opening fights are the small ones the first minutes of play are built on.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace {

// Searches the root's components alone, so an enemy whose controller or health sits on a child
// object is reported as lacking it.
template <class T>
bool WaveTemplateCarries(const eng::Template& t) {
    for (const eng::ComponentDesc& c : t.root().components)
        if (c.type == eng::type_of<T>()) return true;
    return false;
}

// The templates a wave entry can spawn, bosses and listed enemies alike.
std::vector<eng::TemplateRef> ShippedWaveTemplates(const qs::FlowParameters& flow) {
    // A step that is none of these wave kinds gives an empty list, so callers can pass any flow.
    // Repeated entries are kept, and a boss wave lists its bosses before its other enemies.
    std::vector<eng::TemplateRef> all;
    auto add = [&](const std::vector<eng::TemplateRef>& list) { all.insert(all.end(), list.begin(), list.end()); };
    if (auto* linear = dynamic_cast<const qs::FlowToLinearWaveParameters*>(&flow)) add(linear->Enemies);
    if (auto* older = dynamic_cast<const qs::WaveTemplate*>(&flow)) add(older->Enemies);
    if (auto* boss = dynamic_cast<const qs::FlowBossWaveParameters*>(&flow)) {
        add(boss->Bosses);
        add(boss->Enemies);
    }
    return all;
}

// Each floor is handled in two passes: the first flattens its nested steps into one list, and the
// second checks every entry and its enemies. A new kind of flow that nests others must be opened
// in the first pass, or its waves go unchecked.
TEST(ShippedWaves, EveryWaveEnemyCarriesItsControllerHealthAndLocomotion) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    int floors = 0, enemies = 0;
    for (const std::string& id : sim.content()->asset_ids()) {
        const auto* floor = sim.content()->asset<qs::LevelParameters>(id);
        if (!floor) continue;
        SCOPED_TRACE(id);
        ++floors;
        int waves = 0;
        // A chain's nested steps are the floor's as much as its own list's, and so are the
        // endless run's chains and their waves.
        std::vector<const qs::FlowParameters*> flows;
        for (size_t next = 0; next < floor->Flows.size(); ++next) flows.push_back(floor->Flows[next].get());
        // The parameter is generic so that one lambda serves the lists of all three chain types.
        auto nest = [&](const auto& list) {
            for (const auto& nested : list) flows.push_back(nested.get());
        };
        // Entries are appended during the walk, so it goes by index and copies the pointer out
        // before anything is pushed. An endless run first adds its three chains, and each of those
        // adds its own waves when it is reached.
        for (size_t next = 0; next < flows.size(); ++next) {
            const qs::FlowParameters* flow = flows[next];
            if (auto* chain = dynamic_cast<const qs::FlowChainParameters*>(flow)) nest(chain->Flows);
            if (auto* run = dynamic_cast<const qs::FlowEndlessRunnerParameters*>(flow)) {
                // These may be pushed even when empty: the casts above let a null pass through,
                // and the second pass then reports it as an empty entry.
                flows.push_back(run->easyChain.get());
                flows.push_back(run->mediumChain.get());
                flows.push_back(run->hardChain.get());
            }
            if (auto* sorted = dynamic_cast<const qs::FlowSortedEndlessChainParameters*>(flow)) nest(sorted->Flows);
            if (auto* hard = dynamic_cast<const qs::FlowEndlessChainParameters*>(flow)) nest(hard->Flows);
        }
        for (const qs::FlowParameters* flow : flows) {
            ASSERT_TRUE(flow) << "an empty entry";
            if (flow->IsWave()) ++waves;
            for (const eng::TemplateRef& enemy : ShippedWaveTemplates(*flow)) {
                ASSERT_TRUE(enemy) << "an empty enemy entry";
                SCOPED_TRACE(enemy->name());
                // This counts listings, not distinct templates, so an enemy named in two waves
                // adds two.
                ++enemies;
                EXPECT_TRUE(WaveTemplateCarries<qs::EnemyController>(*enemy));
                EXPECT_TRUE(WaveTemplateCarries<qs::CombatHealth>(*enemy));
                EXPECT_TRUE(WaveTemplateCarries<qs::MovementController>(*enemy));
            }
        }
        EXPECT_GE(waves, 2);
    }
    // The count is exact, so shipping or removing a floor means changing this number. The enemy
    // count below keeps the test from passing on floors that spawn nothing.
    EXPECT_EQ(floors, 8);
    EXPECT_GT(enemies, 0);

    struct Opening {
        const char* floor;
        std::vector<std::pair<int, int>> waves;  // enemies, at most on screen
    };
    // In the first fight {2, 1} means two enemies in the wave but only one on screen at a time; in
    // the second, {3, 2} means three with at most two.
    for (const Opening& o : {Opening{"levels/floors/Lighthouse_Floor1", {{1, 1}, {2, 1}}},
                             Opening{"levels/floors/Lighthouse_Floor4", {{2, 2}, {3, 2}}}}) {
        SCOPED_TRACE(o.floor);
        const auto* floor = sim.content()->asset<qs::LevelParameters>(o.floor);
        ASSERT_NE(floor, nullptr);
        std::vector<std::pair<int, int>> waves;
        for (const auto& flow : floor->Flows)
            if (auto* linear = dynamic_cast<const qs::FlowToLinearWaveParameters*>(flow.get()))
                waves.emplace_back(linear->GetEnemyTotal(), linear->MaxEnemiesOnscreen);
        // The pairs are compared in order, so swapping two waves fails even when the totals agree.
        EXPECT_EQ(waves, o.waves);
        // Only linear waves were collected, so equal sizes rule out any other step: a pause added
        // to a two-wave floor would give 3 against 2.
        EXPECT_EQ(floor->Flows.size(), o.waves.size()) << "nothing on it but its waves";
    }
}

}  // namespace
