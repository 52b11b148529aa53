// The district's floors against their plan, from the shipped content: the Lighthouse's four floors
// and the Warehouse's three, which together make the opening; the HUD on every floor, the endless
// one included; nothing to answer on the two plain fights, which are won by taps alone; and the
// HUD's wave number reading the number the level manager's binder counts in.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/rows.hpp"
#include "engine/content/content.hpp"
#include "engine/json/reader.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"
#include "goals/tutorial_event_checks.hpp"
#include "goals/tutorial_stage.hpp"
#include "hud/hud_number_widgets.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"

namespace {

// The templates the scene's spawners bring, by name.
void CollectFloorPlanPrefabs(const nlohmann::json& object, std::set<std::string>& prefabs) {
    // Visits the object and all its descendants, adding to one shared set, so a spawner is found
    // at any depth of the scene.
    if (!object.is_object()) return;
    // `value` returns a copy, or the empty array when the key is absent. The loop keeps that copy
    // alive while it runs, so objects without components need no separate test.
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "levels.LevelObjectSpawner") continue;
        const nlohmann::json fields = c.value("fields", nlohmann::json::object());
        // A reference is written as an object with a "$template" key. Other entries, such as null,
        // are skipped, and an object without the key adds an empty name.
        for (const nlohmann::json& t : fields.value("OtherPrefabs", nlohmann::json::array()))
            if (t.is_object()) prefabs.insert(t.value("$template", ""));
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        CollectFloorPlanPrefabs(child, prefabs);
}

// Reads the scene's JSON text without building the scene, so it sees what is authored and not what
// a spawner makes at run time. A file that does not parse is reported with ADD_FAILURE, since the
// ASSERT macros cannot be used in a function that returns a value. The caller then gets an empty
// set.
std::set<std::string> FloorPlanPrefabs(const std::string& scene) {
    std::stringstream text;
    text << std::ifstream(std::string(QS_SOURCE_DIR) + "/content/scenes/" + scene + ".json").rdbuf();
    std::string error;
    std::optional<nlohmann::json> parsed = eng::parse_json(text.str(), error, eng::kDesignerJsonLimits);
    std::set<std::string> prefabs;
    if (!parsed) {
        ADD_FAILURE() << scene << ": " << error;
        return prefabs;
    }
    for (const nlohmann::json& root : parsed->value("roots", nlohmann::json::array()))
        CollectFloorPlanPrefabs(root, prefabs);
    return prefabs;
}

// Joins the tower's groups in order, so a position in the result is the floor's place in the whole
// tower: groups [A, B] and [C] give A, B, C.
std::vector<std::string> TowerFloorScenes(const qs::TowerParameters& tower) {
    std::vector<std::string> scenes;
    for (const qs::FloorData& group : tower.FloorData)
        scenes.insert(scenes.end(), group.GeneratedFloorScenes.begin(), group.GeneratedFloorScenes.end());
    return scenes;
}

// Each test gets its own Sim and game parameters. A failed ASSERT in SetUp keeps the test body
// from running, so the tests use `sim` and `game` without checking them again.
class ShippedFloorPlan : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        // The types are registered before the Sim reads the content. The load below takes no Sim
        // as an argument, so it has to come after this one has been made.
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        ASSERT_NE(sim->content(), nullptr);
        game = eng::Resources::load<qs::GameParameters>("GameParams");
        ASSERT_NE(game, nullptr);
    }
    std::unique_ptr<eng::Sim> sim;
    // Borrowed from the loaded content and not owned, so it is good only while `sim` lives.
    const qs::GameParameters* game = nullptr;
};

TEST_F(ShippedFloorPlan, TheHarboursTwoTowersHoldTheOpeningAndEveryFloorCarriesTheHUD) {
    // Checked with ASSERT because the next line takes element 0.
    ASSERT_EQ(game->Districts.size(), 1u);
    const qs::DistrictParameters& harbour = *game->Districts[0];
    EXPECT_EQ(harbour.DistrictName, "Harbour");
    struct Tower {
        const char* name;
        std::vector<std::string> scenes;
    };
    // The order counts: entry t is compared with the district's tower t, and the scene lists are
    // compared in sequence. A swapped pair of floors therefore fails even if all the names are
    // there.
    const Tower plan[] = {
        {"Lighthouse", {"Lighthouse_Floor1", "Lighthouse_Floor2", "Lighthouse_Floor3", "Lighthouse_Floor4"}},
        {"Warehouse", {"Warehouse_Floor1", "Warehouse_Floor2", "Warehouse_Floor3"}},
    };
    // A fatal check, since the loop indexes the district's towers by the plan's length.
    ASSERT_EQ(harbour.TowerWithinDistrict.size(), std::size(plan));
    std::vector<std::string> floors;
    for (size_t t = 0; t < std::size(plan); ++t) {
        SCOPED_TRACE(plan[t].name);
        const qs::TowerParameters& tower = *harbour.TowerWithinDistrict[t];
        EXPECT_EQ(tower.TowerName, plan[t].name);
        EXPECT_EQ(tower.TotalFloorCount(), int(plan[t].scenes.size()));
        EXPECT_EQ(TowerFloorScenes(tower), plan[t].scenes);
        // Takes the scene names from the plan and not from the content, so a tower that disagrees
        // with the plan does not shrink the HUD check below.
        floors.insert(floors.end(), plan[t].scenes.begin(), plan[t].scenes.end());
    }

    ASSERT_NE(game->EndlessDistrict.get(), nullptr);
    ASSERT_FALSE(game->EndlessDistrict->TowerWithinDistrict.empty());
    const qs::TowerParameters& endless = *game->EndlessDistrict->TowerWithinDistrict[0];
    EXPECT_EQ(endless.TowerName, "EndlessStreet");
    EXPECT_EQ(TowerFloorScenes(endless), std::vector<std::string>{"Endless_Floor"});
    // Brings the list to eight scenes: four, three and this one.
    floors.push_back("Endless_Floor");

    for (const std::string& floor : floors) {
        SCOPED_TRACE(floor);
        // The names are in a set, so the count is 0 or 1. This shows that a spawner brings the
        // HUD, not how many times it does.
        EXPECT_EQ(FloorPlanPrefabs(floor).count("hud/UI Root"), 1u);
    }
}

// Counts four kinds of hold for each floor, from three sources: catalogue rows matched by number,
// tutorial stages matched by scene name, and check steps inside the floor's flow list. Plain
// floors must have zero of each.
TEST_F(ShippedFloorPlan, ThePlainFightsHaveNothingToAnswer) {
    const auto* objectives =
        sim->content()->asset<qs::catalogue::LevelObjectiveTable>("catalogue/main/level_objectives");
    const auto* intros = sim->content()->asset<qs::catalogue::EnemyIntroTable>("catalogue/main/enemy_intros");
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(intros, nullptr);
    // A plain fight with anything to answer would hold a player who only taps; the plan's other
    // floors show that each kind of hold is found where it is authored.
    struct Floor {
        const char* scene;
        int floor;  // of the Lighthouse, from 1 as the catalogue counts
        bool plain;
    };
    // Floor numbers here start at 1, while the level manager's start at 0: Lighthouse_Floor2 is
    // floor 2 in this table and index 1 in a LoadLevel call.
    const Floor floors[] = {
        {"Lighthouse_Floor1", 1, true},
        {"Lighthouse_Floor2", 2, false},
        {"Lighthouse_Floor4", 4, true},
    };
    // Gathered once, ahead of the loop, because stages are separate assets that name their floor;
    // the floor does not list them.
    std::vector<const qs::TutorialStage*> stages;
    for (const std::string& id : sim->content()->asset_ids())
        if (const auto* stage = sim->content()->asset<qs::TutorialStage>(id)) stages.push_back(stage);
    for (const Floor& f : floors) {
        SCOPED_TRACE(f.scene);
        int objectiveRows = 0, introRows = 0, lessons = 0, checks = 0;
        for (const qs::catalogue::LevelObjectiveRow& row : objectives->rows)
            if (row.district == 1 && row.tower == 1 && row.floor == f.floor) ++objectiveRows;
        // Endless rows are left out whatever their numbers, so one that also reads district 1,
        // tower 1 is not counted against a Lighthouse floor.
        for (const qs::catalogue::EnemyIntroRow& row : intros->rows)
            if (!row.endless && row.district == 1 && row.tower == 1 && row.floor == f.floor) ++introRows;
        for (const qs::TutorialStage* stage : stages)
            if (stage->BindToLevel == f.scene) ++lessons;
        const auto* level = sim->content()->asset<qs::LevelParameters>(std::string("levels/floors/") + f.scene);
        ASSERT_NE(level, nullptr);
        std::vector<const qs::FlowParameters*> flows;
        // An empty reference goes in as null, which does no harm: dynamic_cast of a null pointer
        // gives null, so it is neither opened nor counted.
        for (const auto& flow : level->Flows) flows.push_back(flow.get());
        // The list grows while it is walked, which opens nested chains without recursion:
        // [chain[A, check], B] is visited as chain, B, A, check. It goes by index because
        // push_back may move the vector's storage and would leave an iterator dangling. `chain`
        // itself points to the asset, so it stays valid.
        for (size_t next = 0; next < flows.size(); ++next) {
            if (auto* chain = dynamic_cast<const qs::FlowChainParameters*>(flows[next]))
                for (const auto& nested : chain->Flows) flows.push_back(nested.get());
            if (dynamic_cast<const qs::FlowTutorialCheckParameters*>(flows[next])) ++checks;
        }
        if (f.plain) {
            EXPECT_EQ(objectiveRows, 0);
            EXPECT_EQ(introRows, 0);
            EXPECT_EQ(lessons, 0);
            EXPECT_EQ(checks, 0);
        } else {
            // Objectives and intros are not checked on this floor, so it may gain or lose them
            // without failing here.
            EXPECT_GT(lessons, 0) << "the tutorial floor's lessons are bound to it by scene name";
            EXPECT_GT(checks, 0);
        }
    }
}

// Follows the wave number from both ends, the game parameters and the HUD template's label, and
// expects them to meet at one object.
TEST_F(ShippedFloorPlan, TheHUDsWaveNumberReadsTheBindersWaveIndex) {
    ASSERT_NE(game->HUDNumbers.get(), nullptr);
    const qs::HUDNumber* waveIndex = game->HUDNumbers->WaveIndex.get();
    ASSERT_NE(waveIndex, nullptr);
    const eng::Template* hud = sim->content()->find_template("hud/UI Root");
    ASSERT_NE(hud, nullptr);
    eng::Object* root = eng::instantiate(sim->world(), *hud);
    ASSERT_NE(root, nullptr);
    eng::Object* label = root->find_child("HUD_WaveNumber");
    ASSERT_NE(label, nullptr);
    const auto* number = label->get<qs::HUDNumberLabel>();
    ASSERT_NE(number, nullptr);
    // Compares addresses and not values: a label wired to another HUDNumber fails even if both
    // happen to show the same figure.
    EXPECT_EQ(number->Number.get(), waveIndex);
}

}  // namespace
