// The fixes on the shipped content: the title's lettering is moved above the button boxes, and the
// HUD's 4:3 bars get a copy of each end piece on a 16:9 screen.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/render/material.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "remaster/quellstar_ui_fixes.hpp"

namespace {

TEST(ShippedRemasterFixes, TheTitleFontDrawsAboveTheBoxesAndTheHudBarsReachTheEdges) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    eng::World& world = sim.world();
    // The start-up boot puts the fix on the persistent fix object.
    eng::Object* host = world.find("QuellstarRemaster");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->get<qs::QuellstarUiFixes>(), nullptr);

    eng::Object* title = world.find("Label_Title");
    ASSERT_NE(title, nullptr);
    const eng::ui::Font* font = title->get<eng::ui::Label>()->font();
    ASSERT_TRUE(font && font->material);
    EXPECT_EQ(font->material->render_queue(), 3000);
    sim.steps(32);
    EXPECT_EQ(font->material->render_queue(), 3050);

    // A level has no camera but the HUD's on the bars' layer; the title's own interface camera
    // would be found first here.
    eng::Object* titleCamera = world.find("UI Root/Camera_2D_UI");
    ASSERT_NE(titleCamera, nullptr);
    titleCamera->set_active(false);
    ASSERT_NE(eng::instantiate(world, *sim.content()->find_template("hud/UI Root")), nullptr);
    sim.steps(32);
    eng::Object* bars = world.find("UI Root(Clone)/Panel_Bars");
    ASSERT_NE(bars, nullptr);
    int copies = 0;
    for (eng::Object* c : bars->children()) copies += c->name().ends_with("(QSExt)") ? 1 : 0;
    EXPECT_EQ(copies, 4) << "one beyond each end of each strip";
    EXPECT_NE(bars->find_child("gui_InGameTopBarLoz_L(QSExt)"), nullptr);
    EXPECT_NE(bars->find_child("gui_InGameLowBarLoz_R(QSExt)"), nullptr);
    EXPECT_TRUE(sim.logged("[QS-UI] hud bars extended: 4 pieces, half width 8.88"));
    EXPECT_TRUE(sim.logged("bars found 6"));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
