// The first floor's steady state allocates nothing: eight thugs walking, holding formation and
// winding up round an idle player, with the timer, HUD and camera running, for 300 frames. Turns
// are held off for the window; a frame where something spawns, dies, or an attack starts or
// ends is left out of the count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testkit/alloc_counter.hpp"
#include "tests/levels/eight_thug_floor.hpp"

namespace {

TEST(FloorFrameAllocations, EightThugsRoundAnIdlePlayerAllocateNothingFrameByFrame) {
    eight_thug_floor::EightThugFloor floor({.tapping = false, .holdAttacks = true});
    const std::string error = floor.SetUp();
    ASSERT_EQ(error, "");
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

}  // namespace
