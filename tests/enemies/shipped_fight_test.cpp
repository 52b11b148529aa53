// The shipped fight: two thugs the factory brings in beside the shipped player take their turns
// at it under the shipped coordinator, and a floor's scale-up reaches the next thug made.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_factory.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "levels/spawn_parameters.hpp"

namespace {

const std::string kFightContentFolder = std::string(QS_SOURCE_DIR) + "/content";

// One thug's attacks as they start.
struct FightLog {
    explicit FightLog(eng::Object* thug) : enemy(thug->get<qs::EnemyController>()) {
        thug->get<qs::CombatAttackComponent>()->AttackStarted.add([this](qs::CombatAttackPtr) { ++attacks; });
    }
    qs::EnemyController* enemy;
    int attacks = 0;
};

float DistanceBetween(const eng::Object* a, const eng::Object* b) { return (a->position() - b->position()).length(); }

TEST(ShippedFight, TwoThugsFromEitherSideStrikeThePlayerInTurnsAndTheNextFloorsThugIsTougher) {
    register_game_types();
    eng::Sim sim({.content = kFightContentFolder});
    ASSERT_NE(sim.content(), nullptr);
    const eng::Template* thug = sim.content()->find_template("Thug");
    ASSERT_NE(thug, nullptr);
    eng::Object* player = eng::instantiate(sim.world(), *sim.content()->find_template("Player"));
    player->set_euler({0, 90, 0});
    auto* playerHealth = player->get<qs::CombatHealth>();
    qs::SpawnParameters::Instance()->ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnBoth;
    qs::EnemyFactory factory(5);

    eng::Object* first = factory.SpawnEnemy(*thug, 0, *player);
    eng::Object* second = factory.SpawnEnemy(*thug, 1, *player);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(first->position().x, 5, 1e-5f) << "the first from the right";
    EXPECT_NEAR(second->position().x, -5, 1e-5f) << "the second from the left, the emptier side";
    FightLog firstLog(first), secondLog(second);
    auto* firstCombat = first->get<qs::CombatController>();

    // The first walks in and strikes while the second has not attacked.
    ASSERT_TRUE(sim.step_until([&] { return firstLog.attacks == 1; }, 6 * 64));
    EXPECT_LT(DistanceBetween(first, player), 1.3f) << "struck from within its punch";
    const float healthBefore = playerHealth->CurrentHealth();
    ASSERT_TRUE(sim.step_until([&] { return playerHealth->CurrentHealth() < healthBefore; }, 64)) << "it landed";
    EXPECT_EQ(secondLog.attacks, 0);

    // Then the second strikes, once the first's turn is over; the first waits meanwhile in its
    // zone, tokenless and still.
    ASSERT_TRUE(sim.step_until([&] { return secondLog.attacks == 1; }, 6 * 64));
    EXPECT_EQ(firstLog.attacks, 1);
    EXPECT_FALSE(firstCombat->IsInCombat()) << "one strikes at a time";
    const float healthAtSecond = playerHealth->CurrentHealth();
    const eng::Vec3 waitingAt = first->position();
    const qs::MovementController* waiting = first->get<qs::MovementController>();
    int frames = 0;
    while (playerHealth->CurrentHealth() >= healthAtSecond && frames < 64) {
        ASSERT_FALSE(firstLog.enemy->HasCombatToken()) << "frame " << frames;
        ASSERT_LT((first->position() - waitingAt).length(), 1e-4f) << "frame " << frames;
        const float distance = DistanceBetween(first, player);
        ASSERT_GE(distance, waiting->MinSafeZoneFromOpponent()) << "frame " << frames;
        ASSERT_LT(distance, waiting->MaxSafeZoneFromOpponent()) << "frame " << frames;
        sim.step();
        ++frames;
    }
    EXPECT_LT(playerHealth->CurrentHealth(), healthAtSecond) << "the second's strike landed";
    EXPECT_GT(frames, 8) << "the wait lasted the strike's wind-up";
    EXPECT_EQ(firstLog.attacks, 1);

    // A floor's scale-up reaches the next thug made, not those already fighting.
    const float authored = sim.content()->asset<qs::EnemyParameters>("enemies/thug/Thug")->MaxHealth;
    qs::LevelManager::Instance()->LevelChanged.raise(0, 0, 2);
    eng::Object* third = factory.SpawnEnemy(*thug, 2, *player);
    ASSERT_NE(third, nullptr);
    sim.step();
    EXPECT_FLOAT_EQ(third->get<qs::CombatHealth>()->MaxHealth, authored * 1.2f);
    EXPECT_FLOAT_EQ(first->get<qs::CombatHealth>()->MaxHealth, authored);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
