// Swipes: thresholds, timing in frames, direction sectors, flicks and turns.
#include <gtest/gtest.h>

#include "combat/swipe_detector.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using namespace input_test;
using qs::SwipeDetector;
using qs::SwipeSetting;
using qs::SwipeType;
using Strings = std::vector<std::string>;

// Eight 45-degree sectors centred on the eight directions, as the game ships them.
std::vector<SwipeSetting> eight_sectors() {
    return {
        {SwipeType::Right, 337.5f, 360},        {SwipeType::Right, 0, 22.5f},
        {SwipeType::UpRight, 22.5f, 67.5f},     {SwipeType::Up, 67.5f, 112.5f},
        {SwipeType::UpLeft, 112.5f, 157.5f},    {SwipeType::Left, 157.5f, 202.5f},
        {SwipeType::DownLeft, 202.5f, 247.5f},  {SwipeType::Down, 247.5f, 292.5f},
        {SwipeType::DownRight, 292.5f, 337.5f},
    };
}

struct SwipeRig {
    std::unique_ptr<eng::Sim> sim;
    SwipeDetector* detector = nullptr;
    Recorder* swipes = nullptr;

    explicit SwipeRig(SimSetup setup = {}) : sim(make_sim(setup)) {
        detector = SwipeDetector::Instance();
        detector->Swipes = eight_sectors();
        swipes = make_recorder(*sim, "Swipes");
        SwipeDetector::RegisterListener(swipes);
        sim->step();  // the facade starts and joins the dispatcher
    }
    void down(float x, float y) {
        sim->touch_down(0, x, y);
        sim->step();
    }
    void move(float x, float y) {
        sim->touch_move(0, x, y);
        sim->step();
    }
    void up() {
        sim->touch_up(0);
        sim->step();
    }
};

TEST(GestureSwipe, BeginsOnTheFirstMoveThatReachesTheLength) {
    SwipeRig rig;  // 1000 x 800: 200 px upwards is 0.25 of the shorter side
    rig.down(100, 100);
    rig.move(100, 150);  // 0.0625: too short
    EXPECT_TRUE(rig.swipes->heard.empty());
    rig.move(100, 300);
    EXPECT_EQ(rig.swipes->names(), (Strings{"swipe-begin"}));
    EXPECT_EQ(rig.swipes->heard[0].substr(0, 13), "swipe-begin 6");
    EXPECT_TRUE(rig.detector->SwipeStarted);
    EXPECT_EQ(rig.detector->SwipeTypeStarted, SwipeType::Up);
    rig.move(100, 350);  // same direction, still valid: nothing new
    rig.up();
    EXPECT_EQ(rig.swipes->names(), (Strings{"swipe-begin", "swipe-end"}));
    EXPECT_FALSE(rig.detector->TouchStarted);
    EXPECT_FALSE(rig.detector->SwipeStarted);
}

TEST(GestureSwipe, TheFirstQualifyingMoveMustComeWithinOneSecondOfFrames) {
    for (int k : {63, 64}) {
        SCOPED_TRACE(k);
        SwipeRig rig;
        rig.down(100, 100);
        rig.sim->steps(k - 1);
        rig.sim->touch_move(0, 100, 300);
        rig.sim->step();
        EXPECT_FLOAT_EQ(rig.detector->TouchDuration, float(k + 1) / 64);  // after this frame's own growth
        EXPECT_EQ(rig.detector->SwipeStarted, k == 63);
        EXPECT_EQ(rig.swipes->heard.size(), k == 63 ? 1u : 0u);
    }
}

TEST(GestureSwipe, AStillFingerEndsItsSwipeOnceTooLate) {
    SwipeRig rig;
    rig.down(100, 100);
    const float t0 = rig.sim->clock().time();
    rig.move(100, 300);
    ASSERT_EQ(rig.swipes->names(), (Strings{"swipe-begin"}));
    rig.sim->steps(70);  // the finger stays: stationary frames arrive as moves
    ASSERT_EQ(rig.swipes->names(), (Strings{"swipe-begin", "swipe-end"}));
    const std::string& end = rig.swipes->heard[1];
    EXPECT_EQ(end.substr(0, 11), "swipe-end 6");
    // The first frame whose move is tested at a full second after touch-down.
    EXPECT_FLOAT_EQ(std::stof(end.substr(end.find('@') + 1)) - t0, 1.0f);
    rig.up();
    EXPECT_EQ(rig.swipes->heard.size(), 2u);
}

TEST(GestureSwipe, ATurnEndsTheSwipeAndNothingMoreBeginsForThatTouch) {
    SwipeRig rig;
    rig.down(100, 100);
    rig.move(300, 100);  // right
    rig.move(300, 250);  // now 37 degrees from the start: up-right
    EXPECT_EQ(rig.swipes->heard.size(), 2u);
    EXPECT_EQ(rig.swipes->heard[1].substr(0, 11), "swipe-end 0");
    rig.move(100, 500);
    rig.up();
    EXPECT_EQ(rig.swipes->heard.size(), 2u);
}

TEST(GestureSwipe, AFlickSendsBeginAndEndOnRelease) {
    SwipeRig rig;
    rig.detector->SwipeMinLengthBeforeRelease = 0.5f;
    rig.detector->SwipeMinLengthAfterRelease = 0.1f;
    rig.down(100, 100);
    rig.move(260, 100);  // 0.2 of the shorter side: enough only for the release test
    EXPECT_TRUE(rig.swipes->heard.empty());
    rig.up();
    ASSERT_EQ(rig.swipes->names(), (Strings{"swipe-begin", "swipe-end"}));
    const std::string at = rig.swipes->heard[0].substr(rig.swipes->heard[0].find('@'));
    EXPECT_EQ(rig.swipes->heard[1].substr(rig.swipes->heard[1].find('@')), at);  // in the same call

    // A release that is too short sends nothing.
    rig.swipes->clear();
    rig.down(100, 100);
    rig.move(150, 100);
    rig.up();
    EXPECT_TRUE(rig.swipes->heard.empty());
}

TEST(GestureSwipe, SectorsAreSearchedInOrderWithStrictBounds) {
    auto sim = make_sim();
    SwipeDetector* d = SwipeDetector::Instance();
    d->TouchStartPosition = {100, 100};
    const eng::Vec2 up{100, 300}, left{-100, 100}, upright{300, 300};

    d->Swipes = {{SwipeType::Left, 0, 90}, {SwipeType::Down, 90, 180}};
    EXPECT_EQ(d->GetSwipeType(up), SwipeType::Right);  // 90 lies in neither
    d->Swipes = {};
    EXPECT_EQ(d->GetSwipeType(left), SwipeType::Right);
    // Bad sectors never match: outside 0-360, or min >= max.
    d->Swipes = {{SwipeType::Down, -10, 50}, {SwipeType::Up, 50, 40}, {SwipeType::UpLeft, 30, 400}};
    EXPECT_EQ(d->GetSwipeType(upright), SwipeType::Right);
    d->Swipes = {{SwipeType::UpLeft, 40, 50}, {SwipeType::Up, 0, 360}};
    EXPECT_EQ(d->GetSwipeType(upright), SwipeType::UpLeft);  // the first match wins
    d->Swipes = eight_sectors();
    EXPECT_EQ(d->GetSwipeType({100, -200}), SwipeType::Down);
    EXPECT_EQ(d->GetSwipeType({50, 50}), SwipeType::DownLeft);
    EXPECT_NEAR(qs::SwipeAngleDegrees({0, 0}, {0, -1}), 270, 1e-4);
}

TEST(GestureSwipe, ADegenerateScreenMakesEverySwipeInvalid) {
    SwipeRig rig;
    rig.sim->input().set_screen(0, 800);
    rig.down(100, 100);
    rig.move(100, 700);
    rig.up();
    EXPECT_TRUE(rig.swipes->heard.empty());
    EXPECT_FALSE(rig.detector->IsValidSwipe({900, 900}, true));
}

TEST(GestureSwipe, OddTouchStreamsKeepTheStateMachineWhole) {
    SwipeRig rig;
    // Moves and ends without a touch-down, fingers interleaved, positions off the screen.
    rig.move(-5000, 7000);
    rig.up();
    rig.sim->touch_down(1, -10, -10);
    rig.sim->touch_down(2, 5000, 5000);
    rig.sim->step();
    rig.sim->touch_move(1, 900, -900);
    rig.sim->touch_up(2);
    rig.sim->step();
    rig.sim->touch_up(1);
    rig.sim->steps(3);
    EXPECT_FALSE(rig.detector->SwipeStarted);
    EXPECT_FALSE(rig.detector->TouchStarted);
    // The far move of one finger began a swipe; the other finger's release ended it.
    EXPECT_EQ(rig.swipes->names(), (Strings{"swipe-begin", "swipe-end"}));
}

}  // namespace
