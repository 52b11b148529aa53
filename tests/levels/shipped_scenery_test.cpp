// The shipped scenery scenes: each container has a street to lay, two tiles for each kind of
// vending machine and a three-panel background, and hands them to an endless floor's bootstrapper.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/endless_scenery_policies.hpp"

namespace {

TEST(ShippedScenery, EachSceneryLaysAStreetWithVendingTilesAndABackground) {
    register_game_types();
    for (const std::string name :
         {"Scenery_Docks", "Scenery_DocksToMarket", "Scenery_Market", "Scenery_MarketToDocks"}) {
        SCOPED_TRACE(name);
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_TRUE(sim.load_scene_now("LoadingMap"));
        auto* boot = sim.world().create_object("Endless")->add<qs::EndlessBootstrapper>();
        ASSERT_TRUE(sim.engine().load_scene_now(name, eng::LoadMode::Additive));
        auto* container = sim.world().find_first<qs::SceneryTileSetContainer>();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->object().name(), name);
        EXPECT_EQ(container->isTransition, name.find("To") != std::string::npos);

        int narrow = 0;
        for (const qs::SceneryTileMeta& t : container->sceneryTiles) {
            SCOPED_TRACE(t.TileID);
            ASSERT_TRUE(t.geometry);
            narrow += t.Width < qs::SceneryPolicy_VendingMachines::widthThreshold;
        }
        EXPECT_GE(narrow, 7);
        for (const auto* list : {&container->vendingMachineTilesA, &container->vendingMachineTilesB}) {
            EXPECT_EQ(list->size(), 2u);
            for (const qs::SceneryTileMeta& t : *list) EXPECT_TRUE(t.geometry) << t.TileID;
        }
        EXPECT_TRUE(container->background.useBackground);
        EXPECT_TRUE(container->background.backgroundObject);
        ASSERT_EQ(container->background.subObjects.size(), 3u);
        for (const qs::SubBackgroundMeta& panel : container->background.subObjects) {
            EXPECT_TRUE(panel.geometry) << panel.id;
            EXPECT_GT(panel.width, 0) << panel.id;
        }

        ASSERT_TRUE(boot->IsInitialLoadDone());
        sim.step();
        EXPECT_EQ(boot->render->tileBucket.size(), 6u);
    }
}

}  // namespace
