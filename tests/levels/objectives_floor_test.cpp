// The first floor of the Warehouse (0, 1, 0), the shipped floor with objectives, played by touches:
// taps punch towards the enemy ahead and swipes kick one behind. Its three-kill objective reports
// its completion while the fight goes on, and its reward stands until the campaign report ends
// the floor's objectives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/world/world.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/floor_play.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

constexpr int kObjectivesFloorGestureEvery = 16;  // frames between gestures: a quarter second

class ObjectivesFloorPlay : public floor_play_test::FloorPlay {
public:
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
    ASSERT_TRUE(level_test::CloseIntroObjectivePanel(sim));
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));

    ASSERT_TRUE(play.FightUntil([&] { return killsCompleteReported; }, 60));
    EXPECT_TRUE(reportedBeforeClear);
    EXPECT_EQ(objectives->GetThisLevelsRewards(), 100);

    // To the floor's end: the reward stands while the set is selected, and the report ends it.
    int lastReward = -1;
    bool rewardHeld = true;
    ASSERT_TRUE(play.FightUntil(
        [&] {
            if (!objectives->ObjectivesActive()) return true;
            // The score screen that ends the objectives waits for its close button.
            if (level_test::CloseScoreScreen(sim.world())) return false;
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
