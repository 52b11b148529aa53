// The shipped first floor fights under the gameplay camera: it follows the player, and a landed
// punch tilts the picture for a moment.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/camera_effects.hpp"
#include "levels/camera_transform_bridge.hpp"
#include "levels/follow_camera.hpp"
#include "levels/level_manager.hpp"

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

}  // namespace
