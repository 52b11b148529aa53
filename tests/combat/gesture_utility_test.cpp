// What a swipe means to an attack, and the debug views of the touch stream.
#include <gtest/gtest.h>

#include "combat/swipe_detector.hpp"
#include "combat/swipe_utility.hpp"
#include "combat/swipe_visualizer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using namespace qs::SwipeUtility;
using qs::AttackDirection;
using qs::AttackHeight;
using qs::Facing;
using qs::SwipeType;

// The table holds the expected answer of five functions for each direction. Straight up and down
// face neither side and are their own mirror image; the others swap left and right but keep their
// height.
TEST(GestureUtility, MatchesTheTableRowByRow) {
    struct Row {
        SwipeType type;
        Facing facing;
        AttackHeight height;
        SwipeType mirror;
        bool left, right;
    };
    const Row rows[] = {
        {SwipeType::Right, Facing::Right, AttackHeight::Mid, SwipeType::Left, false, true},
        {SwipeType::DownRight, Facing::Right, AttackHeight::Low, SwipeType::DownLeft, false, true},
        {SwipeType::Down, Facing::Undecided, AttackHeight::Low, SwipeType::Down, false, false},
        {SwipeType::DownLeft, Facing::Left, AttackHeight::Low, SwipeType::DownRight, true, false},
        {SwipeType::Left, Facing::Left, AttackHeight::Mid, SwipeType::Right, true, false},
        {SwipeType::UpLeft, Facing::Left, AttackHeight::High, SwipeType::UpRight, true, false},
        {SwipeType::Up, Facing::Undecided, AttackHeight::High, SwipeType::Up, false, false},
        {SwipeType::UpRight, Facing::Right, AttackHeight::High, SwipeType::UpLeft, false, true},
    };
    for (const Row& r : rows) {
        // Adds the swipe type's number to a failure message, since the checks in the loop look
        // alike for each row.
        SCOPED_TRACE(int(r.type));
        EXPECT_EQ(GetSwipeFacing(r.type), r.facing);
        EXPECT_EQ(MapSwipeTypeToAttackHeight(r.type), r.height);
        EXPECT_EQ(MirrorSwipeTypeHorizontal(r.type), r.mirror);
        EXPECT_EQ(IsSwipeLeft(r.type), r.left);
        EXPECT_EQ(IsSwipeRight(r.type), r.right);
    }
    // Values just outside the eight directions, and one far outside. The mapping functions answer
    // Unknown, while the mirror hands back its input unchanged.
    for (int bad : {-1, 8, 99}) {
        const auto t = SwipeType(bad);
        EXPECT_EQ(GetSwipeFacing(t), Facing::Unknown);
        EXPECT_EQ(MapSwipeTypeToAttackHeight(t), AttackHeight::Unknown);
        EXPECT_EQ(MapSwipeTypeToAttackDirection(t, Facing::Right), AttackDirection::Unknown);
        EXPECT_EQ(MirrorSwipeTypeHorizontal(t), t);
        EXPECT_FALSE(IsSwipeLeft(t) || IsSwipeRight(t));
    }
}

// A swipe towards the side the character faces is Forward and one away from it is Backward,
// whatever its height: UpLeft is Forward when facing left and Backward when facing right.
TEST(GestureUtility, AttackDirectionFollowsTheFacing) {
    EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::UpLeft, Facing::Left), AttackDirection::Forward);
    EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::UpLeft, Facing::Right), AttackDirection::Backward);
    EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::DownRight, Facing::Right), AttackDirection::Forward);
    // Vertical swipes have to be settled before facings are compared. Up and Down themselves have
    // the facing Undecided, so a plain equality test would call them Forward for an undecided
    // character.
    for (Facing f : {Facing::Right, Facing::Left, Facing::Undecided, Facing::Unknown}) {
        EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::Down, f), AttackDirection::InBetween);
        EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::Up, f), AttackDirection::InBetween);
    }
    // Without a definite facing a sideways swipe can match neither side, so both left and right
    // come out as Backward.
    for (Facing f : {Facing::Undecided, Facing::Unknown}) {
        EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::Right, f), AttackDirection::Backward);
        EXPECT_EQ(MapSwipeTypeToAttackDirection(SwipeType::Left, f), AttackDirection::Backward);
    }
}

TEST(GestureVisualizer, TheTrailHidesAfterTheTouchUnlessANewOneBegins) {
    auto sim = input_test::make_sim();
    auto* vis = sim->world().create_object("Trail")->add<qs::SwipeVisualizer>();
    // The trail object is looked up only after the visualizer has had its first frame.
    sim->step();
    eng::Object* trail = vis->Trail();
    ASSERT_NE(trail, nullptr);

    sim->touch_down(0, 100, 100);
    sim->step();
    sim->touch_move(0, 200, 100);
    sim->step();
    EXPECT_EQ(trail->position().x, 200);  // no camera: screen units, two units deep
    EXPECT_EQ(trail->position().z, 2);
    sim->touch_up(0);
    sim->step();
    sim->steps(30);  // 0.47 s
    EXPECT_TRUE(trail->active_self());
    // That makes 40 frames, or 0.625 s, since the release was handled, which is past the 0.6 s
    // delay.
    sim->steps(10);
    EXPECT_FALSE(trail->active_self());

    sim->touch_down(0, 100, 100);
    sim->step();
    EXPECT_TRUE(trail->active_self());
    sim->touch_up(0);
    // The release is handled in the first of these 20 frames, so the new touch comes about 0.3 s
    // later, while the hide is still pending.
    sim->steps(20);
    sim->touch_down(0, 300, 300);  // cancels the hide due at 0.6 s
    // Together the two waits run well past 0.6 s from the release. The finger stays down, so no
    // new hide is scheduled and a visible trail proves the old one was cancelled.
    sim->steps(40);
    EXPECT_TRUE(trail->active_self());

    // The trail is a separate object, and destroying the visualizer has to take it along. It is
    // looked up by name because the trail pointer may no longer be used here.
    sim->world().destroy_now(&vis->object());
    sim->step();
    EXPECT_EQ(sim->world().find("SwipeTrail"), nullptr);
}

TEST(GestureVisualizer, TheStrokeLineTakesOnlyPointsFarEnoughApart) {
    auto sim = input_test::make_sim();
    eng::Object* o = sim->world().create_object("Stroke");
    o->add<eng::Camera>();  // 60 degrees over 800 px: about 0.00144 world units a pixel at depth 1
    auto* line = o->add<eng::LineRenderer>();
    auto* vis = o->add<qs::SwipeVisualizerDebug>();
    // Checked before the first step, so the line has to be off as soon as the components are
    // added.
    EXPECT_FALSE(line->enabled());  // shown only while the debug lines are on
    sim->step();

    sim->touch_down(0, 500, 400);
    sim->step();
    EXPECT_EQ(vis->VertexCount(), 1);
    sim->touch_move(0, 505, 400);  // 0.0072: too close
    sim->step();
    EXPECT_EQ(vis->VertexCount(), 1);
    // This is only 5 px from the previous touch position but 10 px from the last vertex. It is
    // accepted, so the spacing is measured between vertices; otherwise a slow stroke would never
    // add a point.
    sim->touch_move(0, 510, 400);  // 0.0144 from the last vertex
    sim->step();
    EXPECT_EQ(vis->VertexCount(), 2);
    EXPECT_EQ(line->position_count(), 2);
    // Vertices lie one unit in front of the camera, the depth used for the pixel size given above.
    EXPECT_NEAR(line->get_position(1).z, 1, 1e-4);
    sim->touch_move(0, 515, 400);  // 0.0072 from the last vertex added
    sim->step();
    EXPECT_EQ(vis->VertexCount(), 2);
    // One finger lands in the same frame as the other lifts. The count of one shows that the new
    // touch-down wins and leaves just its own point.
    sim->touch_down(1, 0, 0);
    sim->touch_up(0);
    sim->step();
    EXPECT_EQ(vis->VertexCount(), 1);  // a touch-down starts the stroke again

    vis->ChangeDebugState(true);
    EXPECT_TRUE(line->enabled());
}

TEST(GestureVisualizer, SectorLinesFollowTheTouchAndTheToggle) {
    auto sim = input_test::make_sim();
    qs::SwipeDetector* d = qs::SwipeDetector::Instance();
    // Assigned before the first touch-down, because the sector lines are built from this list at
    // that moment. The two sectors share the 45 degree edge, giving lines at 0, 45 and 135
    // degrees.
    d->Swipes = {{SwipeType::Right, 0, 45}, {SwipeType::Up, 45, 135}};
    eng::Object* o = sim->world().create_object("Lines");
    auto* lines = o->add<qs::SwipeDetectorDebugLines>();
    auto* stroke_line = o->add<eng::LineRenderer>();
    o->add<qs::SwipeVisualizerDebug>();
    sim->step();
    EXPECT_EQ(lines->LineContainer(), nullptr);  // built on the first touch-down

    sim->touch_down(0, 300, 200);
    sim->step();
    eng::Object* c = lines->LineContainer();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "LineContainer");
    EXPECT_EQ(c->parent(), o);
    ASSERT_EQ(c->children().size(), 3u);  // the first minimum and each maximum
    // The container moves to the touch, while the line ends below remain plain unit-circle values.
    EXPECT_EQ(c->position().x, 300);
    auto* second = c->child(1)->get<eng::LineRenderer>();
    // Child 1 is the first sector's maximum, 45 degrees, so its end point has x = cos 45, about
    // 0.707.
    EXPECT_NEAR(second->get_position(1).x, std::cos(45 * eng::kDeg2Rad), 1e-5);
    EXPECT_FALSE(second->enabled());

    // One toggle flips the shared flag and reaches both the sector lines and the stroke line of
    // the other component on this object; the second toggle hides both again.
    lines->ToggleSwipeLines();
    EXPECT_TRUE(qs::SwipeDetectorDebugLines::DebugLines());
    EXPECT_TRUE(second->enabled());
    EXPECT_TRUE(stroke_line->enabled());
    lines->ToggleSwipeLines();
    EXPECT_FALSE(second->enabled());
    EXPECT_FALSE(stroke_line->enabled());
}

}  // namespace
