// Everything the game ships must load, and every scene must run a few frames without an error line.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"

namespace {

TEST(ShippedContent, EveryScenesRunsCleanly) {
    register_game_types();
    std::vector<std::string> scenes;
    {
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_NE(sim.content(), nullptr);
        scenes = sim.content()->scene_names();
        EXPECT_FALSE(scenes.empty());
        EXPECT_TRUE(sim.content()->has_scene(sim.content()->first_scene()));
    }
    // A fresh engine per scene, so each one runs as if booted into it.
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_TRUE(sim.load_scene_now(scene));
        sim.steps(10);
        EXPECT_TRUE(sim.unclaimed_errors().empty());
    }
}

// The main menu reached from the title screen: the profile and the map economy the title screen
// kept stay, the menu's own copies give way to them, and the catalogue is there again.
TEST(ShippedContent, TheMainMenuAfterTheTitleScreenKeepsTheTitleScreensProfile) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(5);
    const auto players = sim.world().find_all<qs::CustomisationPlayer>();
    const auto maps = sim.world().find_all<qs::CustomisationMapData>();
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(maps.size(), 1u);

    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(10);
    EXPECT_EQ(sim.world().find_all<qs::CustomisationPlayer>(), players);
    EXPECT_EQ(sim.world().find_all<qs::CustomisationMapData>(), maps);
    EXPECT_EQ(sim.world().find_all<qs::CustomisationMgr>().size(), 1u);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
