// The shipped game dresses its player: booted to the title screen, whose element managers read
// the databases, the first floor's player wears the default vest built from the converted packs on
// its skeleton, and the base mesh and skin of the pistol the profile owns come through the bundle
// queue.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(DressedShippedFloor, ThePlayerWearsTheDefaultVestOnItsBonesAndThePistolCameThroughTheQueue) {
    eng::Sim sim(hud_test::ShippedContent());
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->AcceptWeaponLevel("PISTOL", 0, "PISTOL_STEEL", true));
    sim.steps(3 * 64);
    ASSERT_NE(qs::LevelManager::Instance(), nullptr);
    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "Lighthouse_Floor1"; }, 4 * 64));
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find("Player(Clone)/vest_01-00") != nullptr; }, 64));
    eng::Object* vest = sim.world().find("Player(Clone)/vest_01-00");
    const auto* skin = vest->get<eng::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->shared_mesh.get(), nullptr);
    ASSERT_EQ(skin->bones.size(), 11u);
    for (const eng::Ref<eng::Object>& bone : skin->bones) EXPECT_NE(bone.get(), nullptr);

    int bundlesLoaded = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.text.find("[QS-AB] loaded ") != std::string::npos && r.text.find("/StaticMesh/") != std::string::npos &&
            r.text.find("bundle=ok") != std::string::npos)
            ++bundlesLoaded;
    EXPECT_EQ(bundlesLoaded, 2);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
