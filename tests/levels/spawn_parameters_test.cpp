// A floor's spawn settings stand over the defaults made before it loaded, and the defaults come
// back once the floor's go.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/spawn_parameters.hpp"

namespace {

TEST(SpawnSettings, AFloorsOwnReplaceEarlierDefaultsUntilTheyGo) {
    register_game_types();
    eng::Sim sim;
    // Standing in for the host's, made and looked up before the floor loads.
    auto* defaults = sim.world().create_object("Defaults")->add<qs::SpawnParameters>();
    ASSERT_EQ(qs::SpawnParameters::Instance(), defaults);
    eng::Object* floor = sim.world().create_object("FloorSpawnSettings");
    auto* own = floor->add<qs::SpawnParameters>();
    own->ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnRight;
    EXPECT_EQ(qs::SpawnParameters::Instance(), own);
    sim.world().destroy(floor);
    sim.step();
    EXPECT_EQ(qs::SpawnParameters::Instance(), defaults);
}

}  // namespace
