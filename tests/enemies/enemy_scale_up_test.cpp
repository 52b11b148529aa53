// The scale-up records: the lookup by district, tower and floor, the floor made current by the
// level manager, and endless mode's own record.
#include <gtest/gtest.h>

#include "enemies/enemy_scale_up_manager.hpp"
#include "levels/level_manager.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace controller_test {
namespace {

// District 0 has one tower of three floors (only the last authored apart), district 1 none.
const char* kHostWithScaleUp = R"({"name":"SingletonBehaviourManager","components":[
  {"type":"core.SingletonBehaviourManager"},
  {"type":"levels.LevelManager"},
  {"type":"enemies.EnemyScaleUpManager","fields":{
    "DefaultScaleUp":{"healthMultiplier":1.1,"damageMultiplier":1},
    "m_EnemyScaleUpDistricts":[
      {"Towers":[{"Floors":[{"healthMultiplier":1,"damageMultiplier":1},
                            {"healthMultiplier":1,"damageMultiplier":1},
                            {"healthMultiplier":2,"damageMultiplier":3}]}]},
      {"Towers":[]}]}}]})";

// Starts the arena with the host above in place of the usual one. The base class builds the
// simulation first, so both managers exist when they are fetched here.
struct ScaleUpArena : Arena {
    ScaleUpArena() : Arena(Files{{"resources/SingletonBehaviourManager.json", kHostWithScaleUp}}) {
        manager = qs::EnemyScaleUpManager::Instance();
        level = qs::LevelManager::Instance();
    }
    // Spawns a further enemy at each call, so the value shows the record current at that moment.
    // The expected numbers rest on a base health of 200: 200 * 1.1 = 220.
    float SpawnedHealth() { return Spawn()->object().get<qs::CombatHealth>()->MaxHealth; }

    qs::EnemyScaleUpManager* manager = nullptr;
    qs::LevelManager* level = nullptr;
};

TEST(EnemyScaleUp, TheLookupAnswersAnAuthoredRecordElseTheDefault) {
    ScaleUpArena a;
    ASSERT_NE(a.manager, nullptr);
    // The addresses are compared, not the values, because an authored record could hold the same
    // numbers as the default.
    EXPECT_EQ(&a.manager->CurrentScaleUp(), &a.manager->DefaultScaleUp) << "the default from the start";
    EXPECT_FLOAT_EQ(a.manager->GetScaleUpData(0, 0, 2).damageMultiplier, 3);
    struct Row {
        const char* what;
        int district, tower, floor;
    };
    // Each index is tried just outside its range: two districts make 2 the first bad one, and
    // three floors make 3. All fall back to the default record instead of reading past a list.
    for (const Row& row : {Row{"district index equal to the count", 2, 0, 0}, Row{"a district without towers", 1, 0, 0},
                           Row{"a floor without an entry", 0, 0, 3}, Row{"a tower without an entry", 0, 1, 0},
                           Row{"a negative index", 0, 0, -1}}) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(&a.manager->GetScaleUpData(row.district, row.tower, row.floor), &a.manager->DefaultScaleUp);
    }
}

TEST(EnemyScaleUp, ANewFloorMakesItsRecordCurrentForEnemiesWokenAfterwards) {
    ScaleUpArena a;
    const float before = a.SpawnedHealth();
    EXPECT_FLOAT_EQ(before, 220) << "the default's 1.1";
    // The manager listens to this event and switches within the raise, so no step is needed before
    // the check.
    a.level->LevelChanged.raise(0, 0, 2);
    EXPECT_FLOAT_EQ(a.manager->CurrentScaleUp().healthMultiplier, 2);
    EXPECT_FLOAT_EQ(a.SpawnedHealth(), 400);
    // District 5 does not exist, so the default becomes current again. The authored record of the
    // previous floor must not linger.
    a.level->LevelChanged.raise(5, 0, 0);
    EXPECT_FLOAT_EQ(a.SpawnedHealth(), 220);
}

TEST(EnemyScaleUp, EndlessModeWritesItsOwnRecordAndTheAuthoredOnesStayAsLoaded) {
    ScaleUpArena a;
    a.level->LevelChanged.raise(0, 0, 2);
    // An authored record is current at this point. If the endless values were written into it, the
    // lookup below would answer 1.3 and 1.2 instead of 2 and 3.
    a.manager->UpdateCurrentEndlessScaleUp(1.3f, 1.2f);
    EXPECT_FLOAT_EQ(a.manager->CurrentScaleUp().healthMultiplier, 1.3f);
    EXPECT_FLOAT_EQ(a.manager->CurrentScaleUp().damageMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(a.SpawnedHealth(), 260);
    EXPECT_FLOAT_EQ(a.manager->GetScaleUpData(0, 0, 2).healthMultiplier, 2);
    EXPECT_FLOAT_EQ(a.manager->GetScaleUpData(0, 0, 2).damageMultiplier, 3);
    EXPECT_FLOAT_EQ(a.manager->DefaultScaleUp.healthMultiplier, 1.1f);
    // A new floor ends the use of the endless record: the authored one is current again,
    // unchanged.
    a.level->LevelChanged.raise(0, 0, 2);
    EXPECT_FLOAT_EQ(a.manager->CurrentScaleUp().healthMultiplier, 2);
}

TEST(EnemyScaleUp, TheManagerLeavesTheLevelManagerWhenItGoes) {
    ScaleUpArena a;
    const size_t listening = a.level->LevelChanged.count();
    // A listener left behind would be called on a destroyed manager at the next floor. The count
    // must fall by exactly the one the manager had added.
    a.sim->world().destroy_now(a.manager);
    EXPECT_EQ(a.level->LevelChanged.count(), listening - 1);
}

}  // namespace
}  // namespace controller_test
