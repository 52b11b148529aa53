// The shipped first floor fights under the gameplay camera: it follows the player, and a landed
// punch tilts the picture for a moment. On the boss floor the intro's rig takes the screen over
// and blends back exactly onto the gameplay camera, and the boss wave draws the camera along +x.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/camera_effects.hpp"
#include "levels/camera_transform_bridge.hpp"
#include "levels/cinematic_camera.hpp"
#include "levels/follow_camera.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

float CameraShippedTilt(const eng::Object& camera) { return eng::delta_angle(0, camera.rotation().euler().z); }

TEST(ShippedCamera, TheFirstFloorsCameraFollowsThePlayerAndTiltsOnALandedPunch) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    sim.steps(3 * 64);
    ASSERT_NE(qs::LevelManager::Instance(), nullptr);
    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, false);
    eng::Object* camera = nullptr;
    ASSERT_TRUE(sim.step_until([&] {
        camera = sim.world().find("LevelCamera(Clone)");
        return camera && camera->get<qs::CameraTransformBridge>() && qs::PlayerController::LocalPlayer();
    }));
    ASSERT_TRUE(sim.logged("scene \"Lighthouse_Floor1\" loaded"));
    sim.step();
    const auto* engineCamera = camera->get<eng::Camera>();
    ASSERT_NE(engineCamera, nullptr);
    EXPECT_EQ(camera->tag(), "MainCamera");
    EXPECT_EQ(engineCamera->viewport, qs::CameraTransformBridge::kLetterbox);

    // The pan may already be turning towards an attacker, so the follow base is what is checked.
    eng::Object& player = qs::PlayerController::LocalPlayer()->object();
    auto pipe =
        std::dynamic_pointer_cast<qs::CameraTransformPipe>(camera->get<qs::CameraTransformBridge>()->m_OurCamera);
    ASSERT_NE(pipe, nullptr);
    auto* follow = dynamic_cast<qs::FollowCamera*>(pipe->Base().get());
    ASSERT_NE(follow, nullptr);
    // Moved past the section's edge, the player is brought back inside it: the camera follows
    // wherever the player ends up.
    const float startX = follow->m_Transform.Position.x;
    player.set_position(player.position() + eng::Vec3{2, 0, 0});
    sim.steps(64);
    EXPECT_GT(std::fabs(player.position().x - startX), 0.5f) << "the player did not move";
    EXPECT_NEAR(follow->m_Transform.Position.x, player.position().x, 0.05f);

    // A punch landing on the first thug, through the player's own strike notice.
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find_with_tag("Enemy") != nullptr; }, 64 * 20));
    eng::Object* thug = sim.world().find_with_tag("Enemy");
    auto* strikes = player.get<qs::CombatStrikeController>();
    ASSERT_NE(strikes, nullptr);
    auto punch =
        std::make_shared<qs::CombatAttack>(static_cast<qs::AttackParameters*>(nullptr), player.ref(), thug->ref());
    strikes->OnStrikeImpacted(punch->Share(punch->AddContact(thug->ref(), nullptr)));
    sim.step();
    EXPECT_GT(std::fabs(CameraShippedTilt(*camera)), 0.1f) << "the picture tilts";
    double back = 0;
    while (std::fabs(CameraShippedTilt(*camera)) > 0.01f && back < 2) {
        sim.step();
        back += sim.clock().delta();
    }
    EXPECT_LE(back, 1.0);
}

TEST(ShippedCamera, TheBossFloorsIntroRigBlendsOntoTheGameplayCameraAndTheBossDrawsItAlongX) {
    boss_floor_test::BossFloorRun run;
    eng::Sim& sim = run.sim();
    ASSERT_TRUE(run.BootToTitle());
    ASSERT_TRUE(run.LoadBossFloor());
    eng::World& world = sim.world();
    eng::Object* lensObject = world.find("Cinematic_Intro/Rig/Lens");
    ASSERT_NE(lensObject, nullptr);
    auto* lens = lensObject->get<qs::CinematicCamera>();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(sim.step_until([&] { return lens->ShowingCinematicCamera(); }, 64 * 3));
    eng::Object* gameplay = world.find("LevelCamera(Clone)");
    ASSERT_NE(gameplay, nullptr);
    const auto* gameplayCamera = gameplay->get<eng::Camera>();
    const auto* rigCamera = lensObject->get<eng::Camera>();
    ASSERT_NE(gameplayCamera, nullptr);
    ASSERT_NE(rigCamera, nullptr);
    EXPECT_FALSE(gameplayCamera->enabled());
    EXPECT_EQ(rigCamera->depth, gameplayCamera->depth + 1);
    EXPECT_GT(eng::distance(lensObject->position(), gameplay->position()), 1.0f) << "the rig shows its own view";

    // The hand-back at 2 s blends over 1 s; in the frame it ends the rig stands where the
    // gameplay camera stands, and the gameplay camera shows again.
    ASSERT_TRUE(sim.step_until([&] { return !lens->ShowingCinematicCamera(); }, 64 * 4));
    // Only the rounding of going through the rig's parent remains.
    EXPECT_LT(eng::distance(lensObject->position(), gameplay->position()), 1e-5f);
    EXPECT_GT(eng::dot(lensObject->rotation(), gameplay->rotation()), 1 - 1e-6f);
    EXPECT_TRUE(gameplayCamera->enabled());
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));

    // The boss wave's start puts the boss tracking into the pipe: with the brute more than a unit
    // from the player the camera stands to the +x side of its follow base.
    auto pipe =
        std::dynamic_pointer_cast<qs::CameraTransformPipe>(gameplay->get<qs::CameraTransformBridge>()->m_OurCamera);
    ASSERT_NE(pipe, nullptr);
    auto* follow = dynamic_cast<qs::FollowCamera*>(pipe->Base().get());
    ASSERT_NE(follow, nullptr);
    auto bossTracked = [&] {
        for (const auto& effect : pipe->Effects())
            if (dynamic_cast<const qs::CameraTrackBossEffect*>(effect.get())) return true;
        return false;
    };
    ASSERT_TRUE(run.FightUntil([&] { return world.find("Taunt(Clone)") != nullptr; }, 60));
    ASSERT_TRUE(run.FightUntil([&] { return run.ClickNextSection(); }, 10));
    ASSERT_TRUE(sim.step_until([&] { return world.find("Brute(Clone)") != nullptr; }, 64 * 10));
    EXPECT_LT(std::fabs(gameplay->position().x - follow->m_Transform.Position.x), 0.3f) << "before the boss";
    ASSERT_TRUE(sim.step_until(bossTracked, 64 * 5));
    // The brute walks in meanwhile, so the largest draw over the blend-in is what is checked.
    float drawn = 0;
    for (int frame = 0; frame < 3 * 64; ++frame) {
        sim.step();
        drawn = std::max(drawn, gameplay->position().x - follow->m_Transform.Position.x);
    }
    EXPECT_GT(drawn, 0.3f);
}

}  // namespace
