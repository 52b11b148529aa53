// The enemy intro panel: an intro from the manager fills the panel with the localised texts and
// the two pictures, opens it and presses its start button, whose pause switch stops the level.
#include "hud/hud_enemy_intro.hpp"

#include <gtest/gtest.h>

#include "enemies/enemy_intro_manager.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/widgets.hpp"
#include "tests/hud/hud_widgets_fixture.hpp"

namespace {

// Builds a panel by hand, wires it to the intro component and raises the manager's event twice,
// checking texts, pictures and the clock's time scale after each. The event fills and opens the
// panel and clicks the start button within the same call, and that click stops time. The continue
// button is clicked in between, so the second intro has to stop time again by itself.
TEST(HudEnemyIntro, AnIntroFillsAndOpensThePanelAndPressesItsStartButtonEachTime) {
    hud_test::HudWidgets hud;
    eng::World& w = hud.world();
    eng::Object* intro = w.create_object("EnemyIntro");
    eng::Object* panel = w.create_object("Panel_EnemyIntro", intro);
    auto* name = w.create_object("Label_Name", panel)->add<eng::ui::Label>();
    auto* description = w.create_object("Label_Description", panel)->add<eng::ui::Label>();
    auto* portrait = w.create_object("Texture_Portrait", panel)->add<eng::ui::Image>();
    auto* outline = w.create_object("Texture_Outline", panel)->add<eng::ui::Image>();
    eng::Object* start = w.create_object("Button_Start", panel);
    // Only this button is set to pause; the continue button keeps the default and sets the time
    // scale back to 1.
    start->add<qs::HUDEnemyIntroPause>()->pause = true;
    auto* resume = w.create_object("Button_Continue", panel)->add<qs::HUDEnemyIntroPause>();
    // Closed before the intro component is added, so an open panel later can only come from the
    // event.
    panel->set_active(false);
    auto* shows = intro->add<qs::HUDEnemyIntro>();
    shows->EnemyIntroPanel = panel->ref();
    shows->EnemyIntroStartButton = start->ref();
    shows->TextLabel = eng::Ref<eng::ui::Label>(name);
    shows->DescriptionLabel = eng::Ref<eng::ui::Label>(description);
    shows->portraitSprite = eng::Ref<eng::ui::Image>(portrait);
    shows->outlineSprite = eng::Ref<eng::ui::Image>(outline);
    hud.Step();

    qs::EnemyIntroManager* manager = qs::EnemyIntroManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Two different textures, so that swapping portrait and outline would be noticed.
    auto* face = eng::make_asset<eng::Texture2D>();
    auto* shape = eng::make_asset<eng::Texture2D>();
    // Building the widgets may already have marked them as changed. Clearing the marks ties the
    // later check to the intro alone.
    for (eng::ui::Widget* widget : std::initializer_list<eng::ui::Widget*>{name, description, portrait, outline})
        widget->clear_changed();
    manager->OnEnemyIntro.raise(nullptr, "THUG_NAME", "THUG_DESC", face, shape);
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(name->text(), "Thug");
    EXPECT_EQ(description->text(), "Hits hard, falls harder");
    EXPECT_EQ(portrait->texture(), face);
    EXPECT_EQ(outline->texture(), shape);
    for (eng::ui::Widget* widget : std::initializer_list<eng::ui::Widget*>{name, description, portrait, outline})
        EXPECT_TRUE(widget->is_changed()) << widget->object().name();
    EXPECT_EQ(hud.sim->clock().time_scale(), 0) << "the start button paused the level";

    resume->OnClick();
    EXPECT_EQ(hud.sim->clock().time_scale(), 1);

    // Another intro while the panel is up: overwritten, and pressed again.
    manager->OnEnemyIntro.raise(nullptr, "BRUTE_NAME", "THUG_DESC", shape, nullptr);
    // A key without a translation shows an error text holding the key, and the rest of the panel
    // is still filled.
    EXPECT_EQ(name->text(), "ERROR: Missing key: \"BRUTE_NAME\"");
    EXPECT_EQ(portrait->texture(), shape);
    // A null picture clears the outline; the previous enemy's shape must not stay behind.
    EXPECT_EQ(outline->texture(), nullptr);
    EXPECT_EQ(hud.sim->clock().time_scale(), 0);
}

}  // namespace
