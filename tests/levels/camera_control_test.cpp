/*
 * Drives a CameraControl through one short step and then many, checking that it closes on the
 * tagged object's named child plus an offset, and that one whose tag matches no object leaves its
 * own object in place.
 */
#include "levels/camera_control.hpp"

#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"

namespace {

TEST(CameraControl, FollowsTheTaggedObjectsChildWithItsOffsetAndStaysStillWithoutOne) {
    register_game_types();
    eng::Sim sim;
    sim.world().declare_tag("Player");
    eng::Object* player = sim.world().create_object("Player");
    player->set_tag("Player");
    eng::Object* hips = sim.world().create_object("Hips", sim.world().create_object("Rig", player));
    hips->set_position({4, 1, 0});

    // Inactive while its fields are set, as a loaded scene's would be: it wakes on activation.
    eng::Object* follower = sim.world().create_object("Follower");
    follower->set_active(false);
    auto* follow = follower->add<qs::CameraControl>();
    follow->FollowObject = "Player";
    follow->ChildObjectToFollow = "Hips";
    follow->Offset = {0, 3, 0};
    follower->set_active(true);
    ASSERT_EQ(follow->Target(), hips);
    // The goal is the child's (4, 1, 0) plus the offset (0, 3, 0), so (4, 4, 0). Starting from the
    // origin, half the gap puts x and y both at 2.
    sim.step(0.1);  // 5 per second for 0.1 s: half of the gap
    EXPECT_NEAR(follower->position().x, 2, 1e-4);
    EXPECT_NEAR(follower->position().y, 2, 1e-4);
    // Each step closes part of what is left, so the goal is approached, not hit; hence the
    // tolerance.
    sim.steps(200, 0.1);
    EXPECT_NEAR(follower->position().x, 4, 1e-4);
    EXPECT_NEAR(follower->position().y, 4, 1e-4);

    eng::Object* lonely = sim.world().create_object("Lonely");
    lonely->set_position({1, 2, 3});
    lonely->set_active(false);
    lonely->add<qs::CameraControl>()->FollowObject = "Nobody";
    lonely->set_active(true);
    sim.steps(10);
    EXPECT_EQ(lonely->position().x, 1);
    EXPECT_EQ(lonely->position().z, 3);
}

}  // namespace
