// Taps, holds and circles, driven through the dispatcher on 1/64 s frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/circle_detector.hpp"
#include "combat/hold_detector.hpp"
#include "combat/tap_detector.hpp"
#include "engine/content/content.hpp"
#include "engine/platform/platform.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using namespace input_test;
using qs::TapDetector;
using qs::TapState;
using Strings = std::vector<std::string>;

struct GestureRig {
    // The sim owns the world, and the recorder lives in that world, so heard stays valid as long
    // as this rig does.
    std::unique_ptr<eng::Sim> sim = make_sim();
    Recorder* heard = nullptr;
    float t0 = 0;  // time of the last touch-down frame

    // One recorder listens to both the tap and the hold detector, so their callbacks share one
    // time-ordered list. The closing step gives the new objects a frame before the first touch
    // arrives.
    GestureRig() {
        heard = make_recorder(*sim, "Gestures");
        TapDetector::RegisterListener(heard);
        qs::HoldDetector::RegisterListener(heard);
        sim->step();
    }
    void down(float x, float y) {
        sim->touch_down(0, x, y);
        sim->step();
        // Read after the step, so it is the time of the frame that handled the touch; the later
        // delays are measured from it.
        t0 = sim->clock().time();
    }
    void up() {
        sim->touch_up(0);
        sim->step();
    }
    // Seconds after the last touch-down at which the first callback of that name came.
    float when(const std::string& name) const {
        // The space added to the name keeps the prefix match to whole names. An entry such as "tap
        // (400,400) @0.25" is cut after the '@' and parsed, then t0 is subtracted.
        for (const std::string& h : heard->heard)
            if (h.rfind(name + " ", 0) == 0) return std::stof(h.substr(h.find('@') + 1)) - t0;
        // Records a failure without stopping the test; the -1 lets the caller's own comparison run
        // and fail as well.
        ADD_FAILURE() << "never heard " << name;
        return -1;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& h : heard->names()) n += h == name ? 1 : 0;
        return n;
    }
    // Drops the hold callbacks that the same recorder hears, so tests can compare the order of
    // taps alone.
    std::vector<std::string> taps() const {
        Strings out;
        for (const std::string& n : heard->names())
            if (n == "tap" || n == "single" || n == "double") out.push_back(n);
        return out;
    }
};

TEST(GestureTap, ASingleTapReportsOnReleaseThenHalfASecondLater) {
    GestureRig rig;
    rig.down(400, 400);
    rig.up();
    ASSERT_EQ(rig.taps(), (Strings{"tap"}));
    EXPECT_EQ(TapDetector::Instance()->State(), TapState::BetweenTaps);
    // 40 frames are 0.625 s, enough to pass the half-second wait for a second tap.
    rig.sim->steps(40);
    ASSERT_EQ(rig.taps(), (Strings{"tap", "single"}));
    EXPECT_EQ(TapDetector::Instance()->State(), TapState::Inactive);
    // 0.5 s is exactly 32 frames of 1/64 s, so this gap can be compared without a frame of
    // tolerance.
    EXPECT_FLOAT_EQ(rig.when("single") - rig.when("tap"), 0.5f);
    EXPECT_NE(rig.heard->heard.back().find("single (400,400)"), std::string::npos);
}

TEST(GestureTap, TwoQuickNearTapsMakeADoubleAndNoSingle) {
    GestureRig rig;
    rig.down(400, 400);
    rig.up();
    rig.sim->steps(5);
    // (20,10) away is about 22 px, or 0.028 of the 800 px side, so this counts as the same spot.
    rig.down(420, 410);
    rig.up();
    // Over 1.5 s of waiting would bring out a single left pending by either tap.
    rig.sim->steps(100);
    EXPECT_EQ(rig.taps(), (Strings{"tap", "tap", "double"}));
    EXPECT_NE(rig.heard->heard.back().find("(420,410)"), std::string::npos);  // the last position seen

    // A far second touch starts afresh instead.
    rig.heard->clear();
    // The two touches lie 1000 px apart, 1.25 times the 800 px side. No double comes, and only one
    // single is reported for the two taps.
    rig.down(100, 100);
    rig.up();
    rig.down(900, 700);
    rig.up();
    rig.sim->steps(100);
    EXPECT_EQ(rig.taps(), (Strings{"tap", "tap", "single"}));
}

TEST(GestureTap, AStillFingerTapsWhileDownAndNeverGetsASingle) {
    GestureRig rig;
    rig.down(400, 400);
    rig.sim->steps(19);  // 0.3 s held
    ASSERT_EQ(rig.taps(), (Strings{"tap"}));
    // The hold timer is due 0.2 s after touch-down and fires at the first timer phase past it.
    EXPECT_NEAR(rig.when("tap"), 0.2f, 1.0f / 64);
    // The tap was already reported while the finger was down, so the release adds no second one,
    // and no single follows in the next 1.5 s.
    rig.up();
    rig.sim->steps(100);
    EXPECT_EQ(rig.taps(), (Strings{"tap"}));
    EXPECT_EQ(TapDetector::Instance()->State(), TapState::BetweenTaps);  // until the next touch-down
}

TEST(GestureTap, MovingTooFarEarlyGivesNothing) {
    GestureRig rig;
    rig.down(400, 400);
    rig.sim->touch_move(0, 400, 570);  // 170 px of an 800 px side: beyond 0.2
    rig.sim->step();
    // The movement limit ends the attempt at once, without waiting for the release or the 0.2 s
    // timer.
    EXPECT_EQ(TapDetector::Instance()->State(), TapState::Inactive);
    rig.sim->steps(5);
    rig.up();
    rig.sim->steps(100);
    EXPECT_TRUE(rig.taps().empty());
}

TEST(GestureTap, APendingSingleWaitsWhileTimeStands) {
    GestureRig rig;
    rig.down(400, 400);
    rig.up();
    // The wait for the single runs on scaled time: at scale 0, 200 frames pass and nothing is
    // reported. Back at scale 1, 40 frames are enough.
    rig.sim->clock().set_time_scale(0);
    rig.sim->steps(200);
    EXPECT_EQ(rig.taps(), (Strings{"tap"}));
    rig.sim->clock().set_time_scale(1);
    rig.sim->steps(40);
    EXPECT_EQ(rig.taps(), (Strings{"tap", "single"}));
}

TEST(GestureHold, StartsAfterATenthAndEndsOnMovingAway) {
    GestureRig rig;
    rig.down(400, 400);
    // 8 frames are 0.125 s. A tenth of a second is 6.4 frames, so the hold starts on the seventh,
    // at about 0.109 s, inside the one-frame tolerance below.
    rig.sim->steps(8);
    ASSERT_EQ(rig.count("hold-start"), 1);
    EXPECT_EQ(rig.count("hold-end"), 0);
    EXPECT_TRUE(qs::HoldDetector::Instance()->IsHolding());
    EXPECT_NEAR(rig.when("hold-start"), 0.1f, 1.0f / 64);
    EXPECT_NE(std::find_if(rig.heard->heard.begin(), rig.heard->heard.end(),
                           [](const std::string& h) { return h.rfind("hold-start (400,400)", 0) == 0; }),
              rig.heard->heard.end());

    rig.sim->touch_move(0, 400, 500);  // 0.125: still holding
    rig.sim->step();
    EXPECT_TRUE(qs::HoldDetector::Instance()->IsHolding());
    // Distance counts from the touch-down, not from the previous position: this step is only
    // another 100 px, but the total of 200 px of 800 is what ends the hold.
    rig.sim->touch_move(0, 400, 600);  // 0.25: beyond 0.2
    rig.sim->step();
    EXPECT_FALSE(qs::HoldDetector::Instance()->IsHolding());
    EXPECT_NE(rig.heard->heard.back().find("hold-end (400,600)"), std::string::npos);
    rig.up();
    EXPECT_EQ(rig.count("hold-end"), 1);  // the release finds no hold left to end
}

TEST(GestureTapHold, ADegenerateScreenMeasuresNoMovement) {
    GestureRig rig;
    // A zero-width screen leaves no usable side to divide by. Movement must then count as none, or
    // the 4600 px jump below would end both the hold and the tap.
    rig.sim->input().set_screen(0, 800);
    rig.down(400, 400);
    rig.sim->steps(7);  // the hold has started, the tap is still open
    rig.sim->touch_move(0, 400, 5000);
    rig.sim->step();
    EXPECT_TRUE(qs::HoldDetector::Instance()->IsHolding());
    EXPECT_EQ(TapDetector::Instance()->State(), TapState::FirstTap);
    // This comes 9 frames, about 0.14 s, after touch-down, before the 0.2 s tap timer, so the
    // release itself both ends the hold and completes the tap.
    rig.up();
    EXPECT_EQ(rig.count("hold-end"), 1);
    rig.sim->steps(40);
    EXPECT_EQ(rig.taps(), (Strings{"tap", "single"}));
}

TEST(GestureHold, AReleaseBeforeTheTenthGivesNoHold) {
    GestureRig rig;
    rig.down(400, 400);
    rig.up();
    // 20 frames are 0.31 s, well past the tenth at which a hold timer left running would have
    // fired.
    rig.sim->steps(20);
    EXPECT_EQ(rig.count("hold-start") + rig.count("hold-end"), 0);
}

// Answers "Circle" once a stroke has five points, and remembers the set it was given.
class FifthPointCircle : public eng::GestureRecognizer, public qs::GestureSetUser {
public:
    int calls = 0;
    const qs::GestureSet* set = nullptr;
    eng::GestureMatch recognise(const std::vector<eng::Vec2>& points) override {
        ++calls;
        // Matches at exactly five points, so a detector that asked again with a sixth would get no
        // match, and calls would show the extra question.
        if (points.size() == 5) return {true, "Circle", 0.9f};
        return {};
    }
    void UseGestureSet(const qs::GestureSet* s) override { set = s; }
};

TEST(GestureCircle, RaisedOnceWhenTheRecogniserSeesACircle) {
    auto sim = make_sim(
        {.extra = {
             {"assets/input/circles.json",
              R"({"type":"combat.GestureSet","fields":{"Glyphs":[{"Name":"Circle","Points":[[0,1],[1,0],[0,-1],[-1,0]]}]}})"}}});
    FifthPointCircle recogniser;
    // Has to be in place before the first step, because that is when the detector hands its set to
    // the recogniser.
    eng::platform().gestures = &recogniser;
    auto* detector = sim->world().create_object("Circles")->add<qs::CircleGestureDetector>();
    // The asset id leaves out the leading "assets/" and the ".json" of the file added above.
    auto* set = sim->content()->asset<qs::GestureSet>("input/circles");
    ASSERT_NE(set, nullptr);
    detector->CircleGestureSet = set;
    int raised = 0;
    detector->OnCircleGesture = [&] { ++raised; };
    sim->step();  // starts: hands over the set, joins the facade
    EXPECT_EQ(recogniser.set, set);

    sim->touch_down(0, 400, 500);
    sim->step();
    // The touch-down is point one, so the fourth move, back to (400,500), makes five and matches.
    // The detector asks with 2, 3, 4 and 5 points, which gives the four calls; the last two moves
    // come after the match.
    const eng::Vec2 path[] = {{500, 400}, {400, 300}, {300, 400}, {400, 500}, {500, 400}, {400, 300}};
    for (eng::Vec2 p : path) {
        sim->touch_move(0, p.x, p.y);
        sim->step();
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(recogniser.calls, 4);  // later moves of that stroke ask nothing
    // The gesture is over as soon as it is recognised, while the finger is still down.
    EXPECT_FALSE(detector->StartedGesture());
    sim->touch_up(0);
    sim->step();
}

}  // namespace
