// The shipped tower view: the Lighthouse's wireframe lights its floor with the colourable shader,
// the floor panel names and prices the floor, and the held up button steps it and aims the fight.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/content/content.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "levels/level_progression_data.hpp"

namespace {

// Loads the shipped content, builds the tower view from its template and plays one short visit to
// the Lighthouse. Setting up the tower and choosing a floor fills the panel's labels, colours the
// floor model and aims the fight button; pressing the up button must move all of these together.
// The floor unlock comes before the setup, because the colour depends on it: blue for the open
// first floor, red for the locked second. The test also fails if a named child is missing from the
// shipped view.
TEST(ShippedTowerView, TheLighthousesFirstFloorIsLitPricedAndSteppedFromThePanel) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    const eng::Template* source = sim.content()->find_template("frontend/TowerView");
    ASSERT_NE(source, nullptr);
    eng::Object* view = eng::instantiate(sim.world(), *source);
    sim.step();
    qs::LevelProgressionData::Unlock(0, 0, 0, 0);

    eng::Object* towerObject = view->find_child("WireframeTower_Lighthouse");
    eng::Object* panel = view->find_child("Panel_Tower");
    ASSERT_TRUE(towerObject && panel);
    for (const char* name : {"WireframeTower_Warehouse", "WireframeTower_Endless", "TowerCamera"})
        EXPECT_TRUE(view->find_child(name)) << name;
    towerObject->set_active(true);
    panel->set_active(true);
    auto* tower = towerObject->get<qs::FrontendWireframeTower>();
    ASSERT_TRUE(tower);
    tower->SetupTower("Lighthouse", "Lighthouse", 4, qs::LevelType::Normal);
    tower->SetSpecificFloor(0);
    sim.step();
    EXPECT_FALSE(panel->find_child("Button_ScrollDown")->get<eng::ui::Button>()->is_enabled());

    EXPECT_EQ(panel->find_child("Label_TowerName")->get<eng::ui::Label>()->text(), "Lighthouse");
    EXPECT_EQ(panel->find_child("Label_Floor")->get<eng::ui::Label>()->visible_text(), "Floor:1");
    // The tower's own index starts at 0, while the label and this lookup start at 1, so floor 0 is
    // asked for as 1.
    auto floor = qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(1, 1, 1);
    ASSERT_TRUE(floor);
    // The expected text is built from the floor's data, so a new bounty in the content does not
    // break the test.
    EXPECT_EQ(panel->find_child("Label_Bounty")->get<eng::ui::Label>()->text(),
              std::string(qs::FrontendUtils::CashSymbol) + qs::FrontendUtils::FormatAmount(floor->floorBounty));

    ASSERT_EQ(tower->Floors.size(), 1u);
    eng::Object* model = tower->Floors[0].floorInstance.get();
    ASSERT_TRUE(model);
    // This pointer is kept across the press below. Stepping to floor 2 has to recolour this same
    // material, or the later check would still read blue.
    eng::Material* lit = model->get<eng::Renderer>()->materials().front();
    EXPECT_EQ(lit->shader(), eng::Shader::find("Quellstar/UnlitManualColoured"));
    EXPECT_EQ(lit->get_color("_MainColour"), (eng::Color{0, 0, 1, 1}));

    eng::Object* up = panel->find_child("Button_ScrollUp");
    // The button acts while held, so the press spans one step before the release. That must move
    // the view by exactly one floor, from 1 to 2.
    sim.world().send_message(up, "OnPress", eng::Value(true));
    sim.step();
    sim.world().send_message(up, "OnPress", eng::Value(false));
    EXPECT_EQ(panel->find_child("Label_Floor")->get<eng::ui::Label>()->visible_text(), "Floor:2");
    EXPECT_EQ(lit->get_color("_MainColour"), (eng::Color{1, 0, 0, 1}));  // floor 2 is still locked
    auto* fight = panel->find_child("Button_FightGo")->get<qs::FrontendLoadLevel>();
    ASSERT_TRUE(fight);
    EXPECT_EQ(fight->TowerName, "Lighthouse");
    // Counts from 0 again: the label's Floor:2 is sub-level 1 for the fight.
    EXPECT_EQ(fight->subLevelIndex, 1);
    // One visibility controller serves both buttons: down opens once off the ground floor.
    EXPECT_TRUE(panel->find_child("Button_ScrollDown")->get<eng::ui::Button>()->is_enabled());
}

}  // namespace
