// The first floor's steady state allocates nothing: eight thugs walking, holding formation and
// winding up round an idle player, with the timer, HUD and camera running, for 300 frames. Turns
// are held off for the window; a frame where something spawns, dies, or an attack starts or
// ends is left out of the count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testkit/alloc_counter.hpp"
#include "engine/world/world.hpp"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_enemy_shadows.hpp"
#include "remaster/quellstar_health_probe.hpp"
#include "remaster/quellstar_music_fix.hpp"
#include "remaster/quellstar_tattoo_probe.hpp"
#include "remaster/quellstar_ui_fixes.hpp"
#include "tests/levels/eight_thug_floor.hpp"
#include "tests/remaster/remaster_reports.hpp"

namespace {

TEST(FloorFrameAllocations, EightThugsRoundAnIdlePlayerAllocateNothingFrameByFrame) {
    eight_thug_floor::EightThugFloor floor({.tapping = false, .holdAttacks = true});
    const std::string error = floor.SetUp();
    ASSERT_EQ(error, "");
    remaster_test::MarkSceneReportsWritten(floor.sim().world());
    std::vector<int> allocatingFrames;
    size_t allocations = 0;
    int counted = 0;
    for (int frame = 0; frame < 300; ++frame) {
        floor.ClearEvents();
        size_t made = 0;
        {
            eng::AllocationCounter count;
            floor.Frame();
            made = count.count();
        }
        if (floor.Events() != 0) continue;
        ++counted;
        if (made == 0) continue;
        allocations += made;
        allocatingFrames.push_back(frame);
    }
    EXPECT_GE(counted, 290) << "the held turns left too few quiet frames to judge";
    EXPECT_EQ(allocations, 0u) << "allocating frames: " << testing::PrintToString(allocatingFrames);
    EXPECT_EQ(floor.LiveEnemies(), eight_thug_floor::EightThugFloor::kEnemies);
}

// The remaster's fixes and probes as the boot puts them on its fix object, once the HUD's bars
// are widened, the shadows made and both bundle reports written, add nothing to a steady frame; a
// frame that writes a line is left out.
TEST(FloorFrameAllocations, TheRemastersFixesAndProbesAllocateNothingInSteadyPlay) {
    eight_thug_floor::EightThugFloor floor({.tapping = false, .holdAttacks = true});
    ASSERT_EQ(floor.SetUp(), "");
    eng::World& world = floor.sim().world();
    eng::Object* fixes = world.find("QuellstarRemaster");
    ASSERT_NE(fixes, nullptr);
    ASSERT_NE(fixes->get<qs::QuellstarUiFixes>(), nullptr);
    ASSERT_NE(fixes->get<qs::QuellstarEnemyShadows>(), nullptr);
    ASSERT_NE(fixes->get<qs::QuellstarTattooProbe>(), nullptr);
    for (int i = 0; i < 21 * 60; ++i) floor.Frame();
    ASSERT_EQ(fixes->get<qs::QuellstarBundleProbe>()->stage, 2) << "both bundle reports written";
    ASSERT_EQ(fixes->get<qs::QuellstarEnemyShadows>()->entries.size(), size_t(floor.LiveEnemies()));
    eng::Object* bars = world.find("UI Root(Clone)/Panel_Bars");
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(bars->find_child("gui_InGameTopBarLoz_L(QSExt)"), nullptr) << "the HUD is widened";
    ASSERT_TRUE(floor.sim().logged("[QS-HP] player spawned scene=Lighthouse_Floor1"));

    std::vector<int> allocatingFrames;
    int counted = 0;
    for (int frame = 0; frame < 300; ++frame) {
        floor.ClearEvents();
        const size_t lines = floor.sim().log().size();
        size_t made = 0;
        {
            eng::AllocationCounter count;
            floor.Frame();
            made = count.count();
        }
        if (floor.Events() != 0 || floor.sim().log().size() != lines) continue;
        ++counted;
        if (made != 0) allocatingFrames.push_back(frame);
    }
    EXPECT_GE(counted, 250);
    EXPECT_TRUE(allocatingFrames.empty()) << "allocating frames: " << testing::PrintToString(allocatingFrames);
}

}  // namespace
