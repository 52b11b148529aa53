// The camera's effects and the triggers that drive them: roll, tracking, the pan towards an
// enemy, shakes, boss tracking, the barricade, smart-bomb and boss triggers, and the stand-alone
// positional shake.
#include <gtest/gtest.h>

#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/camera_shake_no_rotate.hpp"
#include "levels/camera_triggers.hpp"
#include "levels/gameplay_camera.hpp"
#include "levels/level_flow_boss_wave.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/camera_fixture.hpp"

namespace {

// A power of two, so adding up frames gives exact times without rounding drift.
constexpr float kFrame = 1.0f / 64;

// Runs the effect on `pose` for `seconds` of frames; the last frame's result.
qs::CameraTransform RunEffectFor(qs::CameraTransformEffect& effect, const qs::CameraTransform& pose, float seconds) {
    // Starting from the input means that a run of zero seconds hands the pose back untouched.
    qs::CameraTransform out = pose;
    // The frame count rounds up: 0.2 s is 12.8 frames, so 13 run and 0.203 s pass. The small
    // margin stops a rounded float from adding one more frame to an exact multiple.
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) {
        // Every frame starts again from the given pose, as the pipe starts from its base. Feeding
        // the last result back in would pile the effect up frame after frame.
        out = pose;
        effect.Update(kFrame, out);
    }
    return out;
}

// Measured as a signed difference from 0, so a tilt of -10 compares as -10 even if the Euler angle
// comes back as 350.
float RollOf(const qs::CameraTransform& pose) { return eng::delta_angle(0, pose.Rotation.euler().z); }

TEST(CameraRollEffect, ThrowsThePictureAgainstItsTiltAndReturnsToLevel) {
    auto sim = level_test::start();
    struct Case {
        float angle, maxAngle;
        std::vector<float> targets;  // of successive calls, each once the last target is reached
    };
    // From level the first throw goes negative, and each later one goes against the tilt reached.
    // With an angle of 40 and a limit of 30, the negative targets are expected at -30 and the
    // positive one at 40.
    for (const Case& c : {Case{1, 30, {-1, 1, -1}}, Case{40, 30, {-30, 40, -30}}}) {
        SCOPED_TRACE(c.angle);
        qs::CameraRollEffectControllerParameters limits;
        limits.MaxAngle = c.maxAngle;
        qs::CameraRollEffectController roll(&limits);
        qs::CameraRollEffectParameters p;
        p.Angle = c.angle;
        for (float target : c.targets) {
            roll.RollOpposite(p);
            EXPECT_FLOAT_EQ(roll.TargetRoll, target);
            // One frame more than the rise, so the tilt has arrived before the next call reads its
            // sign to choose a direction.
            RunEffectFor(roll, {}, p.IncreaseTime + kFrame);
            EXPECT_NEAR(roll.m_CurrentRollDegrees.Value(), target, 1e-4);
        }
    }

    qs::CameraRollEffectController roll;
    qs::CameraRollEffectParameters p;
    p.Angle = 5;
    // The second argument scales the angle: 5 times 2 gives the target of 10.
    roll.AddRoll(p, 2);
    EXPECT_FLOAT_EQ(roll.TargetRoll, 10);
    // A pitched pose tells a roll about the viewing axis from one about the world's z axis; on a
    // level pose the two would look the same.
    const qs::CameraTransform pitched{{0, 1, 0}, eng::Quat::from_euler(20, 0, 0), 60};
    qs::CameraTransform shown = RunEffectFor(roll, pitched, 0.2f);
    EXPECT_NEAR(RollOf(shown), 10, 1e-3) << "about its own viewing axis";
    EXPECT_NEAR(shown.Rotation.euler().x, 20, 1e-3);
    shown = RunEffectFor(roll, pitched, p.HoldTime);  // 0.1 rising + 0.5 holding, then 0.3 back
    EXPECT_GT(RollOf(shown), 0);
    // About 0.7 s have passed by now, which is 0.1 s into the return. Another 20 frames (0.3125 s)
    // carry it past the end at 0.9 s.
    shown = RunEffectFor(roll, pitched, 0.31f);
    EXPECT_NEAR(RollOf(shown), 0, 1e-3);
}

TEST(CameraTrackingEffect, MovesAlongTheViewWithinItsRange) {
    auto sim = level_test::start();
    qs::CameraTrackingEffectController tracking;
    // Placed just short of the forward limit, so that the default amount overshoots it and the cut
    // shows.
    tracking.m_CurrentTrackingDistance.StartAt(0.95f);
    qs::CameraTrackingEffectParameters p;
    tracking.AddEffect(p);
    EXPECT_FLOAT_EQ(tracking.TargetDistance, 1) << "cut to MaxTrackingForwards";
    p.Amount = -10;
    tracking.AddEffect(p);
    EXPECT_FLOAT_EQ(tracking.TargetDistance, -2) << "and to MaxTrackingBackwards";

    // A yaw of 90 turns forward from +z to +x. The travel of -2 must therefore appear on x, and z
    // must stay at 0.
    const qs::CameraTransform looking{{0, 0, 0}, eng::Quat::from_euler(0, 90, 0), 60};
    const qs::CameraTransform moved = RunEffectFor(tracking, looking, 0.2f);
    EXPECT_NEAR(moved.Position.x, -2, 1e-3) << "backwards along +x, the pose's forward";
    EXPECT_NEAR(moved.Position.z, 0, 1e-3);
}

// Common ground for the pan tests: a fresh level, a hero and a foe for each. The effects are given
// the address of `params`, so it has to outlive them; as a fixture member it does.
class CameraPan : public ::testing::Test {
protected:
    void SetUp() override {
        sim = level_test::start();
        player = sim->world().create_object("Hero");
        enemy = sim->world().create_object("Foe");
        params.ScreenEdgeAngle = 0;
    }
    // An enemy at this bearing from a camera at the origin looking along +z.
    void Place(float bearing) { enemy->set_position(eng::Quat::from_euler(0, bearing, 0) * eng::Vec3{0, 0, 10}); }

    // Owns the world in which the two objects below live, so those plain pointers are good only
    // while this is set.
    std::unique_ptr<eng::Sim> sim;
    eng::Object* player = nullptr;
    eng::Object* enemy = nullptr;
    qs::CameraPanToEnemyEffectParameters params;
    const qs::CameraTransform level{{0, 0, 0}, eng::Quat::identity(), 60};
};

TEST_F(CameraPan, TurnsTowardsTheEnemyByTheTable) {
    struct Case {
        float bearing, yaw;
    };
    // Bearing and expected yaw are not proportional: 10 gives 6, 50 gives 20 and 170 gives 90. The
    // last row mirrors the second, so an enemy on the left turns the camera left by the same
    // amount.
    for (Case c : {Case{10, 6}, Case{50, 20}, Case{170, 90}, Case{-50, -20}}) {
        SCOPED_TRACE(c.bearing);
        // A new effect for each row, so no angle or target is carried over from the one before.
        qs::CameraPanToEnemyEffect pan(&params, player->ref());
        Place(c.bearing);
        pan.Start(enemy->ref());
        qs::CameraTransform pose = level;
        // A single update longer than the whole rise is enough to land on the final angle. The
        // pose starts at yaw 0, so its yaw afterwards is the pan angle itself.
        pan.Update(params.IncreaseTime + kFrame, pose);
        EXPECT_NEAR(pan.m_CurrentAngleDegrees.Value(), c.yaw, 1e-3);
        EXPECT_NEAR(eng::delta_angle(0, pose.Rotation.euler().y), c.yaw, 1e-3);
    }
}

TEST_F(CameraPan, HoldsAndReturnsKeepingPitchAndRollAndTurnsAboutThePlayer) {
    qs::CameraPanToEnemyEffect pan(&params, player->ref());
    Place(50);
    pan.Start(enemy->ref());
    // The counter is compared with its own earlier value, so only the repeated start is measured,
    // not how many restarts the first one took.
    const int restarts = pan.Restarts;
    pan.Start(enemy->ref());
    EXPECT_EQ(pan.Restarts, restarts) << "the same enemy does not restart it";

    // Moved off the camera's axis point, so turning about the player also shifts the camera. With
    // the player at the camera's own spot, a turn in place would pass as well.
    player->set_position({0, 0, 6});
    const qs::CameraTransform tilted{{0, 2, 0}, eng::Quat::from_euler(15, 0, 5), 60};
    qs::CameraTransform pose = tilted;
    for (int i = 0; i < 10; ++i) {  // past the rise
        pose = tilted;
        pan.Update(kFrame, pose);
    }
    const eng::Vec3 e = pose.Rotation.euler();
    EXPECT_NEAR(e.x, 15, 1e-3);
    EXPECT_NEAR(e.z, 5, 1e-3);
    // Read back from the effect, so the position check below depends on the geometry alone and not
    // on the angle table.
    const float yaw = pan.m_CurrentAngleDegrees.Value();
    // Half the way from player to enemy. The enemy is at about (7.66, 0, 6.43) and the player at
    // (0, 0, 6), which gives about (3.83, 0, 0.21).
    const eng::Vec3 offset = (enemy->position() - player->position()) * 0.5f;
    // The camera's place relative to the player, (0, 2, -6), is turned by the yaw, then the
    // half-way offset is added. At a yaw of 20 that comes to about (1.78, 2, 0.58).
    const eng::Vec3 expected = player->position() +
                               eng::Quat::angle_axis(yaw, eng::Vec3::up()) * (tilted.Position - player->position()) +
                               offset;
    EXPECT_NEAR(eng::distance(pose.Position, expected), 0, 1e-3);

    // Stopping lets go of the target at once, but the angle stays for the rest of the hold and
    // only then eases back.
    pan.Stop();
    EXPECT_FALSE(pan.m_Target.alive());
    pose = tilted;
    pan.Update(kFrame, pose);
    EXPECT_GT(pan.m_CurrentAngleDegrees.Value(), 19) << "still holding";
    // 40 frames are 0.625 s, enough for what remains of the hold and for the return.
    for (int i = 0; i < 40; ++i) {
        pose = tilted;
        pan.Update(kFrame, pose);
    }
    EXPECT_NEAR(eng::delta_angle(0, pan.m_CurrentAngleDegrees.Value()), 0, 1e-3) << "returned";
}

TEST(CameraShakeEffect, RisesHoldsAndEndsAtZeroTheSameWayForTheSameSeed) {
    std::vector<eng::Vec3> runs[2];
    // Each run starts its own level, so the random sequence begins afresh and the two lists of
    // positions can be compared exactly.
    for (auto& run : runs) {
        auto sim = level_test::start();
        qs::CameraShakeEffectParameters p;
        qs::CameraTransformPipe pipe;
        auto shake = std::make_shared<qs::CameraShakeEffect>(&p);
        pipe.AddEffect(shake);
        float time = 0;
        while (!shake->IsFinished()) {
            // The pipe has no base, so it starts from a default pose at the origin and the
            // position recorded is the shake's offset alone.
            run.push_back(pipe.Update(kFrame).Position);
            time += kFrame;
        }
        // The end is seen only on whole frames: 0.35 s is 22.4 frames, so the loop stops after 23,
        // at 0.359 s. That is why the tolerance is one frame.
        EXPECT_NEAR(time, 0.35f, kFrame + 1e-4);
        EXPECT_EQ(shake->m_ShakeIntensity.Value(), 0);
        // Finishing does not remove the effect by itself. The pipe still lists it until its next
        // update, which drops it before it can act.
        EXPECT_EQ(pipe.Effects().size(), 1u);
        EXPECT_EQ(pipe.Update(kFrame).Position, eng::Vec3{}) << "dropped at the next update";
        EXPECT_TRUE(pipe.Effects().empty());
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0].back(), eng::Vec3{}) << "zero at the end";
    EXPECT_LT(runs[0].front().length(), 0.01f) << "near zero at the start";
    EXPECT_GT(runs[0][runs[0].size() / 2].length(), 0) << "shaking in between";
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(CameraTrackBossEffect, PullsTowardsPlusXByTheSeparation) {
    struct Case {
        const char* name;
        float playerX, bossX;
        float elapsed;  // of the 3 s blend-in
        float minSeparation, maxSeparation;
        float shift;
        bool missing = false;
    };
    // The full shift is 4.5, reached here at a separation of 15, beyond the maximum of 10; at 0.5,
    // under the minimum of 1, there is none. Only the distance counts, so swapping sides still
    // pulls towards +x. After 1.5 s of the 3 s blend-in, half the shift remains: 2.25.
    const std::vector<Case> cases{
        {"close", 0, 0.5f, 4, 1, 10, 0},           {"far, blended in", 15, 0, 4, 1, 10, 4.5f},
        {"the other side", 0, 15, 4, 1, 10, 4.5f}, {"halfway through the blend-in", 15, 0, 1.5f, 1, 10, 2.25f},
        {"equal separations", 15, 0, 4, 5, 5, 0},  {"a missing transform", 15, 0, 4, 1, 10, 0, true},
    };
    auto sim = level_test::start();
    eng::Object* player = sim->world().create_object("Hero");
    eng::Object* boss = sim->world().create_object("Boss");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qs::CameraTrackBossEffectParameters p;
        p.MinSeparation = c.minSeparation;
        p.MaxSeparation = c.maxSeparation;
        qs::CameraTrackBossEffect effect(&p);
        player->set_position({c.playerX, 0, 0});
        boss->set_position({c.bossX, 0, 0});
        effect.AssignTransforms(player->ref(), c.missing ? eng::Ref<eng::Object>{} : boss->ref());
        effect.Start();
        qs::CameraTransform pose{{1, 2, 3}, eng::Quat::identity(), 60};
        // The blend is worked out before the elapsed time is taken off, so this call still shows
        // the state at the start. The zero-length update below shows the state after `elapsed`.
        effect.Update(c.elapsed, pose);  // measures the blend-in left, then counts this time off
        // Put back because the first update may already have moved it, and the shift is measured
        // from x = 1.
        pose = {{1, 2, 3}, eng::Quat::identity(), 60};
        effect.Update(0, pose);
        // With equal separations the range between them is 0, and dividing by it would give an
        // infinity or NaN.
        EXPECT_TRUE(std::isfinite(pose.Position.x));
        EXPECT_NEAR(pose.Position.x - 1, c.shift, 1e-4);
        EXPECT_EQ(pose.Position.y, 2);
    }
}

TEST(CameraTriggers, BarricadeSwapsItsBaseInAndBackRestartingEach) {
    auto sim = level_test::start();
    auto follow = std::make_shared<camera_test::FixedBase>();
    auto barricade = std::make_shared<camera_test::FixedBase>();
    auto pipe = std::make_shared<qs::CameraTransformPipe>(follow);
    // What this returns is not kept: the trigger stays alive through its place on the events.
    qs::BarricadeCameraTrigger::Create(pipe, barricade);
    qs::BarricadeFlow::BarricadeFlowStarted().raise();
    EXPECT_EQ(pipe->Base(), barricade);
    EXPECT_EQ(barricade->starts, 1);
    qs::BarricadeFlow::BarricadeFlowStarted().raise();
    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    EXPECT_EQ(pipe->Base(), follow) << "a second start keeps the base it first replaced";
    EXPECT_EQ(follow->starts, 1);
    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    EXPECT_EQ(pipe->Base(), follow) << "a stop without a start swaps nothing";

    // The test drops its pipe here. A trigger that kept the pipe alive would stay subscribed, and
    // the count would remain 1.
    pipe.reset();  // gone: the trigger leaves
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStarted().count(), 0u);
}

TEST(CameraTriggers, TheSmartBombPansFromTargetToTargetAndRestoresThePan) {
    auto sim = level_test::start();
    auto* defaults = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* bombDefault = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* wider = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* widest = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto* p = eng::make_asset<qs::SmartbombCameraEffectsTriggerParameters>();
    p->WeaponSelectionTrackingEffect = eng::make_asset<qs::CameraTrackingEffectParameters>();
    p->DefaultPanToEnemyParameters = bombDefault;
    // The key is the number of target changes so far, and the entry with the highest key not above
    // it applies. Changes 1 and 2 both use entry 1, and change 3 reaches entry 3.
    p->PanToEnemyData = {{0, bombDefault}, {1, wider}, {3, widest}};
    auto pipe = std::make_shared<qs::CameraTransformPipe>();
    auto tracking = std::make_shared<qs::CameraTrackingEffectController>();
    auto pan = std::make_shared<qs::CameraPanToEnemyEffect>(defaults);
    qs::SmartbombCameraTrigger::Create(pipe, tracking, pan, p);

    // Entering weapon selection adds its tracking effect exactly once, and no pan is needed for
    // it.
    qs::WeaponSelectionMode::Triggered().raise(nullptr);
    EXPECT_EQ(tracking->Added,
              (std::vector<const qs::CameraTrackingEffectParameters*>{p->WeaponSelectionTrackingEffect.get()}));

    std::vector<eng::Object*> targets;
    for (int i = 0; i < 4; ++i) targets.push_back(sim->world().create_object("Target" + std::to_string(i)));
    qs::SmartBombController::SmartBombRequested().raise(targets[0]->ref());
    EXPECT_EQ(pan->m_Target, targets[0]->ref());
    EXPECT_EQ(pan->m_Parameters, bombDefault);
    const std::vector<const qs::CameraPanToEnemyEffectParameters*> chosen{wider, wider, widest};
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        qs::SmartBombController::SmartbombChangeTargetSide().raise(targets[size_t(count)]->ref());
        EXPECT_EQ(pan->m_Target, targets[size_t(count)]->ref());
        EXPECT_EQ(pan->m_Parameters, chosen[size_t(count - 1)]);
    }
    // The end lets go of the target and leaves the pan with the defaults it was built on, not the
    // bomb's set.
    qs::SmartBombController::SmartBombEnded().raise();
    EXPECT_FALSE(pan->m_Target.alive());
    EXPECT_EQ(pan->m_DefaultParameters, defaults);
    qs::SmartBombController::SmartBombEnded().raise();
    EXPECT_EQ(pan->m_DefaultParameters, defaults) << "an end without a request keeps them";
}

TEST(CameraTriggers, TheBossWaveAppendsItsEffectOverThePlayerAndTheFirstEnemy) {
    // This setup's project file declares the Player and Enemy tags that are set on the two objects
    // and looked up by the trigger.
    auto sim = level_test::start(camera_test::camera_floors());
    eng::Object* player = sim->world().create_object("Hero");
    player->set_tag("Player");
    eng::Object* boss = sim->world().create_object("Boss");
    boss->set_tag("Enemy");
    auto pipe = std::make_shared<qs::CameraTransformPipe>();
    auto effect = std::make_shared<qs::CameraTrackBossEffect>();
    qs::TrackBossCameraTrigger::Create(pipe, effect);
    qs::LevelFlowBossWave::FlowStarted().raise();
    ASSERT_EQ(pipe->Effects().size(), 1u);
    EXPECT_EQ(pipe->Effects()[0], effect);
    EXPECT_EQ(effect->m_PlayerTransform, player->ref());
    EXPECT_EQ(effect->m_BossTransform, boss->ref());
    // The whole blend-in is still ahead, so the pull starts from nothing when the wave begins.
    EXPECT_FLOAT_EQ(effect->m_BlendInTime, 3);
    qs::LevelFlowBossWave::FlowStopped().raise();
    EXPECT_TRUE(pipe->Effects().empty());
}

TEST(CameraTriggers, TenStrikesInAFrameDuringAWaveLeaveNineStrikeShakesAndTheBackgroundOne) {
    auto sim = level_test::start(camera_test::camera_floors());
    sim->expect_error("resource \"InputCategory\" is missing");
    eng::Object* player = sim->world().create_object("Hero");
    player->set_tag("Player");
    player->add<qs::PlayerController>();
    auto* strikes = player->add<qs::CombatController>()->object().get<qs::CombatStrikeController>();
    ASSERT_NE(strikes, nullptr);
    eng::Object* enemy = sim->world().create_object("Foe");
    sim->step();
    const auto* parameters = sim->content()->asset<qs::GameplayCameraParameters>("camera/Test");
    ASSERT_NE(parameters, nullptr);
    auto pipe = std::dynamic_pointer_cast<qs::CameraTransformPipe>(parameters->Construct({}));
    ASSERT_NE(pipe, nullptr);

    // Raised before the strikes, so the background shake already holds one of the ten places when
    // they arrive.
    qs::LevelManager::Instance()->WaveStarted.raise();
    // No step runs between the strikes, so all ten fall in the same frame and no shake can finish
    // and free a place.
    for (int i = 0; i < 10; ++i) {
        auto attack = std::make_shared<qs::CombatAttack>(static_cast<qs::AttackParameters*>(nullptr), player->ref(),
                                                         enemy->ref());
        auto& contact = attack->AddContact(enemy->ref(), nullptr);
        strikes->OnStrikeImpacted(attack->Share(contact));
    }
    // The cap counts both kinds together: one background shake plus nine from strikes. The tenth
    // strike adds none.
    EXPECT_EQ(pipe->GetEffectCountByType<qs::CameraShakeEffect>(), 10);
    EXPECT_EQ(pipe->Effects().size(), 3u + 10u) << "after the standing effects";
    const auto* background = parameters->GlobalCombatCameraEffectsParameters->BackgroundShakeEffect.get();
    int strikeShakes = 0;
    // Both kinds are the same class, so they are told apart by the parameters they point to.
    for (const auto& e : pipe->Effects())
        if (auto* shake = dynamic_cast<qs::CameraShakeEffect*>(e.get()))
            strikeShakes += shake->m_Parameters != background;
    EXPECT_EQ(strikeShakes, 9);
    // Takes the camera's triggers off the events before the level goes away.
    pipe->Release();
}

TEST(CameraShakeNoRotate, JittersThePositionForTwentyFiveFramesAndLeavesTheRotation) {
    auto sim = level_test::start();
    eng::Object* o = sim->world().create_object("Cam");
    o->set_position({0, 2, -10});
    const eng::Quat turned = eng::Quat::from_euler(10, 20, 0);
    o->set_rotation(turned);
    auto* shake = o->add<qs::CameraShakeNoRotate>();
    sim->step();
    shake->Shake();
    EXPECT_TRUE(sim->logged("Shake"));
    int frames = 0;
    // The bound of 100 keeps a shake that never ends from hanging the run; the count below would
    // then fail instead.
    while (shake->Shaking() && frames < 100) {
        sim->step();
        ++frames;
        EXPECT_EQ(o->rotation(), turned);
        // Measured from the resting place, not from the last frame, so jitter that drifted away
        // step by step would be caught.
        EXPECT_LE(eng::distance(o->position(), {0, 2, -10}), 0.05f + 1e-6f);
    }
    EXPECT_EQ(frames, 25);
}

}  // namespace
