// The enemy factory places new enemies beside the player: side, lane, facing and the
// coordinator's switches.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_factory.hpp"
#include "enemies/movement_controller.hpp"
#include "levels/spawn_parameters.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using controller_test::Arena;
using Side = qs::SpawnParameters::SpawnSide;

// The lookup result is dereferenced at once, so the arena's content must hold a template named
// Grunt.
const eng::Template& GruntTemplate(Arena& arena) { return *arena.sim->content()->find_template("Grunt"); }

// Index 3 spawns back on lane 0, while GetSpawnLaneOffset(4) answers 1.0 instead of lane 1's -0.5.
// The wrap to three lanes is therefore not part of the offset function.
TEST(EnemyFactoryTest, SpawnsBesideThePlayerOnThreeLanesFacingItAndHeldOnItsLane) {
    Arena arena;
    // The player stands at x 0 and the factory is built with a distance of 5, so right-only spawns
    // land at x 5 and the left-only one below lands at -5.
    qs::SpawnParameters::Instance()->ValidSpawnSides = Side::SpawnRight;
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    // Set before the spawns, because each enemy's own ProneDuration is compared with it.
    coordinator->EnemyProneDuration = 2.5f;
    qs::EnemyFactory factory(5);
    const float lanes[] = {0, -0.5f, 0.5f, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        eng::Object* enemy = factory.SpawnEnemy(GruntTemplate(arena), i, *arena.player);
        ASSERT_NE(enemy, nullptr);
        EXPECT_NEAR(enemy->position().x, 5, 1e-5f);
        EXPECT_NEAR(enemy->position().z, lanes[i], 1e-5f);
        // Made facing the player along the line between them (the enemy's facing then keeps it
        // on the x axis).
        const eng::Vec3 towards = (arena.player->position() - enemy->position()).normalized();
        const eng::Quat made = qs::EnemyFactory::CalculateSpawnRotation(enemy->position(), *arena.player);
        // The dot product of two unit vectors is 1 only when they point the same way, so this
        // checks the aim without working out any angles.
        EXPECT_NEAR(eng::dot(made * eng::Vec3::forward(), towards), 1, 1e-5f);
        EXPECT_LT(enemy->forward().x, -0.99f);
        auto* movement = enemy->get<qs::MovementController>();
        EXPECT_TRUE(movement->FixupLanePosition);
        EXPECT_FLOAT_EQ(movement->LanePositioning.z, lanes[i]);
        EXPECT_FLOAT_EQ(enemy->get<qs::EnemyController>()->ProneDuration, 2.5f);
        EXPECT_FALSE(enemy->get<qs::EnemyController>()->DisabledByCoordinator());
    }
    EXPECT_EQ(qs::EnemyFactory::GetSpawnLaneOffset(4).z, 1.0f);

    qs::SpawnParameters::Instance()->ValidSpawnSides = Side::SpawnLeft;
    coordinator->aiDisabled = true;
    eng::Object* left = factory.SpawnEnemy(GruntTemplate(arena), 0, *arena.player);
    EXPECT_NEAR(left->position().x, -5, 1e-5f);
    EXPECT_TRUE(left->get<qs::EnemyController>()->DisabledByCoordinator());
}

TEST(EnemyFactoryTest, BothSidesBringTheNextEnemyFromTheSideWithFewer) {
    struct Row {
        std::vector<float> xs;
        qs::EnemySpawnSide side;
    };
    const Row rows[] = {{{-2, -3, 2}, qs::EnemySpawnSide::Right},
                        {{-2, 2, 3}, qs::EnemySpawnSide::Left},
                        {{-2, 2}, qs::EnemySpawnSide::Right},
                        {{}, qs::EnemySpawnSide::Right},
                        {{-2, 0}, qs::EnemySpawnSide::Right}};  // level with the player counts as right
    // A new arena for each row keeps the enemies of one row out of the next row's count.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.xs));
        Arena arena;
        qs::SpawnParameters::Instance()->ValidSpawnSides = Side::SpawnBoth;
        for (float x : row.xs) arena.Spawn("Grunt", x);
        // Tagged objects without an enemy controller do not count.
        eng::Object* prop = arena.sim->world().create_object("Crate");
        // Were the crate counted, the row {-2, 2, 3} would become two against two and answer Right
        // instead of Left.
        prop->set_tag("Enemy");
        prop->set_position({-4, 0, 0});
        qs::EnemyFactory factory(5);
        EXPECT_EQ(factory.GetSpawnSide(*arena.player), row.side);
    }
}

}  // namespace
