// A wave's pool of live enemies: references only, one entry per enemy.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_pool.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace {

// Adding the same controller twice leaves one entry, and adding null leaves none. RemoveEnemy
// answers whether the enemy was held.
TEST(EnemyPoolTest, HoldsEachEnemyOnceAndRemovesWithoutDestroying) {
    register_game_types();
    eng::Sim sim;
    auto* a = sim.world().create_object("A")->add<qs::EnemyController>();
    auto* b = sim.world().create_object("B")->add<qs::EnemyController>();
    qs::EnemyPool pool;
    pool.Add(a);
    pool.Add(a);
    pool.Add(nullptr);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_FALSE(pool.RemoveEnemy(b));
    EXPECT_EQ(pool.Count(), 1);
    pool.Add(b);
    EXPECT_TRUE(pool.Contains(b));
    EXPECT_TRUE(pool.RemoveEnemy(a));
    EXPECT_FALSE(pool.Contains(a));
    // A destruction asked for by RemoveEnemy would be carried out by this step, so the enemy being
    // alive afterwards shows that none was.
    sim.step();
    EXPECT_TRUE(a->ref().alive());
}

TEST(EnemyPoolTest, DestroyAllDestroysEveryHeldEnemysObjectAndEmpties) {
    register_game_types();
    eng::Sim sim;
    auto* a = sim.world().create_object("A")->add<qs::EnemyController>();
    auto* b = sim.world().create_object("B")->add<qs::EnemyController>();
    eng::Object* gone = sim.world().create_object("Gone");
    auto* c = gone->add<qs::EnemyController>();
    qs::EnemyPool pool;
    for (auto* e : {a, b, c}) pool.Add(e);
    sim.world().destroy(gone);
    sim.step();  // c's object is gone while the pool still holds its entry
    // References are taken before the destruction, because they can still be asked whether their
    // object lives when the plain pointers no longer can be used.
    const eng::Ref<eng::Object> ra = a->object().ref(), rb = b->object().ref();
    // The pool passes over the entry whose object is already gone and still destroys the other
    // two.
    pool.DestroyAll();
    EXPECT_EQ(pool.Count(), 0);
    sim.step();
    EXPECT_FALSE(ra.alive());
    EXPECT_FALSE(rb.alive());
}

}  // namespace
