// Every shipped floor entered through the level manager and left to run for twenty seconds with
// the player idle, whatever panel comes up left standing: none logs an error line. A floor whose
// scene, flow list or HUD wiring has a fault shows it here without a script to play it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

struct IdleFloor {
    const char* scene;
    int district, tower, floor;
    bool endless;
};

// Named by scene in the test list.
void PrintTo(const IdleFloor& f, std::ostream* os) { *os << f.scene; }

class ShippedFloorIdle : public ::testing::TestWithParam<IdleFloor> {};

TEST_P(ShippedFloorIdle, TwentySecondsWithAnIdlePlayerLogNoError) {
    const IdleFloor& f = GetParam();
    boss_floor_test::BossFloorRun run;
    eng::Sim& sim = run.sim();
    ASSERT_TRUE(run.BootToTitle());
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->LoadLevel(f.district, f.tower, f.floor, f.endless);
    const std::string loaded = std::string("scene \"") + f.scene + "\" loaded";
    ASSERT_TRUE(sim.step_until([&] { return sim.logged(loaded); }, 64 * 10));
    sim.steps(64 * 20);
    EXPECT_EQ(sim.unclaimed_errors(), std::vector<std::string>{});
}

const IdleFloor kIdleFloors[] = {
    {"Lighthouse_Floor1", 0, 0, 0, false}, {"Lighthouse_Floor2", 0, 0, 1, false}, {"Lighthouse_Floor3", 0, 0, 2, false},
    {"Lighthouse_Floor4", 0, 0, 3, false}, {"Warehouse_Floor1", 0, 1, 0, false},  {"Warehouse_Floor2", 0, 1, 1, false},
    {"Warehouse_Floor3", 0, 1, 2, false},  {"Endless_Floor", 0, 0, 0, true},
};

INSTANTIATE_TEST_SUITE_P(EveryFloor, ShippedFloorIdle, ::testing::ValuesIn(kIdleFloors),
                         [](const ::testing::TestParamInfo<IdleFloor>& info) { return std::string(info.param.scene); });

}  // namespace
