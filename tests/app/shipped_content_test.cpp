// Everything the game ships must load, and every scene must run a few frames without an error line.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"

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

}  // namespace
