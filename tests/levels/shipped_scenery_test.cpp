// The shipped scenery scenes: each container has a street to lay, two tiles for each kind of
// vending machine, each with its machine, and a three-panel background, and hands them to an
// endless floor's bootstrapper; the endless floor names them and a runner that can be built.
#include <gtest/gtest.h>

#include <string>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_enemy_scale_up_monitor.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/endless_scenery_monitor.hpp"
#include "levels/endless_scenery_policies.hpp"
#include "levels/flow_finish_reporter.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_parameters.hpp"
#include "levels/vending_machine.hpp"

namespace {

// Each scene gets its own Sim, so nothing carries over from one name to the next. The bootstrapper
// is created before the scenery is loaded additively, so it is already in the world when the
// container arrives, and the last checks read what it received. A failed ASSERT leaves the whole
// test, so the names after it in the list are not tried in that run.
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
        // A transition is recognised by a capital "To" in its name: "Scenery_DocksToMarket" has
        // one and must be flagged, while "Scenery_Docks" has none and must not be. A plain scenery
        // whose name held "To" would fail here.
        EXPECT_EQ(container->isTransition, name.find("To") != std::string::npos);

        int narrow = 0;
        for (const qs::SceneryTileMeta& t : container->sceneryTiles) {
            SCOPED_TRACE(t.TileID);
            ASSERT_TRUE(t.geometry);
            // The comparison adds 1 or 0, so this counts the tiles strictly narrower than the
            // vending policy's threshold; a tile exactly at the threshold is not counted.
            narrow += t.Width < qs::SceneryPolicy_VendingMachines::widthThreshold;
        }
        EXPECT_GE(narrow, 7);
        // The list holds pointers, so both tile sets are checked in place without being copied.
        for (const auto* list : {&container->vendingMachineTilesA, &container->vendingMachineTilesB}) {
            EXPECT_EQ(list->size(), 2u);
            for (const qs::SceneryTileMeta& t : *list) {
                SCOPED_TRACE(t.TileID);
                ASSERT_TRUE(t.geometry);
                // Its machine: tapped through its collider, lit through its second material, and
                // off the street until the tile is laid.
                const auto* machine = t.geometry->get_in_children<qs::VendingMachine>(true);
                ASSERT_NE(machine, nullptr);
                EXPECT_NE(machine->object().get<eng::Collider>(), nullptr);
                const auto* renderer = machine->object().get<eng::MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                EXPECT_EQ(renderer->shared_materials().size(), 2u);
                EXPECT_GE(machine->object().position().x, 1000);
            }
        }
        EXPECT_TRUE(container->background.useBackground);
        EXPECT_TRUE(container->background.backgroundObject);
        ASSERT_EQ(container->background.subObjects.size(), 3u);
        for (const qs::SubBackgroundMeta& panel : container->background.subObjects) {
            EXPECT_TRUE(panel.geometry) << panel.id;
            EXPECT_GT(panel.width, 0) << panel.id;
        }

        // The bootstrapper must already report its load done before a frame is stepped; the bucket
        // is counted only after that one step.
        ASSERT_TRUE(boot->IsInitialLoadDone());
        sim.step();
        EXPECT_EQ(boot->render->tileBucket.size(), 6u);
    }
}

// Looks only at the components on the template's root, so a part placed on a child does not count.
// An empty reference gives false, which makes the caller's EXPECT fail instead of dereferencing
// null.
template <class T>
bool ShippedTemplateCarries(const eng::TemplateRef& t) {
    if (!t) return false;
    for (const eng::ComponentDesc& c : t->root().components)
        if (c.type == eng::type_of<T>()) return true;
    return false;
}

// The floor is loaded over "LoadingMap" and no frame is stepped afterwards, so the checks read the
// monitor and the bootstrapper as the load left them. The templates are inspected through their
// descriptions and are not instantiated here.
TEST(ShippedScenery, TheEndlessFloorNamesSceneriesThatExistAndARunnerWhoseTemplatesCarryTheirParts) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("LoadingMap"));
    ASSERT_TRUE(sim.engine().load_scene_now("Endless_Floor", eng::LoadMode::Additive));
    const auto* monitor = sim.world().find_first<qs::EndlessSceneryMonitor>();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->changeAfterWaves, 3);
    EXPECT_EQ(monitor->sceneryScenes.size(), 4u);
    // This asks the content whether each name is known, without loading the scene behind it.
    for (const std::string& name : monitor->sceneryScenes) EXPECT_TRUE(sim.content()->has_scene(name)) << name;

    const auto* boot = sim.world().find_first<qs::EndlessBootstrapper>();
    ASSERT_NE(boot, nullptr);
    const qs::FlowEndlessRunnerParameters* runner = boot->flowParameters.get();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(ShippedTemplateCarries<qs::EndlessEnemyScaleUpMonitor>(runner->EnemyScaleMonitorPrefab));
    EXPECT_TRUE(ShippedTemplateCarries<qs::EndlessAnalyticsSubmitter>(runner->EnemyAnalyticsSubmitterPrefab));
    EXPECT_TRUE(ShippedTemplateCarries<qs::FlowFinishReporter>(runner->FlowFinishReporterPrefab));
    // The state machine has to sit on the same root as the reporter checked just above, since both
    // lookups read the same prefab's root.
    EXPECT_TRUE(ShippedTemplateCarries<eng::fsm::Fsm>(runner->FlowFinishReporterPrefab)) << "the reporter's listener";
    // The floor runs the bootstrapper's run, so the vending waves it lays for are the ones fought.
    const auto* floor = sim.content()->asset<qs::LevelParameters>("levels/floors/Endless_Floor");
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->Flows.size(), 1u);
    // This compares addresses, not settings: a second runner asset with identical values would
    // still fail.
    EXPECT_EQ(floor->Flows[0].get(), runner);
}

}  // namespace
