// The first floor of the Warehouse (0, 1, 0), the shipped floor with objectives, played by touches:
// taps punch towards the enemy ahead and swipes kick one behind. Its three-kill objective reports
// its completion while the fight goes on, and its reward stands until the campaign report ends
// the floor's objectives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/character_body.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/world.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

using boss_floor_test::BossFloorRun;

constexpr int kObjectivesFloorGestureEvery = 16;  // frames between gestures: a quarter second

class ObjectivesFloorPlay {
public:
    eng::Sim& sim() { return run_.sim(); }
    bool BootToTitle() { return run_.BootToTitle(); }

    eng::Object* Player() const {
        qs::PlayerController* p = qs::PlayerController::LocalPlayer();
        return p ? &p->object() : nullptr;
    }

    // The nearest live fighter.
    eng::Object* Fighter() {
        eng::Object* player = Player();
        if (!player) return nullptr;
        eng::Object* best = nullptr;
        for (eng::Object* o : sim().world().find_all_with_tag("Enemy")) {
            if (!o->active_in_hierarchy() || !o->get<qs::EnemyController>()) continue;
            const auto* health = o->get<qs::CombatHealth>();
            if (!health || health->IsDead()) continue;
            if (!best || std::fabs(o->position().x - player->position().x) <
                             std::fabs(best->position().x - player->position().x))
                best = o;
        }
        return best;
    }

    // A tap well to the fighter's side of the player when it is ahead, a swipe its way when it
    // is behind (the punch goes only the way the player faces).
    void GestureToward(const eng::Object& enemy) {
        const eng::Object& player = *Player();
        const eng::Camera* camera = eng::Camera::main();
        const float x = camera ? camera->world_to_screen(player.position()).x : 640;
        const float side = enemy.position().x < player.position().x ? -1.0f : 1.0f;
        const auto* facing = player.get<qs::CharacterFacing>();
        const bool behind = facing && (side < 0) != (facing->CurrentFacing == qs::Facing::Left);
        if (!behind) {
            sim().touch_down(0, x + side * 300, 360);
            sim().step();
            sim().touch_up(0);
            sim().step();
            return;
        }
        const float from = x + side * 60;
        sim().touch_down(0, from, 360);
        sim().step();
        sim().touch_move(0, from + side * 120, 360);
        sim().step();
        sim().touch_move(0, from + side * 240, 360);
        sim().step();
        sim().touch_up(0);
        sim().step();
    }

    // Fights by gestures until `done` holds; false when it does not within the seconds.
    template <class Done>
    bool FightUntil(Done done, double seconds) {
        for (int frame = 0; frame < seconds * 64; ++frame) {
            if (done()) return true;
            eng::Object* enemy = frame % kObjectivesFloorGestureEvery == 0 ? Fighter() : nullptr;
            if (enemy)
                GestureToward(*enemy);
            else
                sim().step();
        }
        return done();
    }

private:
    BossFloorRun run_;
};

TEST(ShippedObjectivesFloor, ThreeKillsCompleteTheObjectiveBeforeTheOutroAndItsRewardStandsUntilTheEnd) {
    ObjectivesFloorPlay play;
    eng::Sim& sim = play.sim();
    ASSERT_TRUE(play.BootToTitle());
    qs::ObjectiveManager* objectives = qs::ObjectiveManager::Instance();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(level, nullptr);

    bool cleared = false;
    level->LevelCleared.add(eng::Event<>::Handler(eng::DelegateKey(&cleared), [&] { cleared = true; }));
    bool killsCompleteReported = false, reportedBeforeClear = false;
    objectives->OnObjectiveProgress.add([&](std::shared_ptr<qs::Challenge> c) {
        if (c->Reference != "OBJ_KILLS_3" || !c->Completed || killsCompleteReported) return;
        killsCompleteReported = true;
        reportedBeforeClear = !cleared;
    });

    level->LoadLevel(0, 1, 0, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Warehouse_Floor1\" loaded"); }, 64 * 10));
    ASSERT_TRUE(objectives->ObjectivesActive());
    std::vector<std::string> refs;
    for (const auto& c : *objectives->GetSubobjectives()) refs.push_back(c->Reference);
    EXPECT_EQ(refs, (std::vector<std::string>{"OBJ_KILLS_3", "OBJ_NO_HITS_30"}));
    EXPECT_EQ(objectives->GetThisLevelsRewards(), 0);
    // A fresh profile's player goes down in two blows; this one stands the whole floor.
    ASSERT_TRUE(sim.step_until([&] { return play.Player() != nullptr; }, 64 * 5));
    play.Player()->get<qs::CombatHealth>()->LoadHealth(1000, 1000);

    ASSERT_TRUE(play.FightUntil([&] { return killsCompleteReported; }, 60));
    EXPECT_TRUE(reportedBeforeClear);
    EXPECT_EQ(objectives->GetThisLevelsRewards(), 100);

    // To the floor's end: the reward stands while the set is selected, and the report ends it.
    int lastReward = -1;
    bool rewardHeld = true;
    ASSERT_TRUE(play.FightUntil(
        [&] {
            if (!objectives->ObjectivesActive()) return true;
            lastReward = objectives->GetThisLevelsRewards();
            rewardHeld = rewardHeld && lastReward == 100;
            return false;
        },
        180));
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(rewardHeld);
    EXPECT_EQ(lastReward, 100);
    EXPECT_EQ(objectives->GetThisLevelsRewards(), 0);
    EXPECT_EQ(objectives->GetSubobjectives(), nullptr);
}

}  // namespace
