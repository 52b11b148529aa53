// The shipped bars: the HUD's player bar sounds its warning below a quarter of the player's health
// for 3 real seconds, and the brute puts its bar into the HUD's player-information panel.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_health_bar.hpp"

namespace {

TEST(ShippedHealthBars, ThePlayersBarWarnsBelowAQuarterAndTheBrutesBarJoinsTheHud) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    eng::World& world = sim.world();
    // The warning sounds on a listener's object, so one is made if the title scene brought none.
    if (!world.find_first<eng::AudioListener>()) world.create_object("Ears")->add<eng::AudioListener>();
    ASSERT_NE(eng::instantiate(world, *sim.content()->find_template("hud/UI Root")), nullptr);
    sim.step();

    eng::Object* panel = world.find("UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation");
    ASSERT_NE(panel, nullptr);
    auto* bar = panel->find_child("HealthBar")->get<qs::HUDHealthBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->m_HealthForeground && bar->m_HealthBackground && bar->m_TakeDamageFlashAttachmentPoint);

    eng::Object* player = world.create_object("Player");
    qs::CombatHealth* health = player->add<qs::CombatHealth>();
    // Health is loaded before the controller is added, so the bar has 100 of 100 to draw when the
    // player is announced in the next step.
    health->LoadHealth(100, 100);
    player->add<qs::PlayerController>();
    sim.step();
    const eng::Color healthy = bar->m_HealthForeground->color();
    // This leaves 30 of 100, which changes the bar's colour but is still above the quarter at
    // which the warning starts. The two limits are separate.
    health->TakeDamage(70);
    EXPECT_NE(bar->m_HealthForeground->color(), healthy) << "30 % is in the low band";
    EXPECT_EQ(bar->lowHealthLoopSource.get(), nullptr);
    // This leaves 25 of 100, exactly a quarter, and the loop is already expected to play.
    health->TakeDamage(5);
    ASSERT_NE(bar->lowHealthLoopSource.get(), nullptr);
    EXPECT_EQ(bar->lowHealthLoopSource->clip->name, "LowHealthLoop");
    // One flash for each of the two hits.
    EXPECT_EQ(bar->m_TakeDamageFlashAttachmentPoint->children().size(), 2u);
    // 191 steps of 1/64 second, one short of three seconds. The single step that follows completes
    // them and must end the warning.
    sim.steps(3 * 64 - 1);
    EXPECT_NE(bar->lowHealthLoopSource.get(), nullptr);
    sim.step();
    EXPECT_EQ(bar->lowHealthLoopSource.get(), nullptr);

    eng::Object* brute = eng::instantiate(world, *sim.content()->find_template("Brute"));
    ASSERT_NE(brute, nullptr);
    sim.step();
    auto* boss = brute->get<qs::HUDBossHealthBar>();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->barObject.get(), nullptr);
    EXPECT_EQ(boss->barObject->parent(), panel);
    ASSERT_TRUE(boss->barFill && boss->barDelta && boss->myHealth);
    // Half of the brute's own maximum, so the expected fill of 0.5 holds whatever health the
    // template gives it.
    boss->myHealth->TakeDamage(boss->myHealth->MaxHealth / 2);
    EXPECT_FLOAT_EQ(boss->barFill->fill_amount(), 0.5f);
    // 26 steps are about 0.41 seconds, enough for the delta sprite to follow the fill.
    sim.steps(26);
    EXPECT_FLOAT_EQ(boss->barDelta->fill_amount(), 0.5f);
    // The bar must be gone as soon as the kill returns, as no step is run before the check.
    boss->myHealth->Kill();
    EXPECT_EQ(boss->barObject.get(), nullptr);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
