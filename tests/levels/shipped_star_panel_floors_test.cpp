// The campaign floors' plan for the star panels, from the shipped scene files: the two plain fights
// go without panels and without an intro cinematic, so that they never wait; every other floor
// spawns the panels beside the HUD and has an intro cinematic, the one thing that fires the intro
// panel; and the panels' template carries its locator beside its container.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/json/reader.hpp"
#include "engine/testkit/sim.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_star_panels.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"

namespace {

struct StarPanelFloorPlan {
    std::vector<std::string> otherPrefabs;  // the templates the floor's spawner brings
    int introCinematics = 0;                // objects tagged "IntroCinematic" with a PlayCinematicShot
};

void CollectStarPanelFloorPlan(const nlohmann::json& object, StarPanelFloorPlan& plan) {
    if (!object.is_object()) return;
    const bool intro = object.value("tag", "") == "IntroCinematic";
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        if (intro && type == "levels.PlayCinematicShot") ++plan.introCinematics;
        if (type != "levels.LevelObjectSpawner") continue;
        const nlohmann::json fields = c.value("fields", nlohmann::json::object());
        for (const nlohmann::json& t : fields.value("OtherPrefabs", nlohmann::json::array()))
            plan.otherPrefabs.push_back(t.is_object() ? t.value("$template", "") : "");
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        CollectStarPanelFloorPlan(child, plan);
}

TEST(ShippedStarPanelFloors, OnlyThePlainFightsGoWithoutPanelsAndEveryOtherFloorHasAnIntroToFireThem) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    const auto* game = eng::Resources::load<qs::GameParameters>("GameParams");
    ASSERT_NE(game, nullptr);
    std::vector<std::string> floors;
    for (const auto& district : game->Districts)
        for (const auto& tower : district->TowerWithinDistrict)
            for (const qs::FloorData& group : tower->FloorData)
                floors.insert(floors.end(), group.GeneratedFloorScenes.begin(), group.GeneratedFloorScenes.end());
    ASSERT_EQ(floors.size(), 7u);

    const std::set<std::string> plainFights{"Lighthouse_Floor1", "Lighthouse_Floor4"};
    for (const std::string& floor : floors) {
        SCOPED_TRACE(floor);
        std::stringstream text;
        text << std::ifstream(std::string(QS_SOURCE_DIR) + "/content/scenes/" + floor + ".json").rdbuf();
        std::string error;
        std::optional<nlohmann::json> scene = eng::parse_json(text.str(), error, eng::kDesignerJsonLimits);
        ASSERT_TRUE(scene) << error;
        StarPanelFloorPlan plan;
        for (const nlohmann::json& root : scene->value("roots", nlohmann::json::array()))
            CollectStarPanelFloorPlan(root, plan);

        const std::set<std::string> prefabs(plan.otherPrefabs.begin(), plan.otherPrefabs.end());
        EXPECT_EQ(prefabs.count("hud/UI Root"), 1u);
        if (plainFights.count(floor)) {
            EXPECT_EQ(prefabs.count("hud/StarPanels"), 0u) << "a tap-only fight would wait for its panels";
            EXPECT_EQ(plan.introCinematics, 0);
        } else {
            EXPECT_EQ(prefabs.count("hud/StarPanels"), 1u);
            // The boss floor's outro carries the intro tag too; the lookup tells the two apart by name.
            EXPECT_EQ(plan.introCinematics, floor == "Lighthouse_Floor3" ? 2 : 1)
                << "nothing would fire the intro panel";
        }
    }

    const eng::Template* panels = sim.content()->find_template("hud/StarPanels");
    ASSERT_NE(panels, nullptr);
    bool locator = false, container = false;
    for (const eng::ComponentDesc& c : panels->root().components) {
        locator = locator || c.type == eng::type_of<qs::HUDServiceLocator>();
        container = container || c.type == eng::type_of<qs::HUDStarPanelContainer>();
    }
    EXPECT_TRUE(locator && container) << "the locator finds the container only beside it";
}

}  // namespace
