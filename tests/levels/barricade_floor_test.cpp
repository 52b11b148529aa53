// The shipped barricade floor of the Warehouse (0, 1, 1) played in the game: two thugs put down
// as the coordinator's debug kill does, the crates placed at the marker ahead and smashed look by look by taps,
// their outro, then the brute's first meeting with its intro card, and who was introduced kept
// when the app is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/character_position_monitor.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/render/texture.hpp"
#include "engine/world/world.hpp"
#include "levels/barricade.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

constexpr double kCratesFloorFrame = 1.0 / 64;

struct CratesFloorIntro {
    std::string enemy, nameKey;
    std::string portrait, outline;  // the pictures' names, empty for none
};

// The crates' one look shown.
std::string CratesFloorLook(const eng::Object& crates) {
    std::string shown;
    for (const eng::Object* child : crates.children())
        if (child->active_self()) shown += child->name();
    return shown;
}

// Every live enemy in the fight put down as the coordinator's debug kill does, so that the fallen
// stop being targets and go, as those beaten by the player do.
void CratesFloorKillEnemies(eng::World& world, int& kills) {
    for (qs::EnemyController* enemy : world.find_all<qs::EnemyController>()) {
        const auto* health = enemy->object().get<qs::CombatHealth>();
        if (!enemy->object().active_in_hierarchy() || !health || health->IsDead()) continue;
        enemy->DebugKill();
        ++kills;
    }
}

float CratesFloorPlayerX() {
    const qs::PlayerController* player = qs::PlayerController::LocalPlayer();
    return player ? player->object().position().x : 1e9f;
}

TEST(ShippedBarricadeFloor, TheCratesFallToTapsAndTheBrutesFirstMeetingShowsItsCard) {
    boss_floor_test::BossFloorRun run;
    eng::Sim& sim = run.sim();
    eng::World& world = sim.world();
    ASSERT_TRUE(run.BootToTitle());
    qs::EnemyIntroManager* intros = qs::EnemyIntroManager::Instance();
    ASSERT_NE(intros, nullptr);
    std::vector<CratesFloorIntro> raised;
    intros->OnEnemyIntro.add([&](qs::EnemyParameters* kind, const std::string& name, const std::string&,
                                 eng::Texture* portrait, eng::Texture* outline) {
        raised.push_back({kind ? std::string(qs::Localization::AssetName(*kind)) : std::string(), name,
                          portrait ? portrait->name : "", outline ? outline->name : ""});
    });
    int started = 0, stopped = 0;
    qs::BarricadeFlow::BarricadeFlowStarted().add([&] { ++started; });
    qs::BarricadeFlow::BarricadeFlowStopped().add([&] { ++stopped; });

    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->LoadLevel(0, 1, 1, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Warehouse_Floor2\" loaded"); }, 64 * 10));
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));

    // The first wave: two thugs, then the crates at the nearest marker ahead with their intro.
    int kills = 0;
    ASSERT_TRUE(sim.step_until(
        [&] {
            CratesFloorKillEnemies(world, kills);
            return world.find("Barricade_Crates(Clone)") != nullptr;
        },
        64 * 60));
    EXPECT_EQ(kills, 2);
    eng::Object* crates = world.find("Barricade_Crates(Clone)");
    EXPECT_FLOAT_EQ(crates->position().x, 6);
    EXPECT_EQ(started, 1);
    sim.step();
    EXPECT_TRUE(sim.logged("[QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeIntro(Clone)"));
    EXPECT_EQ(CratesFloorLook(*crates), "Crates_Intact");
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->DisablePlayerMonitor.IsActive());
    ASSERT_TRUE(sim.step_until([&] { return crates->tag() == "Enemy"; }, 64 * 3)) << "the fight never began";
    // The intro set the player down facing the crates, clear of their block and within a punch.
    const float gap = crates->position().x - CratesFloorPlayerX();
    EXPECT_GT(gap, 1.2f);
    EXPECT_LT(gap, 1.3f);

    // Taps ahead, one every half second, until the crates fall: intact, cracked, then broken.
    std::vector<std::string> looks{CratesFloorLook(*crates)};
    for (int tap = 0; tap < 40 && crates->tag() == "Enemy"; ++tap) {
        sim.touch_down(0, 900, 360);
        sim.steps(3);
        sim.touch_up(0);
        for (int f = 0; f < 29; ++f) {
            sim.step(kCratesFloorFrame);
            if (CratesFloorLook(*crates) != looks.back()) looks.push_back(CratesFloorLook(*crates));
        }
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"Crates_Intact", "Crates_Cracked", "Crates_Broken"}));
    ASSERT_NE(crates->tag(), "Enemy") << "the crates never fell";

    // The outro, then the flow completes and lets go of the position monitor.
    ASSERT_TRUE(sim.step_until(
        [&] { return sim.logged("[QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeOutro(Clone)"); }, 64 * 3));
    ASSERT_TRUE(sim.step_until([&] { return stopped == 1; }, 64 * 3));
    EXPECT_FALSE(monitor->DisablePlayerMonitor.IsActive());
    EXPECT_EQ(CratesFloorLook(*crates), "Crates_Broken") << "the wreck stays";

    // The last wave: the brute walks in, and coming within 3 of the player shows its card once.
    ASSERT_TRUE(sim.step_until(
        [&] {
            for (const qs::EnemyController* enemy : world.find_all<qs::EnemyController>())
                if (enemy->object().name() == "Brute(Clone)" &&
                    std::abs(enemy->object().position().x - CratesFloorPlayerX()) < 3)
                    return true;
            return false;
        },
        64 * 20));
    sim.steps(64 * 3);  // the brute and the thug about the player meanwhile
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].enemy, "Brute");
    EXPECT_EQ(raised[0].nameKey, "ENEMY_BRUTE_NAME");
    EXPECT_EQ(raised[0].portrait, "portraits/brute");
    EXPECT_EQ(raised[0].outline, "outlines/brute");

    sim.pause(true);
    const std::string stored = sim.prefs().get_string("EnemyIntroState");
    EXPECT_NE(stored.find("|EnemySeen|Brute (EnemyParameters)"), std::string::npos) << stored;
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
