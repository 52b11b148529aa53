// The shipped damage numbers, counters, wave title and enemy intro panel, in the HUD template on
// the first floor: the counters read the floor's declared enemies, a hit on an enemy shows its
// number from a pool of four, and the health bar's flash goes half a second after it appears.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_health.hpp"
#include "core/pool_manager.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_counters.hpp"
#include "hud/hud_damage_numbers.hpp"
#include "hud/hud_enemy_intro.hpp"
#include "hud/hud_updates.hpp"
#include "hud/hud_wave_title.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

// Enters a real floor, waits for the HUD it spawns and checks that the shipped templates are wired
// up and working together. The order follows the game: first the HUD, then its counters and panels
// before a fight, then the first enemy and a hit on it. A damage flash is created separately at
// the end to time its removal. Expected counts come from the level itself, so they follow the
// content.
TEST(ShippedFightWidgets, TheHudOnTheFirstFloorCountsItsEnemiesAndShowsTheirDamage) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    qs::LevelManager* level = qs::LevelManager::Instance();

    eng::Object* hud = nullptr;
    // The condition stores what it finds, so the pointer is set once the wait succeeds. The wait
    // gives up after a few steps.
    ASSERT_TRUE(sim.step_until([&] { return (hud = sim.world().find("UI Root(Clone)")) != nullptr; }, 8))
        << "the floor spawns the HUD";
    eng::Object* numbers = hud->find_child("Panel_HUD_Widgets/DamageNumbers");
    ASSERT_NE(numbers, nullptr);
    // One more step lets the new HUD's components start, the controller's camera lookup among
    // them.
    sim.step();
    ASSERT_NE(numbers->get<qs::HUDDamageNumbersController>()->UICamera.get(), nullptr) << "the HUD's own camera";

    const int declared = level->CalculateTotalEnemiesInLevel();
    // Guards the comparisons below: with no declared enemies, a counter stuck at "0" would pass.
    ASSERT_GT(declared, 0);
    eng::Object* counters = hud->find_child("Panel_HUD_Widgets/Counters");
    ASSERT_NE(counters, nullptr);
    for (const char* counter : {"Label_EnemiesRemaining", "Label_EnemiesTotal"}) {
        SCOPED_TRACE(counter);
        ASSERT_NE(counters->find_child(counter), nullptr);
        EXPECT_EQ(counters->find_child(counter)->get<eng::ui::Label>()->text(), std::to_string(declared));
    }
    EXPECT_EQ(counters->find_child("Label_EnemiesKilled")->get<eng::ui::Label>()->text(), "0");
    auto* title = counters->find_child("Label_Wave")->get<qs::HUDWaveTitle>();
    ASSERT_TRUE(title && title->waveNumber && title->waveMax && title->fsm);
    EXPECT_EQ(title->waveNumber->path(), "hud/WaveIndex");
    EXPECT_TRUE(title->myManager) << "it found the hub";
    auto* intro = counters->find_child("EnemyIntro")->get<qs::HUDEnemyIntro>();
    ASSERT_TRUE(intro && intro->EnemyIntroPanel && intro->TextLabel && intro->DescriptionLabel &&
                intro->portraitSprite && intro->outlineSprite && intro->EnemyIntroStartButton);
    EXPECT_FALSE(intro->EnemyIntroPanel->active_self());
    EXPECT_TRUE(intro->EnemyIntroStartButton->get<qs::HUDEnemyIntroPause>()->pause);

    qs::EnemyController* enemy = nullptr;
    // Enemies arrive some time after the floor begins, so this waits up to 20 * 64 steps, which is
    // twenty seconds at 64 steps a second.
    ASSERT_TRUE(sim.step_until(
        [&] {
            enemy = sim.world().find_first<qs::EnemyController>();
            return enemy != nullptr;
        },
        20 * 64));
    // Gives the new enemy a step to start, which is when the damage numbers attach to its health.
    // A hit before that would show nothing.
    sim.step();
    const auto& pool = qs::PoolManager::Instance()->PoolOf("hud/DamageNumber");
    ASSERT_EQ(pool.size(), 4u);
    qs::CombatHealth* health = enemy->object().get<qs::CombatHealth>();
    ASSERT_NE(health, nullptr);
    health->TakeDamage(12.7f);
    // The pool is held by reference, so its back is now the copy this hit has just taken.
    eng::Object* number = pool.back().get();
    EXPECT_EQ(number->parent(), numbers);
    EXPECT_EQ(number->get<eng::ui::Label>()->text(), "12");
    EXPECT_EQ(number->get<qs::HUDDamageNumberEnabler>()->TweenerToReset.size(), 2u);

    const eng::Template* flash = sim.content()->find_template("hud/DamageFlash");
    ASSERT_NE(flash, nullptr);
    // Kept as a reference because the flash destroys itself: a raw pointer would dangle, while
    // this can still be asked whether the object lives.
    eng::Ref<eng::Object> shown = eng::instantiate(sim.world(), *flash, hud)->ref();
    // At 64 steps a second, 30 steps are about 0.47 s and the 4 more below make about 0.53 s, so
    // the two checks lie on either side of the half second.
    sim.steps(30);
    EXPECT_TRUE(shown.alive());
    sim.steps(4);
    EXPECT_FALSE(shown.alive()) << "gone half a second after it appeared";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
