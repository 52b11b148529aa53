// The HUD frame's small parts: the frame-rate colour, the pause menu's titles in capitals and the
// button that hides itself.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_frame.hpp"
#include "levels/level_manager.hpp"

namespace {

// The limits belong to the better colour: 30 is still green and 25 still yellow.
TEST(HudFrame, FrameRatesAreGreenFromThirtyYellowFromTwentyFiveAndRedBelow) {
    const eng::Color green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, red{1, 0, 0, 1};
    struct Row {
        float fps;
        eng::Color colour;
    };
    // 29.9 and 24.9 lie just under the two limits, so a comparison that left the limit itself out,
    // or rounded the rate first, would fail a row. 60 and 0 stand for the open ends.
    for (const Row& row : {Row{60, green}, {30, green}, {29.9f, yellow}, {25, yellow}, {24.9f, red}, {0, red}}) {
        SCOPED_TRACE(row.fps);
        EXPECT_EQ(qs::HUDDebugDisplay::GetFrameRateColor(row.fps), row.colour);
    }
}

TEST(HudFrame, ThePauseMenuIsTitledInCapitalsAndItsHiddenButtonHidesItself) {
    register_game_types();
    eng::Sim sim;
    eng::World& w = sim.world();
    w.create_object("Level")->add<qs::LevelManager>();
    eng::Object* menu = w.create_object("Panel_Pause");
    auto* titles = menu->add<qs::HUDPauseMenu>();
    auto* tower = w.create_object("Label_Tower")->add<eng::ui::Label>();
    auto* floor = w.create_object("Label_Floor")->add<eng::ui::Label>();
    // The label starts with a text of its own, so the empty string expected below proves that the
    // menu wrote to it.
    tower->set_text("unset");
    titles->TowerNameLabel = eng::Ref<eng::ui::Label>(tower);
    titles->FloorNameLabel = eng::Ref<eng::ui::Label>(floor);
    eng::Object* button = w.create_object("Button_Resume");
    button->add<qs::HUDHidePauseButton>();
    // Both components do their work within this single step: the titles are written and the button
    // switches its own object off.
    sim.step();
    EXPECT_EQ(floor->text(), "FLOORNUMBER") << "without texts, the key itself, in capitals";
    EXPECT_EQ(tower->text(), "") << "nor a tower";
    EXPECT_FALSE(button->active_self());
}

}  // namespace
