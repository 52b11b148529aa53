// The shipped tutorial floor, the Lighthouse's second (0, 0, 1), played in the game: the first
// walk-in starts the tap lesson in slow motion with the HUD's right-hand tap hint, a tap on the
// left is refused and one on the right lands and hides it, and the next walk-in starts the swipe
// lesson; the finished lesson is saved. The tap lesson waits for the first attack from within
// punch distance, the second wave for that lesson's end and a pause, and the gun's first use runs
// its lesson.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/world.hpp"
#include "goals/smart_bomb_tutorial.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/boss_floor_fixture.hpp"
#include "tests/levels/star_panel_clicks.hpp"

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
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));
    EXPECT_TRUE(tutorial->IsTutorialLevel("Lighthouse_Floor2"));

    // The first walk-in.
    ASSERT_TRUE(sim.step_until([&] { return tutorial->IsTutorialActiveNow(); }, 64 * 30));
    EXPECT_EQ(TutorialFloorLesson(*tutorial), "Tutorial_TapRight");
    ASSERT_TRUE(sim.step_until([&] { return sim.clock().time_scale() < 0.5f; }, 64));
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0.05f);
    EXPECT_EQ(taps, std::vector<int>{0});
    const eng::Object* hint = sim.world().find("UI Root(Clone)/HUD_Tutorial/TapHint_Right");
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

// The live enemies on the floor and the nearest one's offset along x from the player.
struct TutorialFloorEnemies {
    int live = 0;
    eng::Object* nearest = nullptr;
    float nearestDx = 0;
    // An enemy within 1.5 on the right performing an attack.
    bool attackingInPunchDistance = false;
};

TutorialFloorEnemies TutorialFloorLook(eng::World& world) {
    TutorialFloorEnemies out;
    const qs::PlayerController* player = qs::PlayerController::LocalPlayer();
    if (!player) return out;
    const float px = player->object().position().x;
    for (eng::Object* enemy : world.find_all_with_tag("Enemy")) {
        const auto* health = enemy->get<qs::CombatHealth>();
        if (!enemy->active_in_hierarchy() || !health || health->IsDead()) continue;
        ++out.live;
        const float dx = enemy->position().x - px;
        if (!out.nearest || std::abs(dx) < std::abs(out.nearestDx)) {
            out.nearest = enemy;
            out.nearestDx = dx;
        }
        const auto* attacks = enemy->get<qs::CombatAttackComponent>();
        if (attacks && attacks->CurrentAttack() && dx > 0 && dx < 1.5f) out.attackingInPunchDistance = true;
    }
    return out;
}

int TutorialFloorLiveNamed(eng::World& world, const std::string& name) {
    int n = 0;
    for (eng::Object* o : world.roots())
        if (o->name() == name && !o->destroying()) ++n;
    return n;
}

TEST(ShippedTutorialFloor, LessonsWaitForTheirChecksTheSecondWaveForAPauseAndTheGunTeachesItsFirstUse) {
    boss_floor_test::BossFloorRun run;
    eng::Sim& sim = run.sim();
    eng::World& world = sim.world();
    ASSERT_TRUE(run.BootToTitle());
    qs_analytics_test::AnalyticsSession session(sim);
    qs::TutorialManager* tutorial = qs::TutorialManager::Instance();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_TRUE(tutorial && level);
    // The story, which plays the profile's own pistol.
    qs::CustomisationPlayer* owner = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(owner->AcceptWeaponLevel("PISTOL", 0, "PISTOL_STEEL", true));
    world.send_message(world.find("Button_Story"), "OnClick");
    level->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Lighthouse_Floor2\" loaded"); }, 64 * 10));
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));

    // The tap lesson starts on the first attack from within 1.5 on the right, not before.
    bool attacked = false;
    ASSERT_TRUE(sim.step_until(
        [&] {
            EXPECT_TRUE(attacked || !tutorial->IsTutorialActiveNow()) << "the lesson began before any attack";
            attacked = attacked || TutorialFloorLook(world).attackingInPunchDistance;
            return tutorial->IsTutorialActiveNow();
        },
        64 * 30));
    EXPECT_TRUE(attacked);
    EXPECT_EQ(TutorialFloorLesson(*tutorial), "Tutorial_TapRight");
    EXPECT_EQ(TutorialFloorLook(world).live, 1) << "the first wave is one thug";

    // Unanswered, the lesson holds the floor, and the second wave waits.
    sim.steps(64 * 6, kTutorialFloorFrame);
    EXPECT_TRUE(tutorial->IsTutorialActiveNow());
    EXPECT_EQ(TutorialFloorLook(world).live, 1);

    // Answered, the lesson ends; its thug put down, the second wave comes 4 s later at the least.
    sim.touch_down(0, 1180, 360);
    sim.step(kTutorialFloorFrame);
    sim.touch_up(0);
    sim.steps(30, kTutorialFloorFrame);
    ASSERT_FALSE(tutorial->IsTutorialActiveNow());
    for (eng::Object* enemy : world.find_all_with_tag("Enemy"))
        if (auto* health = enemy->get<qs::CombatHealth>(); health && enemy->active_in_hierarchy()) health->Kill();
    const double killedAt = sim.clock().real_time_d();
    ASSERT_TRUE(sim.step_until([&] { return TutorialFloorLook(world).live > 0; }, 64 * 20));
    EXPECT_GE(sim.clock().real_time_d() - killedAt, 4.0);

    // The swipe lesson starts as one of them comes within 2.5 on the right; a right swipe answers it.
    ASSERT_TRUE(sim.step_until([&] { return tutorial->IsTutorialActiveNow(); }, 64 * 30));
    EXPECT_EQ(TutorialFloorLesson(*tutorial), "Tutorial_SwipeRight");
    const TutorialFloorEnemies near = TutorialFloorLook(world);
    EXPECT_GT(near.nearestDx, 0);
    EXPECT_LT(near.nearestDx, 2.5f + 0.2f) << "within the check's distance, give or take a timer's walk";
    sim.touch_down(0, 500, 360);
    sim.step(kTutorialFloorFrame);
    for (float x : {600.f, 750.f, 900.f}) {
        sim.touch_move(0, x, 360);
        sim.step(kTutorialFloorFrame);
    }
    sim.touch_up(0);
    ASSERT_TRUE(sim.step_until([&] { return !tutorial->IsTutorialActiveNow(); }, 64 * 2));

    // The first press of the gun marks the nearest enemy.
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->HasEquippedWeapon()) << "the owned pistol";
    eng::Object* button = world.find("UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun");
    ASSERT_NE(button, nullptr);
    session.record.clear();
    const TutorialFloorEnemies before = TutorialFloorLook(world);
    ASSERT_NE(before.nearest, nullptr);
    world.send_message(button, "OnClick");
    sim.step(kTutorialFloorFrame);
    EXPECT_TRUE(tutorial->weaponModeTutorialFired);
    EXPECT_TRUE(tutorial->weaponModeTutorialActive);
    ASSERT_EQ(TutorialFloorLiveNamed(world, "SmartBombMark(Clone)"), 1);
    eng::Object* mark = nullptr;
    for (eng::Object* o : world.roots())
        if (o->name() == "SmartBombMark(Clone)") mark = o;
    EXPECT_NEAR(mark->position().x, before.nearest->position().x, 0.05f);

    // The mode's end records the lesson's report and ends the lesson.
    auto* mode = qs::PlayerController::LocalPlayer()->object().get<qs::WeaponSelectionMode>();
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->Active());
    ASSERT_TRUE(sim.step_until([&] { return !mode->Active(); }, 64 * 10));
    sim.step(kTutorialFloorFrame);
    const std::vector<qs::RecordedAnalyticsEvent> named = session.Named();
    const qs::RecordedAnalyticsEvent* report = nullptr;
    for (const qs::RecordedAnalyticsEvent& e : named)
        if (e.name == "Tutorial.SmartBomb_Tutorial_Action") report = &e;
    ASSERT_NE(report, nullptr);
    ASSERT_GE(report->attributes.size(), 3u);
    EXPECT_EQ(report->attributes[2], (std::pair<std::string, std::string>{"floor_id", "D01_T01_F02"}));
    EXPECT_EQ(TutorialFloorLiveNamed(world, "SmartBombMark(Clone)"), 0);
    EXPECT_FALSE(tutorial->weaponModeTutorialActive);

    // A second press, once the gun is ready again, starts the mode and marks nothing.
    const auto* bomb = qs::PlayerController::LocalPlayer()->object().get<qs::SmartBombController>();
    ASSERT_NE(bomb, nullptr);
    // The player is kept standing meanwhile: a death holds the floor in cinematic mode for the
    // revive offer, and the gun recharges only in play.
    auto* playerHealth = qs::PlayerController::LocalPlayer()->object().get<qs::CombatHealth>();
    ASSERT_NE(playerHealth, nullptr);
    ASSERT_TRUE(sim.step_until(
        [&] {
            playerHealth->SetCurrentHealth(playerHealth->MaxHealth);
            return bomb->IsSmartBombReady();
        },
        64 * 60));
    world.send_message(button, "OnClick");
    sim.steps(2, kTutorialFloorFrame);
    EXPECT_TRUE(mode->Active());
    EXPECT_EQ(TutorialFloorLiveNamed(world, "SmartBombMark(Clone)"), 0);
    EXPECT_EQ(world.find("WeaponModeTutorial(Clone)"), nullptr);
    EXPECT_FALSE(tutorial->weaponModeTutorialActive);
}

}  // namespace
