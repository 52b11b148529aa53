// Everything the game ships must load, and every scene must run a few frames without an error line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "tests/analytics/analytics_session.hpp"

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

// Each shipped scene booted into as the game boots (the start-up hooks, so the remaster's fix
// object is there) with an analytics session on, for 20 s of unscaled time: past both diagnostic
// passes of the scene it settles in, with no unclaimed error line and every state machine's graph
// sound. A scene that hands on at once (the boot and terms scenes) settles in the one it hands to.
TEST(ShippedContent, EverySceneBootedWithTheStartUpHooksRunsTwentySecondsCleanly) {
    struct Row {
        const char* scene;
        const char* settlesIn;
    };
    const Row rows[] = {
        {"ArcadeMode", "ArcadeMode"},
        {"Boot", "TitleScreen"},
        {"EndlessStreet", "EndlessStreet"},
        {"Endless_Floor", "Endless_Floor"},
        {"Lighthouse", "Lighthouse"},
        {"Lighthouse_Floor1", "Lighthouse_Floor1"},
        {"Lighthouse_Floor2", "Lighthouse_Floor2"},
        {"Lighthouse_Floor3", "Lighthouse_Floor3"},
        {"Lighthouse_Floor4", "Lighthouse_Floor4"},
        {"LoadingMap", "LoadingMap"},
        {"MainMenu", "MainMenu"},
        {"MapScreen", "MapScreen"},
        {"Scenery_Docks", "Scenery_Docks"},
        {"Scenery_DocksToMarket", "Scenery_DocksToMarket"},
        {"Scenery_Market", "Scenery_Market"},
        {"Scenery_MarketToDocks", "Scenery_MarketToDocks"},
        {"TermsAndConditions", "TitleScreen"},
        {"TitleScreen", "TitleScreen"},
        {"Warehouse", "Warehouse"},
        {"Warehouse_Floor1", "Warehouse_Floor1"},
        {"Warehouse_Floor2", "Warehouse_Floor2"},
        {"Warehouse_Floor3", "Warehouse_Floor3"},
    };
    constexpr int kSceneFrames = 20 * 64;  // 20 s of 1/64 s frames
    register_game_types();
    std::vector<std::string> shipped;
    {
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_NE(sim.content(), nullptr);
        shipped = sim.content()->scene_names();
    }
    std::vector<std::string> listed;
    for (const Row& row : rows) listed.push_back(row.scene);
    std::sort(shipped.begin(), shipped.end());
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed, shipped) << "every shipped scene has its row";

    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
        sim.engine().start(row.scene);
        ASSERT_NE(sim.world().find("QuellstarRemaster"), nullptr) << "the start-up hooks ran";
        qs_analytics_test::AnalyticsSession session(sim);
        ASSERT_TRUE(qs::AnalyticsSubmitter::SessionActive());
        const float from = sim.clock().unscaled_time();
        sim.steps(kSceneFrames);
        EXPECT_GE(sim.clock().unscaled_time() - from, 20.0f);
        EXPECT_EQ(sim.engine().active_scene(), row.settlesIn);

        std::vector<std::string> passes;
        for (const eng::LogRecord& line : sim.log())
            if (line.text.rfind("[QS-DIAG-GFX] pass=", 0) == 0 &&
                line.text.find(std::string(" scene=") + row.settlesIn + " ") != std::string::npos)
                passes.push_back(line.text.substr(0, line.text.find(" scene=")));
        EXPECT_THAT(passes, ::testing::ElementsAre("[QS-DIAG-GFX] pass=1", "[QS-DIAG-GFX] pass=2"));
        EXPECT_THAT(sim.unclaimed_errors(), ::testing::IsEmpty());

        std::vector<std::string> problems;
        for (const eng::fsm::Fsm* machine : sim.world().find_all<eng::fsm::Fsm>(true))
            for (const eng::fsm::GraphProblem& p : machine->check())
                problems.push_back(machine->object().path() + " \"" + machine->name + "\"" + p.pointer + ": " +
                                   p.message);
        EXPECT_THAT(problems, ::testing::IsEmpty());
    }
}

}  // namespace
