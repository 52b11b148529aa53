// The gameplay camera as a pose pipe: the pipe, its assembly, the bridge onto the engine camera,
// the factory, the follow camera, the slerper and the stand-alone constructor.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/camera_slerper.hpp"
#include "levels/camera_transform_bridge.hpp"
#include "levels/camera_transform_factory.hpp"
#include "levels/follow_camera.hpp"
#include "levels/gameplay_camera.hpp"
#include "levels/level_flow_boss_wave.hpp"
#include "tests/levels/camera_fixture.hpp"

namespace {

using camera_test::CountingEffect;
using camera_test::FixedBase;

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every number differs, so a field that is dropped or mixed up with another cannot pass unnoticed.
qs::CameraTransform SomePose() { return {{1, 2, 3}, eng::Quat::from_euler(10, 20, 30), 55}; }

// Tagged and given a PlayerController, so that the cameras built afterwards can find it as the
// player. The world owns it; cases that must go on without a player destroy it themselves.
eng::Object* MakePlayer(eng::Sim& sim, eng::Vec3 at) {
    eng::Object* player = sim.world().create_object("Hero");
    player->set_tag("Player");
    player->set_position(at);
    player->add<qs::PlayerController>();
    return player;
}

// Only the default offset is set. With no entries for particular screen shapes, it applies
// whatever the screen.
qs::FollowCameraParameters* MakeFollow(eng::Vec3 offset) {
    auto* p = eng::make_asset<qs::FollowCameraParameters>();
    p->MoveOffsetWithAR.DefaultValue = offset;
    return p;
}

TEST(CameraPipe, RunsTheBasePoseThroughItsEffectsInOrder) {
    auto sim = level_test::start();
    {
        SCOPED_TRACE("no effects: the base pose");
        qs::CameraTransformPipe pipe(std::make_shared<FixedBase>(SomePose()));
        const qs::CameraTransform pose = pipe.Update(0.1f);
        EXPECT_EQ(pose.Position, SomePose().Position);
        EXPECT_EQ(pose.Rotation, SomePose().Rotation);
        EXPECT_EQ(pose.FOV, 55);
        EXPECT_EQ(qs::CameraTransformPipe().Update(0.1f).Position, eng::Vec3{}) << "no base: a default pose";
    }
    {
        SCOPED_TRACE("the same effect twice acts twice; removing drops one");
        qs::CameraTransformPipe pipe(std::make_shared<FixedBase>());
        auto effect = std::make_shared<CountingEffect>();
        pipe.AddEffect(effect);
        pipe.AddEffect(effect);
        // Each place in the list acts by itself, so one effect added twice moves the pose by 2.
        EXPECT_EQ(pipe.Update(0.1f).Position.x, 2);
        pipe.RemoveEffect(effect.get());
        EXPECT_EQ(pipe.Update(0.1f).Position.x, 1);
        // Two updates in the first frame and one in the second: removal took out a single entry
        // and left the other working.
        EXPECT_EQ(effect->updates, 3);
        pipe.RemoveEffect(effect.get());
        pipe.RemoveEffect(effect.get());  // absent: nothing
        EXPECT_TRUE(pipe.Effects().empty());
    }
    {
        SCOPED_TRACE("finishing in its own update: acted that frame, gone at the next");
        qs::CameraTransformPipe pipe(std::make_shared<FixedBase>());
        auto effect = std::make_shared<CountingEffect>();
        // Told to finish in its very first update, which still moves the pose by 1. The pipe looks
        // for finished effects at the start of the next frame.
        effect->finishOnUpdate = 1;
        pipe.AddEffect(effect);
        EXPECT_EQ(pipe.Update(0.1f).Position.x, 1);
        EXPECT_EQ(pipe.Effects().size(), 1u);
        EXPECT_EQ(pipe.Update(0.1f).Position.x, 0);
        EXPECT_TRUE(pipe.Effects().empty());
    }
    {
        SCOPED_TRACE("counting by type skips derived kinds");
        // One of the base kind and two of the derived. A count by dynamic_cast would find 3 for
        // the base; matching the exact type finds 1.
        qs::CameraTransformPipe pipe;
        pipe.AddEffect(std::make_shared<CountingEffect>());
        pipe.AddEffect(std::make_shared<camera_test::DerivedCountingEffect>());
        pipe.AddEffect(std::make_shared<camera_test::DerivedCountingEffect>());
        EXPECT_EQ(pipe.GetEffectCountByType<CountingEffect>(), 1);
        EXPECT_EQ(pipe.GetEffectCountByType<camera_test::DerivedCountingEffect>(), 2);
    }
    {
        SCOPED_TRACE("a replaced base is returned and the new one restarted");
        eng::Object* player = MakePlayer(*sim, {4, 0, 0});
        auto* follow = MakeFollow({0, 2, -6});
        auto first = std::make_shared<FixedBase>();
        // Built while the player stands at x = 4 and put in after it has moved to 9. Only a
        // restart on replacement can bring it straight to (9, 2, -6).
        auto second = std::make_shared<qs::FollowCamera>(follow, qs::CameraTransform{}, player->ref());
        qs::CameraTransformPipe pipe(first);
        player->set_position({9, 0, 0});
        EXPECT_EQ(pipe.ReplaceBase(second), first);
        ExpectNear(second->m_Transform.Position, {9, 2, -6});  // snapped, not smoothed
        EXPECT_EQ(pipe.ReplaceBase(nullptr), second);
        EXPECT_EQ(pipe.Base(), nullptr);
        // The base taken out before was null, so null comes back. The single start counted below
        // also shows that handing a base to the pipe's constructor does not start it.
        EXPECT_EQ(pipe.ReplaceBase(first), nullptr);
        EXPECT_EQ(first->starts, 1);
        sim->world().destroy_now(player);
    }
}

TEST(CameraPipe, AFrameAllocatesNothingWhileShakesFinishAndLeave) {
    auto sim = level_test::start();
    eng::Object* player = MakePlayer(*sim, {0, 0, 0});
    eng::Object* enemy = sim->world().create_object("Foe");
    enemy->set_position({3, 0, 1});
    qs::CameraTransformPipe pipe(std::make_shared<qs::FollowCamera>(MakeFollow({0, 2, -6}), SomePose(), player->ref()));
    auto roll = std::make_shared<qs::CameraRollEffectController>();
    auto pan = std::make_shared<qs::CameraPanToEnemyEffect>(nullptr, player->ref());
    pipe.AddEffect(roll);
    pipe.AddEffect(std::make_shared<qs::CameraTrackingEffectController>());
    pipe.AddEffect(pan);
    qs::CameraShakeEffectParameters shake;
    // Ten shakes that all end within the measured second, so dropping them from the list is part
    // of what is counted.
    for (int i = 0; i < 10; ++i) pipe.AddEffect(std::make_shared<qs::CameraShakeEffect>(&shake));
    auto boss = std::make_shared<qs::CameraTrackBossEffect>();
    boss->AssignTransforms(player->ref(), enemy->ref());
    boss->Start();
    pipe.AddEffect(boss);
    qs::CameraRollEffectParameters rollParameters;
    // Roll and pan are set going first, so that their working paths are measured and not just
    // their idle ones.
    roll->RollOpposite(rollParameters);
    pan->Start(enemy->ref());
    size_t allocations = 0;
    {
        // Kept in its own scope, and the result copied out, so that nothing the checks below
        // allocate is counted.
        eng::AllocationCounter count;
        // 64 frames make one second, well past the 0.35 s a default shake lasts.
        for (int frame = 0; frame < 64; ++frame) pipe.Update(1.0f / 64);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Roll, tracking, pan and the boss effect remain.
    EXPECT_EQ(pipe.Effects().size(), 4u) << "the shakes have left";
}

TEST(GameplayCamera, HoldsTheStandingEffectsInOrderAndJoinsItsTriggers) {
    auto sim = level_test::start();
    MakePlayer(*sim, {0, 0, 0});
    auto* parameters = eng::make_asset<qs::GameplayCameraParameters>();
    parameters->BaseCamera = MakeFollow({0, 2, -6});
    parameters->BarricadeCamera = MakeFollow({0, 3, -9});
    parameters->GlobalPanToEnemyParameters = eng::make_asset<qs::CameraPanToEnemyEffectParameters>();
    auto combat = eng::make_asset<qs::CombatCameraEffectsTriggerParameters>();
    combat->DefaultShakeEffect = eng::make_asset<qs::CameraShakeEffectParameters>();
    parameters->GlobalCombatCameraEffectsParameters = combat;
    parameters->GlobalTrackBossCameraEffectParameters = eng::make_asset<qs::CameraTrackBossEffectParameters>();

    // Construct returns the base type; the cast also proves that the asset builds a pipe.
    auto pipe = std::dynamic_pointer_cast<qs::CameraTransformPipe>(parameters->Construct(SomePose()));
    ASSERT_NE(pipe, nullptr);
    // The order matters, since each effect works on the pose left by the one before: roll, then
    // tracking, then pan.
    ASSERT_EQ(pipe->Effects().size(), 3u);
    EXPECT_NE(dynamic_cast<qs::CameraRollEffectController*>(pipe->Effects()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<qs::CameraTrackingEffectController*>(pipe->Effects()[1].get()), nullptr);
    auto* pan = dynamic_cast<qs::CameraPanToEnemyEffect*>(pipe->Effects()[2].get());
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->m_DefaultParameters, parameters->GlobalPanToEnemyParameters.get());
    // The pivot was found during construction, which is why the player had to be made first.
    EXPECT_TRUE(pan->m_PivotTarget.alive());
    EXPECT_NE(dynamic_cast<qs::FollowCamera*>(pipe->Base().get()), nullptr);

    // Exactly one listener on each event: 0 would mean a trigger was not created, and 2 that each
    // event would act twice.
    EXPECT_EQ(qs::EnemyController::EnemyStartedAttacking().count(), 1u);
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStarted().count(), 1u);
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStopped().count(), 1u);
    EXPECT_EQ(qs::WeaponSelectionMode::Triggered().count(), 1u);
    EXPECT_EQ(qs::SmartBombController::SmartBombRequested().count(), 1u);
    EXPECT_EQ(qs::SmartBombController::SmartbombChangeTargetSide().count(), 1u);
    EXPECT_EQ(qs::SmartBombController::SmartBombEnded().count(), 1u);
    EXPECT_EQ(qs::LevelFlowBossWave::FlowStarted().count(), 1u);
    EXPECT_EQ(qs::LevelFlowBossWave::FlowStopped().count(), 1u);

    qs::LevelFlowBossWave::FlowStarted().raise();
    ASSERT_EQ(pipe->Effects().size(), 4u);
    EXPECT_NE(dynamic_cast<qs::CameraTrackBossEffect*>(pipe->Effects()[3].get()), nullptr) << "after the standing ones";

    // The pipe is still held by this test, so the counts fall to 0 because of the release and not
    // because the pipe was destroyed.
    pipe->Release();
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStarted().count(), 0u);
    EXPECT_EQ(qs::SmartBombController::SmartBombEnded().count(), 0u);
    EXPECT_EQ(qs::LevelFlowBossWave::FlowStarted().count(), 0u);

    auto roll = std::make_shared<qs::CameraRollEffectController>();
    // Built directly from a base and one effect, the camera holds just that effect and adds no
    // standing ones of its own.
    qs::GameplayCamera gameplay(std::make_shared<FixedBase>(), roll);
    ASSERT_EQ(gameplay.Effects().size(), 1u);
    EXPECT_EQ(gameplay.Effects()[0], roll);
}

// A frame hook that moves a counting effect's witness: the bridge must see it the same frame.
class CameraPipeTestMover : public eng::Behaviour {
public:
    int moves = 0;
    void on_update() override { ++moves; }
};

// Notes how often the mover had moved when the pipe was pulled, which shows where in the frame the
// bridge does its work. Without a mover it notes -1.
class WitnessEffect : public qs::CameraTransformEffect {
public:
    void Update(float, qs::CameraTransform& pose) override {
        ++updates;
        seenMoves = mover ? mover->moves : -1;
        // Replaces the 55 of the base pose, so the narrowing below is worked out from a round 60.
        pose.FOV = 60;
    }
    CameraPipeTestMover* mover = nullptr;
    int updates = 0, seenMoves = 0;
};

TEST(CameraTransformBridge, LetterboxesNarrowsTheFieldOfViewAndPullsOncePerFrameAfterTheUpdates) {
    auto sim = level_test::start();
    eng::register_type<CameraPipeTestMover>("camera_test.Mover");
    eng::Object* cameraObject = sim->world().create_object("Cam");
    auto* camera = cameraObject->add<eng::Camera>();
    auto* bridge = cameraObject->add<qs::CameraTransformBridge>();
    auto pipe = std::make_shared<qs::CameraTransformPipe>(std::make_shared<FixedBase>(SomePose()));
    auto witness = std::make_shared<WitnessEffect>();
    // Being younger than the bridge, its update would come after one made in the bridge's own
    // update. The witness would then see one move too few.
    witness->mover = sim->world().create_object("Mover")->add<CameraPipeTestMover>();  // made after the bridge
    pipe->AddEffect(witness);
    bridge->Construct(camera, pipe);
    for (int frame = 1; frame <= 100; ++frame) {
        sim->step();
        // An equal count on every frame rules out both a skipped pull and a double one.
        ASSERT_EQ(witness->updates, frame);
        ASSERT_EQ(witness->seenMoves, witness->mover->moves);
    }
    // The picture is centred, with equal bars above and below: (1 - 0.80078125) / 2 = 0.099609375.
    EXPECT_EQ(camera->viewport, (eng::Rect{0, 0.099609375f, 1, 0.80078125f}));
    // The angle is narrowed to match the shorter picture: 2 * atan(tan(30°) * 0.80078125) is about
    // 49.625. After 100 frames it is still that, so it is derived from the pose each time and not
    // from the camera's last value.
    EXPECT_NEAR(camera->field_of_view, 49.625f, 0.001f);
    EXPECT_EQ(cameraObject->position(), SomePose().Position);
    EXPECT_EQ(cameraObject->rotation(), SomePose().Rotation);
}

// A base parameters kind that keeps the pose it was built from.
class CameraPipeTestParameters : public qs::CameraTransformBaseParameters {
public:
    qs::CameraTransformBasePtr Construct(const qs::CameraTransform& initial) const override {
        seen = initial;
        return std::make_shared<FixedBase>(initial);
    }
    // Mutable because Construct is const, yet the test has to read what it was given.
    mutable qs::CameraTransform seen{};
};

TEST(CameraTransformFactory, LinksABridgeOnlyToATemplateWithACamera) {
    level_test::LevelSetup s;
    s.files["templates/Bare.json"] = R"({"name": "Bare"})";
    s.files["templates/Cam.json"] = R"({"name": "Cam", "transform": {"pos": [1, 2, 3], "euler": [0, 30, 0]},
        "components": [{"type": "eng.Camera", "fields": {"field_of_view": 45}}]})";
    auto sim = level_test::start(s);
    eng::register_type<CameraPipeTestParameters>("camera_test.Parameters");
    auto* parameters = eng::make_asset<CameraPipeTestParameters>();
    qs::CameraTransformFactory factory;
    // A null template gives a null object, without an error being logged.
    EXPECT_EQ(factory.ConstructCameraGameObject(nullptr, parameters), nullptr);

    eng::Object* bare = factory.ConstructCameraGameObject(sim->content()->find_template("Bare"), parameters);
    ASSERT_NE(bare, nullptr);
    // The object is still made; without a camera on it there is nothing for a bridge to drive.
    EXPECT_EQ(bare->get<qs::CameraTransformBridge>(), nullptr);

    eng::Object* cam = factory.ConstructCameraGameObject(sim->content()->find_template("Cam"), parameters);
    ASSERT_NE(cam, nullptr);
    auto* bridge = cam->get<qs::CameraTransformBridge>();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->m_EngineCamera.get(), cam->get<eng::Camera>());
    ASSERT_NE(bridge->m_OurCamera, nullptr);
    // The starting pose is read from the template: place and turn from its transform, field of
    // view from its camera.
    ExpectNear(parameters->seen.Position, {1, 2, 3});
    EXPECT_NEAR(parameters->seen.Rotation.euler().y, 30, 1e-3);
    EXPECT_EQ(parameters->seen.FOV, 45);
}

TEST(FollowCamera, FramesThePlayerAndFollowsItSmoothly) {
    auto sim = level_test::start();
    eng::Object* player = MakePlayer(*sim, {1, 0, 0});
    auto* parameters = MakeFollow({0, 2, -6});
    qs::CameraTransformBasePtr base = parameters->Construct(SomePose());
    // A step of no time shows the pose as it was built, before any smoothing.
    qs::CameraTransform pose = base->Update(0);
    ExpectNear(pose.Position, {1, 2, -6});
    const eng::Vec3 forward = pose.Rotation * eng::Vec3::forward();
    // The camera aims at a point 1.2 above the player's origin. From 2 up and 6 back, that is the
    // direction (0, -0.8, 6), slightly downwards.
    ExpectNear(forward, (eng::Vec3{0, 1.2f, 0} - eng::Vec3{0, 2, -6}).normalized());
    EXPECT_EQ(pose.FOV, 55) << "the initial pose's";

    player->set_position({3, 0, 0});
    // Half a second is allowed for the player's jump of 2 along x, after which less than 0.01 may
    // be left.
    for (int i = 0; i < 32; ++i) pose = base->Update(1.0f / 64);
    EXPECT_LT(eng::distance(pose.Position, {3, 2, -6}), 0.01f);

    sim->world().destroy_now(player);
    // With the player gone, the first update fixes where the camera rests. Half a second more must
    // not move it.
    const qs::CameraTransform kept = base->Update(1.0f / 64);
    EXPECT_EQ(base->Update(0.5f).Position, kept.Position);

    sim->expect_error("no local player to follow");
    // There is no player to find this time, so the camera stays on the pose it was handed.
    qs::CameraTransformBasePtr lost = parameters->Construct(SomePose());
    EXPECT_EQ(lost->Update(0.5f).Position, SomePose().Position);
    EXPECT_EQ(lost->Update(0.5f).Rotation, SomePose().Rotation);
    int errors = 0;
    // Counted over the whole log: two updates follow the failed search, and neither may report it
    // again.
    for (const eng::LogRecord& r : sim->log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST(FollowCamera, TakesTheOffsetOfTheScreensShape) {
    struct Case {
        int width, height;
        eng::Vec3 offset;
    };
    // 1280 by 720 is 16:9 and 1024 by 768 is 4:3, so each takes its own entry. A square screen
    // matches neither and falls back to the default (0, 5, -6).
    for (Case c : {Case{1280, 720, {0, 1, -2}}, Case{1024, 768, {0, 3, -4}}, Case{1000, 1000, {0, 5, -6}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The screen size has to be set in the options, so the level is started by hand here, and
        // the types must be registered before the sim is made.
        register_game_types();
        eng::SimOptions options;
        options.screen = {c.width, c.height};
        options.files = level_test::files();
        eng::Sim sim(options);
        sim.start();
        eng::Object* player = MakePlayer(sim, {0, 0, 0});
        auto* parameters = MakeFollow({0, 5, -6});
        parameters->MoveOffsetWithAR.Array = {{{16, 9}, {0, 1, -2}}, {{4, 3}, {0, 3, -4}}};
        // The player stands at the origin, so the camera's position is the chosen offset itself.
        ExpectNear(parameters->Construct({})->Update(0).Position, c.offset);
        sim.world().destroy_now(player);
    }
}

TEST(CameraSlerper, MovesOnceAtATimeAndLandsExactlyOnItsTarget) {
    auto sim = level_test::start();
    eng::Object* o = sim->world().create_object("Mover");
    auto* slerper = o->add<qs::CameraSlerper>();
    EXPECT_FALSE(slerper->IsSlerping());
    int first = 0, ignored = 0;
    const eng::Quat turn = eng::Quat::from_euler(0, 90, 0);
    slerper->DoSlerpTo({4, 0, 0}, turn, 0.5f, [&] { ++first; });
    // Asked for while the first move is running, so it is ignored altogether: neither its target
    // nor its callback is ever used.
    slerper->DoSlerpTo({9, 9, 9}, 0.1f, [&] { ++ignored; });
    sim->steps(16);
    EXPECT_TRUE(slerper->IsSlerping());
    // 16 steps of 1/64 s are 0.25 s, half of the 0.5 s asked for.
    EXPECT_NEAR(slerper->GetPropThrough(), 0.5f, 1e-5);
    EXPECT_GT(o->position().x, 0);
    sim->steps(20);
    EXPECT_FALSE(slerper->IsSlerping());
    // Compared exactly: at the end the target itself is set, not the last interpolated value.
    EXPECT_EQ(o->position(), (eng::Vec3{4, 0, 0}));
    EXPECT_EQ(o->rotation(), turn);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(ignored, 0);

    int zero = 0;
    slerper->DoSlerpTo({0, 0, 2}, 0, [&] { ++zero; });
    // Dividing the time passed by a duration of 0 would give no usable number, so the share counts
    // as complete. The object still moves only on the next step.
    EXPECT_FLOAT_EQ(slerper->GetPropThrough(), 1) << "no time is all the way through";
    sim->step();
    EXPECT_EQ(o->position(), (eng::Vec3{0, 0, 2}));
    EXPECT_EQ(o->rotation(), eng::Quat::identity()) << "a position only ends at the identity rotation";
    // Further steps make sure that the callback is not run again after the move has ended.
    sim->steps(3);
    EXPECT_EQ(zero, 1);
}

TEST(CameraTransfromStandaloneConstructor, BuildsTheCameraAndRemovesItselfOrSaysWhatIsMissing) {
    level_test::LevelSetup s = camera_test::camera_floors();
    // Three constructors: one without a prefab, one without parameters and one with both. Only the
    // last can build, so exactly one camera is expected from the scene.
    s.files["scenes/Standalone.json"] = R"({"roots": [
        {"name": "NoPrefab", "components": [{"type": "levels.CameraTransfromStandaloneConstructor",
            "fields": {"CameraParameters": {"$asset": "camera/Test"}}}]},
        {"name": "NoParameters", "components": [{"type": "levels.CameraTransfromStandaloneConstructor",
            "fields": {"CameraPrefab": {"$template": "LevelCamera"}}}]},
        {"name": "Both", "components": [{"type": "levels.CameraTransfromStandaloneConstructor",
            "fields": {"CameraPrefab": {"$template": "LevelCamera"}, "CameraParameters": {"$asset": "camera/Test"}}}]}]})";
    auto sim = level_test::start(s);
    MakePlayer(*sim, {0, 0, 0});
    sim->expect_error("Do not have camera prefab");
    sim->expect_error("Do not have camera parameters assigned");
    ASSERT_TRUE(sim->load_scene_now("Standalone"));
    MakePlayer(*sim, {0, 0, 0});
    sim->step();
    sim->step();
    // The complete one has removed its own object after building, while one that lacked a
    // reference stays in the scene.
    EXPECT_EQ(sim->world().find("Both"), nullptr);
    EXPECT_NE(sim->world().find("NoPrefab"), nullptr);
    eng::Object* camera = sim->world().find("LevelCamera(Clone)");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->get<qs::CameraTransformBridge>(), nullptr);
}

TEST(CameraTriggers, AfterTwoFloorsTheEventsReachOnlyTheSecondCamera) {
    auto sim = level_test::start(camera_test::camera_floors());
    // Loads a floor and lets two frames pass so its spawner can build the camera. Returns null if
    // there is no camera or it has no bridge, which the callers check.
    auto bridgeOfFloor = [&](const char* floor) -> qs::CameraTransformBridge* {
        EXPECT_TRUE(sim->load_scene_now(floor));
        sim->steps(2);
        eng::Object* camera = sim->world().find("LevelCamera(Clone)");
        return camera ? camera->get<qs::CameraTransformBridge>() : nullptr;
    };
    // Held weakly, so the test itself does not keep the first camera and its listeners alive past
    // the floor change.
    std::weak_ptr<qs::CameraTransformBase> first;
    if (qs::CameraTransformBridge* b = bridgeOfFloor("FloorA1")) first = b->m_OurCamera;
    ASSERT_FALSE(first.expired());
    qs::CameraTransformBridge* second = bridgeOfFloor("FloorA2");
    ASSERT_NE(second, nullptr);
    auto pipe = std::dynamic_pointer_cast<qs::CameraTransformPipe>(second->m_OurCamera);
    ASSERT_NE(pipe, nullptr);
    EXPECT_NE(pipe, first.lock());

    // One listener on each event after two floors: the second camera has joined and the first has
    // left. A count of 2 would mean the old camera still reacted.
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStarted().count(), 1u);
    EXPECT_EQ(qs::BarricadeFlow::BarricadeFlowStopped().count(), 1u);
    EXPECT_EQ(qs::LevelFlowBossWave::FlowStarted().count(), 1u);
    EXPECT_EQ(qs::LevelFlowBossWave::FlowStopped().count(), 1u);
    EXPECT_EQ(qs::SmartBombController::SmartBombRequested().count(), 1u);
    EXPECT_EQ(qs::SmartBombController::SmartBombEnded().count(), 1u);
    EXPECT_EQ(qs::WeaponSelectionMode::Triggered().count(), 1u);

    const qs::CameraTransformBasePtr follow = pipe->Base();
    qs::BarricadeFlow::BarricadeFlowStarted().raise();
    // The counts alone do not say whose listeners remain, so the events are raised and the second
    // camera's own pipe is watched for the change.
    EXPECT_NE(pipe->Base(), follow);
    qs::BarricadeFlow::BarricadeFlowStopped().raise();
    EXPECT_EQ(pipe->Base(), follow);
    qs::LevelFlowBossWave::FlowStarted().raise();
    EXPECT_EQ(pipe->GetEffectCountByType<qs::CameraTrackBossEffect>(), 1);
    qs::LevelFlowBossWave::FlowStopped().raise();
    EXPECT_EQ(pipe->GetEffectCountByType<qs::CameraTrackBossEffect>(), 0);
    // The request needs a live object as its target, and the spawned player serves for that.
    qs::SmartBombController::SmartBombRequested().raise(sim->world().find("Player(Clone)")->ref());
    qs::SmartBombController::SmartBombEnded().raise();
    // Runs a whole frame after the events, so the camera is also updated once with everything back
    // in place.
    sim->step();
}

}  // namespace
