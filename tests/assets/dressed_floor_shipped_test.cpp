// The shipped game dresses its player: booted to the title screen, whose element managers read
// the databases, the first floor's player wears the default vest built from the converted packs on
// its skeleton, and the pistol's base mesh and skin come through the bundle queue.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(DressedShippedFloor, ThePlayerWearsTheDefaultVestOnItsBonesAndThePistolCameThroughTheQueue) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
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
