/*
 * Drives the simulated game for the boss floor tests. Construction starts the simulation, the two
 * load calls step it until a scene's load line is logged, and the fight loop alternates kills with
 * single frames. Kill count and time build up across fights, so one run must serve a whole
 * playthrough.
 */
#include "tests/levels/boss_floor_fixture.hpp"

#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "engine/world/world.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"

namespace boss_floor_test {

namespace {
// A power of two, so summing frames is exact: 1.5 seconds is 96 steps.
constexpr double kBossFloorFrame = 1.0 / 64;
}

BossFloorRun::BossFloorRun() {
    register_game_types();
    sim_ = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim_->start();
}

bool BossFloorRun::BootToTitle() {
    return sim_->step_until([&] { return sim_->logged("scene \"TitleScreen\" loaded"); }, 64 * 10);
}

bool BossFloorRun::LoadBossFloor() {
    qs::LevelManager* level = qs::LevelManager::Instance();
    if (!level) return false;
    level->LoadLevel(0, 0, 2, false);
    return sim_->step_until([&] { return sim_->logged("scene \"Lighthouse_Floor3\" loaded"); }, 64 * 10);
}

void BossFloorRun::KillActiveEnemies() {
    for (eng::Object* enemy : sim_->world().find_all_with_tag("Enemy")) {
        if (!enemy->active_in_hierarchy()) continue;
        auto* health = enemy->get<qs::CombatHealth>();
        // A dead enemy may still be active; skipping it keeps one death from counting twice.
        if (!health || health->IsDead()) continue;
        health->Kill();
        ++kills_;
        lastKill_ = Now();
    }
}

bool BossFloorRun::FightUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kBossFloorFrame) {
        // Checked before killing, so an enemy whose appearance ends the wait is left alive.
        if (done()) return true;
        KillActiveEnemies();
        sim_->step(kBossFloorFrame);
    }
    // Catches a condition met by the very last step.
    return done();
}

bool BossFloorRun::ClickNextSection() {
    const auto* hud = sim_->world().find_first<qs::HUDUpdates>();
    eng::Object* button = hud ? hud->NextSectionButton.get() : nullptr;
    if (!button || !button->active_in_hierarchy()) return false;
    sim_->world().send_message(button, "OnClick");
    return true;
}

}  // namespace boss_floor_test
