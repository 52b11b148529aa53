// The shipped tutorial floor, the Lighthouse's second (0, 0, 1), played in the game: the first
// walk-in starts the tap lesson in slow motion with the HUD's right-hand tap hint, a tap on the
// left is refused and one on the right lands and hides it, and the next walk-in starts the swipe
// lesson; the finished lesson is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/world.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

constexpr double kTutorialFloorFrame = 1.0 / 64;

std::string TutorialFloorLesson(const qs::TutorialManager& m) {
    return m.activeTutorialStage ? std::string(m.activeTutorialStage->Name()) : std::string();
}

TEST(ShippedTutorialFloor, TheTapLessonThenTheSwipeLesson) {
    boss_floor_test::BossFloorRun run;
    eng::Sim& sim = run.sim();
    ASSERT_TRUE(run.BootToTitle());
    qs::TutorialManager* tutorial = qs::TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialStages.size(), 2u);
    std::vector<int> taps;
    tutorial->OnTutorialTap.add([&](int side) { taps.push_back(side); });

    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Lighthouse_Floor2\" loaded"); }, 64 * 10));
    EXPECT_TRUE(tutorial->IsTutorialLevel("Lighthouse_Floor2"));

    // The first walk-in.
    ASSERT_TRUE(sim.step_until([&] { return tutorial->IsTutorialActiveNow(); }, 64 * 30));
    EXPECT_EQ(TutorialFloorLesson(*tutorial), "Tutorial_TapRight");
    ASSERT_TRUE(sim.step_until([&] { return sim.clock().time_scale() < 0.5f; }, 64));
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0.05f);
    EXPECT_EQ(taps, std::vector<int>{0});
    const eng::Object* hint = sim.world().find("HUD_Tutorial/TapHint_Right");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->active_in_hierarchy()) << "the HUD shows the right-hand tap hint";

    qs::PlayerController* player = qs::PlayerController::LocalPlayer();
    ASSERT_NE(player, nullptr);
    int attacks = 0;
    player->object().get<qs::CombatAttackComponent>()->AttackStarted.add([&](qs::CombatAttackPtr) { ++attacks; });
    const auto tap = [&](float x) {
        sim.touch_down(0, x, 360);
        sim.step(kTutorialFloorFrame);
        sim.touch_up(0);
        sim.steps(30, kTutorialFloorFrame);
    };
    qs::TutorialStage* lesson = tutorial->activeTutorialStage;
    tap(100);
    EXPECT_EQ(attacks, 0) << "a tap on the left is refused";
    EXPECT_EQ(lesson->BadTapsDirection[1], 1);
    EXPECT_TRUE(tutorial->IsTutorialActiveNow()) << "nothing moves on unanswered";
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0.05f);

    tap(1180);
    EXPECT_GE(attacks, 1);
    EXPECT_EQ(lesson->State, qs::TutorialStage::Phase::Done);
    EXPECT_FALSE(hint->active_in_hierarchy()) << "and hides it once answered";
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 1.0f);
    EXPECT_NE(sim.prefs().get_string("TutorialState").find("Stage|Tutorial_TapRight|Completed|True|Index|0"),
              std::string::npos)
        << sim.prefs().get_string("TutorialState");

    // The next walk-in starts the swipe lesson: the enemies on the floor are put down once (a
    // fighter killed at once would never walk in), and the next one comes.
    for (eng::Object* enemy : sim.world().find_all_with_tag("Enemy"))
        if (auto* health = enemy->get<qs::CombatHealth>(); health && enemy->active_in_hierarchy()) health->Kill();
    ASSERT_TRUE(sim.step_until([&] { return tutorial->IsTutorialActiveNow(); }, 64 * 30));
    EXPECT_EQ(TutorialFloorLesson(*tutorial), "Tutorial_SwipeRight");
}

}  // namespace
