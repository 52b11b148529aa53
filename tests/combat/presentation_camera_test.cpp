// The camera's answers to the fight, and the hit zoom.
#include <gtest/gtest.h>

#include "combat/combat_camera.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

// Raises the events a fight produces and checks what the camera effects make of them: rolls,
// shakes, tracking and the pan to an enemy. The fixture supplies the effect controllers, the
// default parameters and two fighters, and a test calls Build when it is ready to create the
// trigger that joins them. Strikes go in through Land, while waves and enemy attacks are raised
// directly on their events. Those events are shared beyond the trigger, so subscriptions left over
// from one trigger would answer the next one's events too. The separate hit zoom test at the end
// uses its own simulation.
class CameraAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        params = eng::make_asset<qs::CombatCameraEffectsTriggerParameters>();
        params->DefaultRollEffect = eng::make_asset<qs::CameraRollEffectParameters>();
        params->DefaultShakeEffect = eng::make_asset<qs::CameraShakeEffectParameters>();
        params->DefaultTrackingEffect = eng::make_asset<qs::CameraTrackingEffectParameters>();
        params->BackgroundShakeEffect = eng::make_asset<qs::CameraShakeEffectParameters>();
        pipe = std::make_shared<qs::CameraTransformPipe>();
        roll = std::make_shared<qs::CameraRollEffectController>();
        tracking = std::make_shared<qs::CameraTrackingEffectController>();
        pan = std::make_shared<qs::CameraPanToEnemyEffect>();
        level = qs::LevelManager::Instance();
        player = combat_test::make_fighter(sim->world(), "Player", {.x = 0, .player = true});
        enemy = combat_test::make_fighter(sim->world(), "Enemy", {.x = 1});
        enemy_controller = enemy.object->add<qs::EnemyController>();
        sim->step();
    }
    // Kept out of SetUp because the trigger is handed the pipe and parameters at creation, and
    // tests change these first, such as the fresh pipe for each cap case.
    void Build() { trigger = qs::CombatCameraEffectsTrigger::Create(pipe, roll, tracking, pan, params); }
    // One landed strike of the player with these parameters on the victim.
    void Land(qs::AttackParameters* p, eng::Object* victim) {
        auto attack = std::make_shared<qs::CombatAttack>(p, player.ref(), victim->ref());
        auto& contact = attack->AddContact(victim->ref(), nullptr);
        player.strikes->OnStrikeImpacted(attack->Share(contact));
    }
    // Counts the background shake of a wave together with the strike shakes, as both have the same
    // type.
    int shakes() const { return pipe->GetEffectCountByType<qs::CameraShakeEffect>(); }

    std::unique_ptr<eng::Sim> sim;
    qs::CombatCameraEffectsTriggerParameters* params = nullptr;
    qs::CameraTransformPipePtr pipe;
    std::shared_ptr<qs::CameraRollEffectController> roll;
    std::shared_ptr<qs::CameraTrackingEffectController> tracking;
    std::shared_ptr<qs::CameraPanToEnemyEffect> pan;
    std::shared_ptr<qs::CombatCameraEffectsTrigger> trigger;
    qs::LevelManager* level = nullptr;
    combat_test::Fighter player, enemy;
    qs::EnemyController* enemy_controller = nullptr;
};

TEST_F(CameraAnswers, StrikeShakesStopAtTheCapWhichTheWaveShakeCountsAgainst) {
    struct Case {
        bool wave;
        int cap;
        int strike_shakes;
    };
    // With a cap of 10, the 15 strikes leave 10 shakes; if a wave shake is already in the pipe, 9
    // fit. A cap of 0 or -1 lets no strike shake in, but the wave shake still joins.
    for (Case c : {Case{false, 10, 10}, Case{true, 10, 9}, Case{false, 0, 0}, Case{true, -1, 0}}) {
        // A new pipe makes the count start from 0, whatever the previous case left behind.
        pipe = std::make_shared<qs::CameraTransformPipe>();
        params->StrikeEffectCap = c.cap;
        Build();
        if (c.wave) level->WaveStarted.raise();
        for (int i = 0; i < 15; ++i) Land(nullptr, enemy.object);
        EXPECT_EQ(shakes() - (c.wave ? 1 : 0), c.strike_shakes) << c.cap << c.wave;
        level->WaveCompleted.raise();
        // Destroying the player makes the old trigger drop its subscriptions. Otherwise it would
        // still hear the next case's events. The following case then needs a new player, made
        // below.
        sim->world().destroy(player.object);  // the level ends
        sim->step();
        player = combat_test::make_fighter(sim->world(), "Player", {.x = 0, .player = true});
        sim->step();
    }
}

TEST_F(CameraAnswers, AnAttacksOwnEffectsReplaceTheDefaultsAndBarricadesGetNoTracking) {
    Build();
    auto* own = combat_test::make_attack({0.1f});
    auto* own_roll = eng::make_asset<qs::CameraRollEffectParameters>();
    own_roll->Angle = 5;
    auto* own_shake = eng::make_asset<qs::CameraShakeEffectParameters>();
    auto* own_tracking = eng::make_asset<qs::CameraTrackingEffectParameters>();
    own->CameraRollEffect = own_roll;
    own->CameraShakeEffect = own_shake;
    own->CameraTrackingEffect = own_tracking;

    Land(own, enemy.object);
    // Angle 5 becomes a target of -5 here, with the player at x 0 and the enemy at x 1.
    EXPECT_FLOAT_EQ(roll->TargetRoll, -5);
    // The size is asserted before the first element is read. The cast below relies on strikes
    // putting nothing but shake effects into this pipe.
    ASSERT_EQ(pipe->Effects().size(), 1u);
    EXPECT_EQ(static_cast<qs::CameraShakeEffect*>(pipe->Effects()[0].get())->m_Parameters, own_shake);
    EXPECT_EQ(tracking->Added, (std::vector<const qs::CameraTrackingEffectParameters*>{own_tracking}));

    // This attack has parameters but no camera effects of its own, so each of the three defaults
    // is expected. Its shake is appended after the first one, at index 1.
    Land(combat_test::make_attack({0.1f}), enemy.object);
    EXPECT_FLOAT_EQ(roll->TargetRoll, -1) << "the default roll";
    EXPECT_EQ(static_cast<qs::CameraShakeEffect*>(pipe->Effects()[1].get())->m_Parameters,
              params->DefaultShakeEffect.get());
    EXPECT_EQ(tracking->Added.back(), params->DefaultTrackingEffect.get());

    eng::Object* barricade = sim->world().create_object("Barricade");
    barricade->add<qs::BarricadeBridge>();
    // The third strike in this test raises the roll and shake counts to 3, while the tracking list
    // stays at the two entries from the enemy strikes.
    Land(nullptr, barricade);
    EXPECT_EQ(roll->RollRequests, 3);
    EXPECT_EQ(shakes(), 3);
    EXPECT_EQ(tracking->Added.size(), 2u) << "no tracking on a barricade";
}

TEST_F(CameraAnswers, ThePlayerIsSubscribedOnceAndNothingStaysSubscribedAfterTheLevelEnds) {
    Build();  // the player exists, but has not started: heard at once and again at its start
    Land(nullptr, enemy.object);
    EXPECT_EQ(roll->RollRequests, 1);
    // Registers the same player a second time by hand. If that added another handler, the next
    // strike would ask for two rolls and the count would be 3 instead of 2.
    trigger->RegisterPlayerCallbacks(qs::PlayerController::LocalPlayer());
    Land(nullptr, enemy.object);
    EXPECT_EQ(roll->RollRequests, 2);

    // A weak pointer watches the trigger's lifetime without extending it, so once the fixture's
    // own pointer is reset, the subscriptions are what keeps it alive.
    std::weak_ptr<qs::CombatCameraEffectsTrigger> weak = trigger;
    trigger.reset();
    EXPECT_FALSE(weak.expired()) << "its subscriptions keep it";
    sim->world().destroy(player.object);
    sim->step();
    EXPECT_TRUE(weak.expired());
    // The counts are checked one by one because a handler forgotten on any of these events would
    // hold on to the trigger.
    EXPECT_EQ(qs::EnemyController::EnemyStartedAttacking().count(), 0u);
    EXPECT_EQ(qs::EnemyController::EnemyStoppedAttacking().count(), 0u);
    EXPECT_EQ(level->WaveStarted.count(), 0u);
    EXPECT_EQ(level->WaveCompleted.count(), 0u);
    EXPECT_EQ(qs::PlayerController::PlayerSpawned().count(), 0u);
    EXPECT_EQ(qs::PlayerController::PlayerDestroyed().count(), 0u);
    EXPECT_EQ(qs::PlayerController::PlayerLevelEnded().count(), 0u);
}

TEST_F(CameraAnswers, ThePanUsesTheFirstOverrideThatAppliesAndStopsWithTheAttack) {
    Build();
    auto* no = eng::make_asset<combat_test::ObjectFlagCondition>();
    no->value = false;
    auto* yes = eng::make_asset<combat_test::ObjectFlagCondition>();
    auto* wrong = eng::make_asset<combat_test::FlagCondition>();  // a combat condition: passed over
    auto* skipped = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* chosen = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* later = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* defaults = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    pan->m_DefaultParameters = defaults;
    auto* kind = eng::make_asset<qs::EnemyParameters>();
    enemy_controller->EnemyParameters = kind;

    struct Case {
        std::vector<qs::CameraOverrideParameters> overrides;
        const qs::CameraPanToEnemyEffectParameters* expected;
    };
    // In the first list the false condition and the combat condition are passed over, the true one
    // wins and the last entry is not reached. A null condition applies without a test, as the
    // second list shows. If nothing applies, or the list is empty, the pan's default parameters
    // are used.
    const std::vector<Case> cases{
        {{{no, skipped}, {wrong, skipped}, {yes, chosen}, {nullptr, later}}, chosen},
        {{{no, skipped}, {nullptr, chosen}}, chosen},
        {{{no, skipped}}, defaults},
        {{}, defaults},
    };
    for (const Case& c : cases) {
        kind->PanOverrides = c.overrides;
        qs::EnemyController::EnemyStartedAttacking().raise(enemy_controller);
        EXPECT_EQ(pan->m_Target, enemy.ref());
        EXPECT_EQ(pan->m_Parameters, c.expected);
        qs::EnemyController::EnemyStoppedAttacking().raise(enemy_controller);
        EXPECT_FALSE(pan->m_Target.alive());
    }
    // The last case ended with a stop, so the first start below is a real restart and the second
    // finds the same enemy already targeted.
    const int restarts = pan->Restarts;
    qs::EnemyController::EnemyStartedAttacking().raise(enemy_controller);
    qs::EnemyController::EnemyStartedAttacking().raise(enemy_controller);
    EXPECT_EQ(pan->Restarts, restarts + 1) << "the same enemy again does not restart the pan";
}

TEST_F(CameraAnswers, TheBackgroundShakeJoinsOncePerWaveAndLeavesAtItsEnd) {
    Build();
    level->WaveStarted.raise();
    // A second start without an end between them must not add another shake. After WaveCompleted
    // the next start adds one again.
    level->WaveStarted.raise();
    EXPECT_EQ(shakes(), 1);
    EXPECT_TRUE(trigger->hasAddedEffect);
    level->WaveCompleted.raise();
    EXPECT_EQ(shakes(), 0);
    level->WaveStarted.raise();
    EXPECT_EQ(shakes(), 1);
}

// ---- the hit zoom

TEST(HitZoom, ActsFromTheThirdPunchAndReturnsAfterHalfASecondOfFrameTime) {
    auto sim = make_sim();
    eng::Object* cam_object = sim->world().create_object("Camera");
    // Tag and camera are in place before the zoom is added and stepped, because after that one
    // step it must already hold this camera.
    cam_object->set_tag("MainCamera");
    auto* camera = cam_object->add<eng::Camera>();
    camera->field_of_view = 60;
    auto* zoom = sim->world().create_object("Zoom")->add<qs::AttackCamera>();
    sim->step();
    ASSERT_EQ(zoom->m_pCamera.get(), camera);

    // Two punches change neither the time scale nor the target of 80; the third one slows time and
    // narrows the view.
    zoom->PunchCamera();
    zoom->PunchCamera();
    EXPECT_FLOAT_EQ(sim->clock().time_scale(), 1);
    EXPECT_FLOAT_EQ(zoom->m_fTargetHitFov, 80);
    const float view = camera->field_of_view;  // drawn towards 80 since the start
    zoom->PunchCamera();
    EXPECT_FLOAT_EQ(sim->clock().time_scale(), 0.9f);
    // The target is taken from the view at the moment of the punch, not from the initial 60, and
    // the blend restarts at 0.
    EXPECT_FLOAT_EQ(zoom->m_fTargetHitFov, view * 0.95f);
    EXPECT_FLOAT_EQ(zoom->m_fZoomLerp, 0);

    double frame_time = 0;
    // The 2 s limit ends the loop if the time scale does not return to 1; the check after it then
    // fails instead of the test hanging.
    while (sim->clock().time_scale() < 1 && frame_time < 2) {
        sim->step();
        frame_time += sim->clock().delta();
        EXPECT_LT(camera->field_of_view, view);
    }
    // The tolerance of 0.02 s is a little more than one step of 1/64 s, as the return can only be
    // seen at the end of a frame.
    EXPECT_NEAR(frame_time, 0.5, 0.02);
    EXPECT_FLOAT_EQ(zoom->m_fTargetHitFov, 80);
    EXPECT_EQ(zoom->m_iNumHits, 0);
    // The view is drawn back gradually, so it gets a further 64 steps to come within 0.01 of 80.
    sim->steps(64);
    EXPECT_NEAR(camera->field_of_view, 80, 0.01f);
}

}  // namespace
}  // namespace presentation_test
