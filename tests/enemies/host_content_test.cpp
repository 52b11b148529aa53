// The shipped host's enemy managers: the sample district's scale-up table, and a thug woken on a
// floor taking that floor's strength.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"

namespace {

// The shipped content itself, so a change to its scale-up table shows up here.
const std::string kHostContentFolder = std::string(QS_SOURCE_DIR) + "/content";

TEST(ShippedHost, TheHarboursFloorsScaleTheirEnemiesHealth) {
    register_game_types();
    eng::Sim sim({.content = kHostContentFolder});
    qs::EnemyScaleUpManager* manager = qs::EnemyScaleUpManager::Instance();
    ASSERT_NE(manager, nullptr);
    struct Row {
        int district, tower, floor;
        float health;
    };
    // Lighthouse, then Warehouse; past either tower's floors, or another district: the default.
    const Row rows[] = {{0, 0, 0, 1.0f}, {0, 0, 1, 1.1f}, {0, 0, 2, 1.2f}, {0, 0, 3, 1.1f}, {0, 0, 4, 1},
                        {0, 1, 0, 1.2f}, {0, 1, 1, 1.3f}, {0, 1, 2, 1.5f}, {0, 2, 0, 1},    {1, 0, 0, 1}};
    // The first tower has entries for floors 0 to 3, so floor 4 is the first to fall back to the
    // default. Tower 2 and district 1 have no entries at all.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.district << " " << row.tower << " " << row.floor);
        const qs::EnemyScaleUpData& record = manager->GetScaleUpData(row.district, row.tower, row.floor);
        EXPECT_FLOAT_EQ(record.healthMultiplier, row.health);
        EXPECT_FLOAT_EQ(record.damageMultiplier, 1);
    }

    const eng::Template* thug = sim.content()->find_template("Thug");
    ASSERT_NE(thug, nullptr);
    // Read from the asset, so the test goes on holding if the thug's health is retuned.
    const float authored = sim.content()->asset<qs::EnemyParameters>("enemies/thug/Thug")->MaxHealth;
    // Made before any floor is announced, while the default of 1 applies, so it keeps the authored
    // health.
    eng::Object* before = eng::instantiate(sim.world(), *thug);
    // The floor (0, 0, 2) has the multiplier 1.2 in the table above.
    qs::LevelManager::Instance()->LevelChanged.raise(0, 0, 2);
    eng::Object* after = eng::instantiate(sim.world(), *thug);
    // Both enemies are checked after the same step, so a late change to the first one would be
    // noticed.
    sim.step();
    EXPECT_FLOAT_EQ(after->get<qs::CombatHealth>()->MaxHealth, authored * 1.2f);
    EXPECT_FLOAT_EQ(before->get<qs::CombatHealth>()->MaxHealth, authored) << "an enemy already there keeps its own";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
