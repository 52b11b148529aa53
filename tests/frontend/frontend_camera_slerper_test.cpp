// The map camera's mover: its timed transitions, the damped follow of the look-at point and
// its yielding to the base slerp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_camera_slerper.hpp"

namespace {

using qs::FrontendCameraSlerper;

// Runs the map camera's mover through whole simulated frames and checks where the camera goes and
// how often the callbacks run. The rig registers the game types, then builds a Sim with a point to
// look at and a camera, and gives the mover that point before the first step. Its raw pointers
// lead into the world of the Sim it owns, so they hold only as long as the rig does. Each test
// asks for a transition or a slerp, checks what the call set at once, then steps the Sim.
struct SlerperRig {
    SlerperRig() {
        register_game_types();
        sim = std::make_unique<eng::Sim>();
        finger = sim->world().create_object("Finger");
        finger->set_position({4, 0, 8});
        camera = sim->world().create_object("MapCamera");
        slerper = camera->add<FrontendCameraSlerper>();
        slerper->fingerPoint = finger->ref();
    }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* finger = nullptr;
    eng::Object* camera = nullptr;
    FrontendCameraSlerper* slerper = nullptr;
};

TEST(FrontendCameraSlerper, ATransitionCallsBackOnceWhenItsTimeIsUpAndDropsOneAskedMeanwhile) {
    SlerperRig r;
    int done = 0, ignored = 0;
    r.slerper->DoTransitionTo({6, 5, -5}, {1, 0, 1}, 0.5f, [&] { ++done; });
    EXPECT_TRUE(r.slerper->bInTransition);
    r.slerper->DoTransitionTo({0, 1, 0}, {9, 9, 9}, 0.1f, [&] { ++ignored; });
    EXPECT_EQ(r.slerper->cameraOffset, (eng::Vec3{6, 5, -5})) << "the second transition changed the offset";
    // A step is 1/64 s, which a float holds exactly, so 32 steps add up to 0.5 with no rounding
    // and the callback's frame can be pinned to the step.
    r.sim->steps(31);  // 0.484 s
    EXPECT_EQ(done, 0);
    r.sim->step();  // 0.5 s
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(r.slerper->bInTransition);
    EXPECT_EQ(r.slerper->t, r.slerper->totalTime);
    EXPECT_FALSE(bool(r.slerper->onFinish)) << "the callback is kept after it ran";
    // A further second, well past the 0.1 s of the dropped request, so one that had merely been
    // queued would show here.
    r.sim->steps(64);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ignored, 0);
}

TEST(FrontendCameraSlerper, TheCameraClosesOnTheLookAtPointPlusItsOffsetWithoutOvershooting) {
    SlerperRig r;
    r.slerper->DoTransitionTo({6, 5, -5}, {}, 1.0f, nullptr);
    // (4, 0, 8) plus the offset gives a goal of (10, 5, 3).
    const eng::Vec3 goal = r.finger->position() + eng::Vec3{6, 5, -5};
    float last = (r.camera->position() - goal).length();
    for (int frame = 0; frame < 320; ++frame) {
        r.sim->step();
        const float now = (r.camera->position() - goal).length();
        // The distance may not grow from one frame to the next, apart from float noise once the
        // camera has arrived.
        ASSERT_LE(now, last + 1e-5f) << "frame " << frame;
        last = now;
    }
    EXPECT_LT(last, 0.01f);
    // It follows the point when it moves.
    r.finger->set_position({-10, 0, 0});
    r.sim->steps(320);
    EXPECT_LT((r.camera->position() - (eng::Vec3{-10, 0, 0} + eng::Vec3{6, 5, -5})).length(), 0.01f);
}

TEST(FrontendCameraSlerper, ATransitionOfNoTimeEndsAtOnceAndLeavesTheRotationANumber) {
    SlerperRig r;
    int done = 0;
    r.slerper->DoTransitionTo({6, 5, -5}, {2, 0, 3}, 0.0f, [&] { ++done; });
    r.sim->step(0.0);  // a frame of no time as well: 0 / 0 without the guard
    EXPECT_EQ(done, 1);
    r.sim->steps(4);
    const eng::Quat q = r.camera->rotation();
    for (float c : {q.x, q.y, q.z, q.w}) EXPECT_FALSE(std::isnan(c));
    const eng::Vec3 p = r.camera->position();
    for (float c : {p.x, p.y, p.z}) EXPECT_FALSE(std::isnan(c));
    // Turned fully towards the point along the offset and destination.
    const eng::Vec3 look = (r.finger->position() - (eng::Vec3{6, 5, -5} + eng::Vec3{2, 0, 3})).normalized();
    // The look vector is (4, 0, 8) - (8, 5, -2) = (-4, -5, 10) before it is normalised. Both
    // vectors have unit length, so a dot product of 1 means the same direction.
    EXPECT_NEAR(eng::dot(r.camera->forward(), look), 1.0f, 1e-4f);
}

TEST(FrontendCameraSlerper, WhileTheBaseSlerpRunsNothingElseMovesOrStarts) {
    SlerperRig r;
    int done = 0;
    // The start and the target are at right angles and both 20 from the origin, so halfway along
    // the arc is about (0, 14.1, -14.1), clearly apart from the straight line's (0, 10, -10).
    r.camera->set_position({0, 0, -20});
    r.slerper->DoSlerpTo(eng::Vec3{0, 20, 0}, 0.5f, nullptr);
    r.slerper->DoTransitionTo({6, 5, -5}, {}, 0.1f, [&] { ++done; });
    EXPECT_FALSE(r.slerper->bInTransition);
    r.sim->steps(16);  // halfway: on the slerp's arc, not following the point
    const eng::Vec3 arc = eng::slerp(eng::Vec3{0, 0, -20}, eng::Vec3{0, 20, 0}, 0.5f);
    EXPECT_LT((r.camera->position() - arc).length(), 0.01f);
    r.sim->steps(16);
    EXPECT_FALSE(r.slerper->IsSlerping());
    EXPECT_EQ(r.camera->position(), (eng::Vec3{0, 20, 0}));
    // The 0.1 s transition would have ended long before this 0.5 s mark, so no callback means it
    // was refused, not put off.
    EXPECT_EQ(done, 0);
}

}  // namespace
