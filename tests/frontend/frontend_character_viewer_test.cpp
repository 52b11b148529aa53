// The character viewer's controls on a 1280 x 720 screen with a scripted orientation sensor: the
// turntable turned by drags that begin on the hero, its spin after release, the menus slid away
// while dragging, and the camera rolled into the device's holding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

#include "app/register_types.hpp"
#include "engine/core/value.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/screen_ext.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_character_viewer.hpp"

namespace {

using eng::DeviceOrientation;
using qs::FrontendCharacterPinchZoomRotatePan;
using qs::FrontendCharViewerHideShowGUIElements;

// Stands in for a menu button's handler: it counts the OnClick calls it gets. describe() has to
// bind OnClick by name, because a click arrives as a named message and not as a direct call.
class TurntableClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<TurntableClickCounter>& b) {
        b.method("OnClick", &TurntableClickCounter::OnClick);
    }
};

// Turn about the up axis from a to b, in degrees within (-180, 180].
float TurntableYawBetween(eng::Quat a, eng::Quat b) {
    // The turn that takes a to b. For a turn about y alone, d.y and d.w are the sine and cosine of
    // half the angle, so twice atan2 gives the angle itself, somewhere within 360 degrees either
    // way. The two folds then take the short way round: a raw -270 becomes 90.
    const eng::Quat d = a.inverse() * b;
    float deg = 2.0f * std::atan2(d.y, d.w) * 180.0f / 3.14159265f;
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    return deg;
}

// Brings an Euler angle counted from 0 to 360 into a signed one: 270 becomes -90, while 180 stays
// 180. Rolls to either side of upright can then be compared directly.
float TurntableSignedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// The whole viewer wired by hand in an empty scene: hero, camera, turntable, blocker, four menu
// buttons and the controller itself. A test makes its own instance, so no spin, click count or
// orientation carries over from one row to the next.
struct TurntableSim {
    TurntableSim() {
        register_game_types();
        eng::register_type<TurntableClickCounter>("test.TurntableClickCounter");
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Menu.json", R"({"roots": []})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        // The sensor reads the member at the time of the call, so a test turns the device just by
        // assigning to reading. The lambda holds this, which is why the destructor has to replace
        // it before the fixture is gone.
        eng::ScreenExt::set_device_orientation_sensor([this] { return reading; });
        eng::World& w = sim->world();
        screen = w.create_object("Panel_Character");
        cameraObject = w.create_object("ViewerCamera");
        camera = cameraObject->add<eng::Camera>();
        revolver = w.create_object("Revolver");
        // The hero stands 2 units in front of the camera's default place and fills the middle.
        eng::Object* hero = w.create_object("Hero");
        hero->set_position({0, 1, 1});
        // Presses are matched against this collider, so its size and place decide which screen
        // points count as being on the hero.
        hero->add<eng::BoxCollider>()->size = {1, 4, 1};
        blocker = w.create_object("Blocker");
        // Starts switched off, so a blocker found active later was switched on by the viewer.
        blocker->set_active(false);

        eng::Object* menus = w.create_object("Menus");
        hider = menus->add<FrontendCharViewerHideShowGUIElements>();
        // A pass makes one button and fills two places through the pointers in the tuple: the
        // hider's reference to the button, and the fixture's pointer to the counter that sits
        // below it.
        for (auto [name, slot, count] : {std::tuple{"LandscapeShow", &hider->landscapeButtons_Show, &landscapeShow},
                                         std::tuple{"LandscapeHide", &hider->landscapeButtons_Hide, &landscapeHide},
                                         std::tuple{"PortraitShow", &hider->portraitButtons_Show, &portraitShow},
                                         std::tuple{"PortraitHide", &hider->portraitButtons_Hide, &portraitHide}}) {
            eng::Object* button = w.create_object(name);
            button->set_parent(menus);
            // Inactive at first, so that a test can tell whether the hider's start has activated
            // it.
            button->set_active(false);
            // A click reaches the components below the object too.
            eng::Object* inner = w.create_object("Inner");
            inner->set_parent(button);
            *count = inner->add<TurntableClickCounter>();
            *slot = button->ref();
        }
        rotator = w.create_object("PortraitScreens");
        hider->portraitScreensRotator = rotator->ref();

        viewer = w.create_object("Controller")->add<FrontendCharacterPinchZoomRotatePan>();
        viewer->ActiveStateButton = screen->ref();
        viewer->dragTargetRequired = hero->ref();
        // The masks are shares of the screen height. With 0.1 at both ends of 720 pixels, presses
        // from y = 72 up to y = 648 are accepted, both edges included.
        viewer->BarMask_TopValue = 0.1f;
        viewer->BarMask_BottomValue = 0.1f;
        viewer->revolver = revolver->ref();
        viewer->charViewerCamera = eng::Ref<eng::Camera>(camera);
        viewer->buttonBlocker = blocker->ref();
        viewer->guiHider = eng::Ref<FrontendCharViewerHideShowGUIElements>(hider);
        // One frame lets the components start, so that tests begin with a running viewer.
        sim->step();
    }
    // The sensor is set through a static function and would outlive this object, leaving a lambda
    // that points to a dead fixture.
    ~TurntableSim() { eng::ScreenExt::set_device_orientation_sensor({}); }

    // One frame, returning the turntable's turn in it.
    float Turn(double dt = 1.0 / 64) {
        // Measures across one step by comparing the turntable before and after. The frame length
        // is a parameter so that a test can also ask for a frame of zero seconds.
        const eng::Quat before = revolver->local_rotation();
        sim->step(dt);
        return TurntableYawBetween(before, revolver->local_rotation());
    }
    float Roll() const { return TurntableSignedAngle(cameraObject->local_euler().z); }
    // Steps until the given time is reached or passed: 0.9 s takes 58 frames, and 1/64 s takes
    // one. The reading stays set afterwards, so later steps go on seeing the same orientation.
    void Hold(int code, double seconds) {
        reading = code;
        for (double t = 0; t < seconds; t += 1.0 / 64) sim->step();
    }

    std::unique_ptr<eng::Sim> sim;
    int reading = 3;  // landscape left
    // From here on the pointers lead to objects in the sim's world. The constructor fills them in
    // and the fixture does not own them, so they are of use only while sim lives.
    eng::Object* screen = nullptr;
    eng::Object* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    eng::Object* revolver = nullptr;
    eng::Object* blocker = nullptr;
    eng::Object* rotator = nullptr;
    FrontendCharViewerHideShowGUIElements* hider = nullptr;
    TurntableClickCounter *landscapeShow = nullptr, *landscapeHide = nullptr;
    TurntableClickCounter *portraitShow = nullptr, *portraitHide = nullptr;
    FrontendCharacterPinchZoomRotatePan* viewer = nullptr;
};

// Where the press lands decides whether the drag counts. The move is the same 320 pixels to the
// right in the six rows, and a refused press must leave the turntable untouched.
TEST(FrontendCharacterViewer, OnlyAPressOnTheHeroBetweenTheBarsTurnsTheTurntable) {
    struct Row {
        const char* where;
        float x, y;
        bool turns;
    };
    for (const Row& row : {Row{"top bar", 640, 700, false}, Row{"bottom bar", 640, 20, false},
                           Row{"off the hero", 50, 360, false}, Row{"bottom bar's edge", 640, 72, true},
                           Row{"top bar's edge", 640, 648, true}, Row{"middle", 640, 360, true}}) {
        SCOPED_TRACE(row.where);
        TurntableSim v;
        v.sim->touch_down(0, row.x, row.y);
        // The press gets a frame of its own, so the following move is measured from the press
        // point.
        v.sim->step();
        v.sim->touch_move(0, row.x + 320, row.y);
        const float turned = v.Turn();
        v.sim->touch_up(0);
        // The frames after the release would show a spin launched by a refused press, which the
        // identity check below would then catch.
        v.sim->steps(3);
        if (row.turns) {
            // A full width of 1280 pixels is worth 100 degrees, so 320 pixels make 25, negative
            // because the drag goes to the right.
            EXPECT_NEAR(turned, -25, 1e-3);
        } else {
            EXPECT_EQ(v.revolver->local_rotation(), eng::Quat::identity());
        }
    }
}

// Follows one turntable through a drag, a tap, a second drag and its release. The parts build on
// each other: the first spin has to be running for the tap to stop it, and the second drag's
// release speed must owe nothing to the first.
TEST(FrontendCharacterViewer, AFullWidthDragTurns100DegreesAndTheReleaseSpinsOnTheMeanOfFive) {
    TurntableSim v;
    // A spin from an earlier drag, which the new press must not relaunch.
    v.sim->touch_down(0, 640, 360);
    v.Turn();
    v.sim->touch_move(0, 1280, 360);
    v.Turn();
    v.sim->touch_up(0);
    v.Turn();
    v.Turn();

    // A tap on the hero elsewhere: no jump from where the last press ended, and the spin stops.
    v.sim->touch_down(0, 700, 400);
    // Down and up are both issued before the next step, so the tap has no movement of its own and
    // any turn seen afterwards would be left over from the earlier drag.
    v.sim->touch_up(0);
    for (int frame = 0; frame < 3; ++frame) EXPECT_NEAR(v.Turn(), 0, 1e-4);

    v.sim->touch_down(0, 640, 360);
    EXPECT_NEAR(v.Turn(), 0, 1e-4);
    // The finger goes one full screen width from the press point, ending beyond the right edge at
    // 1280.
    v.sim->touch_move(0, 1920, 360);
    EXPECT_NEAR(v.Turn(), -100, 1e-3);  // to the right is negative
    // The way back is 1920 pixels, which would be 150 degrees; a single frame is held to 100.
    v.sim->touch_move(0, 0, 360);
    EXPECT_NEAR(v.Turn(), 100, 1e-3);  // clamped to a full width
    float x = 0;
    // Uneven steps make the averaging window visible: a mean over four or six moves would give a
    // different spin. The leading 128 and 0 pixels must have dropped out of the window by the
    // release.
    for (int pixels : {128, 0, 64, 256, 32, 192}) {
        x += float(pixels);
        v.sim->touch_move(0, x, 360);
        v.Turn();
    }
    v.sim->touch_up(0);  // shown with the last point, so the last speed is the move above
    v.Turn();
    // The last five moves: 64, 256, 32, 192 and 0 pixels.
    const float spin = -100.0f * (64 + 256 + 32 + 192 + 0) / 1280.0f / 5.0f;
    // The sum is 544 pixels, or -42.5 degrees, and a fifth of it is -8.5. The first spinning frame
    // turns by this full amount, before any decay.
    float expected = spin;
    EXPECT_NEAR(v.Turn(), expected, 1e-3);
    for (int i = 0; i < 3; ++i) {
        // Friction takes a tenth off per frame: -8.5 is followed by -7.65, -6.885 and -6.1965.
        expected *= 0.9f;
        EXPECT_NEAR(v.Turn(), expected, 1e-3);
    }
    expected *= 0.9f;
    // The decay goes by frames and not by seconds, so even a frame without length turns by the
    // next value, about -5.577. The stored speed must stay finite too, since dividing by this
    // frame time would not give a usable number.
    EXPECT_NEAR(v.Turn(0), expected, 1e-3);  // a zero-length frame
    EXPECT_TRUE(std::isfinite(v.viewer->currentRotationSpeed));
    expected *= 0.9f;
    EXPECT_NEAR(v.Turn(), expected, 1e-3);
}

// Clicks on the hide and show objects tell when the menus move. The delay is counted from frames
// of 1/64 s, an exact binary fraction, so the boundary at half a second can be hit without
// rounding.
TEST(FrontendCharacterViewer, TheMenusHideHalfASecondIntoADragAndShowOnRelease) {
    TurntableSim v;
    // A press held still for a second hides nothing and leaves no head start to the next drag.
    v.sim->touch_down(0, 640, 360);
    // 64 frames are twice the delay, so only the lack of movement can explain why nothing is
    // hidden.
    v.sim->steps(64);
    v.sim->touch_up(0);
    v.sim->steps(2);
    EXPECT_EQ(v.landscapeHide->clicks, 0);

    v.sim->touch_down(0, 640, 360);
    v.sim->step();
    // 32 frames of 1/64 s make the delay itself, which must be exceeded.
    for (int frame = 1; frame < 32; ++frame) {
        v.sim->touch_move(0, 640.0f + float(frame), 360);
        v.sim->step();
    }
    EXPECT_EQ(v.landscapeHide->clicks, 0);
    // The 33rd frame goes past the delay. The finger rests in it, yet the drag already begun goes
    // on counting.
    v.sim->step();
    EXPECT_EQ(v.landscapeHide->clicks, 1);
    // Hiding clicks the hide objects of both layouts, whichever one is in use.
    EXPECT_EQ(v.portraitHide->clicks, 1);
    v.sim->steps(10);
    // Ten more frames with the finger down must not repeat the click.
    EXPECT_EQ(v.landscapeHide->clicks, 1);
    EXPECT_EQ(v.landscapeShow->clicks, 0);
    v.sim->touch_up(0);
    v.sim->steps(2);
    EXPECT_EQ(v.landscapeShow->clicks, 1);
    // Showing the landscape menus also clicks the portrait hide object, which adds a second click
    // to the one from the drag.
    EXPECT_EQ(v.portraitHide->clicks, 2);
    EXPECT_EQ(v.portraitShow->clicks, 0);
}

// Code 4 needs manualLandscapeFlip, and codes 1 and 2 need supportsPortrait. The codes 5, 0 and 9
// must change nothing even with both settings on.
TEST(FrontendCharacterViewer, ReadingsSwitchOnlyWhereTheSettingsAcceptThem) {
    struct Row {
        int code;
        bool manualLandscapeFlip, supportsPortrait, switches;
    };
    for (const Row& row :
         {Row{4, false, true, false}, Row{4, true, false, true}, Row{1, true, false, false}, Row{1, false, true, true},
          Row{2, false, true, true}, Row{5, true, true, false}, Row{0, true, true, false}, Row{9, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "code " << row.code << " flip " << row.manualLandscapeFlip << " portrait "
                                          << row.supportsPortrait);
        TurntableSim v;
        v.viewer->manualLandscapeFlip = row.manualLandscapeFlip;
        v.viewer->supportsPortrait = row.supportsPortrait;
        // Two seconds are well past the time a reading has to be held, so a row that has not
        // switched by now was refused and is not merely late.
        v.Hold(row.code, 2);
        EXPECT_EQ(v.viewer->runningOrientation != DeviceOrientation::LandscapeLeft, row.switches);
    }
}

// The device leaves landscape left for 59 frames, about 0.92 s, and comes back. The blocker
// follows the reading at once, while the running orientation has to stay as it was.
TEST(FrontendCharacterViewer, AReadingHeldUnderTheDelayOnlyShowsTheBlocker) {
    TurntableSim v;
    v.viewer->manualLandscapeFlip = true;
    v.Hold(4, 0.9);
    EXPECT_TRUE(v.blocker->active_self());
    // The timing lines belong to a roll in progress, so before one begins the text has the
    // orientation line alone.
    EXPECT_EQ(v.viewer->DebugText(), "\nDevice Orientation: LandscapeRight");
    // An orientation outside the four that can be shown still changes the debug text but starts no
    // transition.
    v.Hold(5, 1.0 / 64);
    EXPECT_EQ(v.viewer->DebugText(), "\nDevice Orientation: None of the above");
    EXPECT_FALSE(v.viewer->transitioningOrientation);
    v.Hold(3, 1.0 / 64);
    EXPECT_FALSE(v.blocker->active_self());
    // A long hold afterwards shows that the time gathered for the other readings does not lead to
    // a late switch.
    v.Hold(3, 2);
    EXPECT_EQ(v.viewer->runningOrientation, DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(eng::ScreenExt::requested_orientation(), eng::ScreenOrientation::AutoRotation);
    EXPECT_EQ(v.landscapeHide->clicks, 0);
}

// Watches the roll at its start, halfway and at its end. The camera does the turning first, and
// the screen orientation is requested once the roll is over.
TEST(FrontendCharacterViewer, LandscapeLeftToRightRollsThroughAHalfTurnAndSetsTheScreen) {
    TurntableSim v;
    v.viewer->manualLandscapeFlip = true;
    v.reading = 4;
    // Waits for the start and not for a fixed frame count, so the timing below is measured from
    // the roll's first frame.
    ASSERT_TRUE(v.sim->step_until([&] { return v.viewer->transitioningOrientation; }, 200));
    EXPECT_TRUE(v.blocker->active_self());
    EXPECT_EQ(v.landscapeHide->clicks, 1);
    // Two quarters of 0.2 s from 0 to 180.
    v.sim->steps(13);  // 14/64 s into the roll, the starting frame being its first
    // 0.21875 s of 0.4 s makes 98.4375 degrees, which is already in the second quarter.
    EXPECT_NEAR(v.Roll(), 180.0f * 14 / 64 / 0.4f, 0.01);
    EXPECT_EQ(v.viewer->DebugText(), "\nTimeTaken: 0.21875\nTransitionTime:  0.4\nDevice Orientation: LandscapeRight");
    EXPECT_EQ(eng::ScreenExt::requested_orientation(), eng::ScreenOrientation::AutoRotation);
    ASSERT_TRUE(v.sim->step_until([&] { return !v.viewer->transitioningOrientation; }, 40));
    // The roll would end at 180, but the application now counts as landscape right, and the camera
    // is upright again in that frame.
    EXPECT_NEAR(v.Roll(), 0, 1e-3);
    EXPECT_EQ(eng::ScreenExt::requested_orientation(), eng::ScreenOrientation::LandscapeRight);
    EXPECT_EQ(v.viewer->applicationOrientation, DeviceOrientation::LandscapeRight);
    EXPECT_EQ(v.landscapeShow->clicks, 1);
    EXPECT_FALSE(v.blocker->active_self());
}

// Unlike the landscape flip, portrait leaves the screen and applicationOrientation alone. The
// camera has to keep its quarter roll of -90 after the transition to make the picture fit the
// device.
TEST(FrontendCharacterViewer, LandscapeLeftToPortraitEndsRolledAndKeepsTheScreen) {
    TurntableSim v;
    v.viewer->supportsPortrait = true;
    v.Hold(1, 1.5);
    EXPECT_FALSE(v.viewer->transitioningOrientation);
    EXPECT_EQ(v.viewer->runningOrientation, DeviceOrientation::Portrait);
    EXPECT_NEAR(v.Roll(), -90, 1e-3);
    EXPECT_EQ(eng::ScreenExt::requested_orientation(), eng::ScreenOrientation::AutoRotation);
    EXPECT_EQ(eng::ScreenExt::orientation(), eng::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(v.viewer->applicationOrientation, DeviceOrientation::LandscapeLeft);
    // Shown again in portrait: the portrait menus come in and the rotator turns with them.
    EXPECT_EQ(v.portraitShow->clicks, 1);
    EXPECT_NEAR(TurntableSignedAngle(v.rotator->local_euler().z), -90, 1e-3);
}

// RollFor is static and works from its three arguments, so the table needs no sim.
TEST(FrontendCharacterViewer, TheRollTable) {
    using D = DeviceOrientation;
    constexpr D P = D::Portrait, U = D::PortraitUpsideDown, L = D::LandscapeLeft, R = D::LandscapeRight;
    struct Row {
        D running, target, app;
        float start, end;
        int quarters;
    };
    // Leaving portrait starts from the roll the camera already holds, which depends on the app
    // side: P is -90 under L and 90 under R, and U the reverse. Leaving a landscape starts from 0.
    // The end is signed for the short way, so P to R under L goes from -90 to -180. The quarters
    // are the sweep over 90; the last three rows do not turn and still give 1.
    const Row rows[] = {
        {P, U, L, -90, 90, 2},       {P, U, R, 90, -90, 2},   {P, L, L, -90, 0, 1},  {P, L, R, 90, 180, 1},
        {P, R, R, 90, 0, 1},         {P, R, L, -90, -180, 1}, {U, P, L, 90, -90, 2}, {U, P, R, -90, 90, 2},
        {U, L, L, 90, 0, 1},         {U, L, R, -90, -180, 1}, {U, R, R, -90, 0, 1},  {U, R, L, 90, 180, 1},
        {L, P, R, 0, -90, 1},        {L, U, L, 0, 90, 1},     {L, R, L, 0, 180, 2},  {R, P, L, 0, 90, 1},
        {R, U, R, 0, -90, 1},        {R, L, R, 0, 180, 2},    {L, L, L, 0, 0, 1},    {P, D::FaceUp, L, 0, 0, 1},
        {D::Unknown, P, L, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << int(row.running) << " -> " << int(row.target) << " app " << int(row.app));
        const FrontendCharacterPinchZoomRotatePan::Roll roll =
            FrontendCharacterPinchZoomRotatePan::RollFor(row.running, row.target, row.app);
        EXPECT_EQ(roll.start, row.start);
        EXPECT_EQ(roll.end, row.end);
        EXPECT_EQ(roll.quarters, row.quarters);
    }
}

// Coming back to the screen restores the defaults, both on an untouched viewer and after a drag
// with a moved camera.
TEST(FrontendCharacterViewer, SwitchingTheScreenOffAndOnResetsCameraAndTurntable) {
    TurntableSim v;
    // Set after the fixture's first step, so it takes the switch off and on below for the
    // turntable to show it.
    v.viewer->defaultRevolverRotation = {0, 30, 0};
    v.screen->set_active(false);
    // The viewer needs a frame with the screen off; switching it off and on between two steps
    // would leave it nothing to notice.
    v.sim->step();
    v.screen->set_active(true);
    v.sim->step();
    EXPECT_EQ(v.cameraObject->local_position(), (eng::Vec3{0, 1, -1}));
    EXPECT_NEAR(TurntableYawBetween(eng::Quat::identity(), v.revolver->local_rotation()), 30, 1e-3);

    // Launches a spin that is still running when the screen goes off, for the last check of the
    // test.
    v.sim->touch_down(0, 640, 360);
    v.sim->step();
    v.sim->touch_move(0, 960, 360);
    v.sim->touch_up(0);
    v.sim->steps(2);
    v.cameraObject->set_local_position({3, 3, 3});
    v.screen->set_active(false);
    v.sim->steps(3);
    EXPECT_EQ(v.cameraObject->local_position(), (eng::Vec3{3, 3, 3}));  // idle while off
    v.screen->set_active(true);
    v.sim->step();
    EXPECT_EQ(v.cameraObject->local_position(), (eng::Vec3{0, 1, -1}));
    EXPECT_NEAR(TurntableYawBetween(eng::Quat::identity(), v.revolver->local_rotation()), 30, 1e-3);
    EXPECT_NEAR(v.Turn(), 0, 1e-4);  // and the spin did not carry over
}

// Calls the hider directly, without the viewer, and counts the clicks on the four objects.
TEST(FrontendCharacterViewer, SetMenusVisibleClicksThePartsObjectsPerOrientation) {
    using D = DeviceOrientation;
    struct Row {
        bool visible;
        D running, app;
        int landscapeShow, landscapeHide, portraitShow, portraitHide;
        bool rotated;
    };
    // Showing clicks the show object of the running layout and the hide object of the other,
    // hiding clicks both hide objects, and an orientation that is neither clicks nothing. The
    // rotator turns only in the row that shows the portrait menus.
    for (const Row& row : {Row{true, D::LandscapeLeft, D::LandscapeLeft, 1, 0, 0, 1, false},
                           Row{false, D::LandscapeRight, D::LandscapeLeft, 0, 1, 0, 1, false},
                           Row{true, D::Portrait, D::LandscapeLeft, 0, 1, 1, 0, true},
                           Row{false, D::PortraitUpsideDown, D::LandscapeRight, 0, 1, 0, 1, false},
                           Row{true, D::FaceUp, D::LandscapeLeft, 0, 0, 0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << row.visible << " running " << int(row.running));
        TurntableSim v;
        EXPECT_TRUE(v.hider->landscapeButtons_Show->active_self());  // started active
        v.hider->SetMenusVisible(row.visible, row.running, row.app);
        EXPECT_EQ(v.landscapeShow->clicks, row.landscapeShow);
        EXPECT_EQ(v.landscapeHide->clicks, row.landscapeHide);
        EXPECT_EQ(v.portraitShow->clicks, row.portraitShow);
        EXPECT_EQ(v.portraitHide->clicks, row.portraitHide);
        // Tells turned from unturned with a margin of one degree; the direction is left to the
        // portrait test above.
        EXPECT_EQ(std::abs(TurntableSignedAngle(v.rotator->local_euler().z)) > 1, row.rotated);
    }
}

// Both components are driven by messages sent straight to them, and the results are checked
// without a step in between.
TEST(FrontendCharacterViewer, DragRotateTurnsByATenthOfADegreePerPixelAndDragDetectorReleasesOncePerPress) {
    TurntableSim v;
    eng::World& w = v.sim->world();
    auto* dragTurn = w.create_object("DragArea")->add<qs::FrontendDragRotateYAxis>();
    dragTurn->revolver = v.revolver->ref();
    dragTurn->speed = 2;

    eng::Object* button = w.create_object("Button");
    auto* fsm = button->add<eng::fsm::Fsm>();
    fsm->add_state("Held");
    fsm->add_state("Released");
    fsm->add_transition("Held", "OnButtonRelease", "Released");
    fsm->add_transition("Released", "OnButtonRelease", "Held");
    button->add<qs::DragDetector>();
    v.sim->step();

    const eng::Quat before = v.revolver->local_rotation();
    // 50 pixels at a tenth of a degree and speed 2 make 10 degrees, positive to the right and so
    // opposite to the viewer's own drag. The 7 pixels upwards have no effect.
    w.send_message(&dragTurn->object(), "OnDrag", eng::Value(eng::Vec2{50, 7}));
    EXPECT_NEAR(TurntableYawBetween(before, v.revolver->local_rotation()), 10, 1e-3);

    // Each event flips the machine, so its state counts them.
    w.send_message(button, "OnDrag", eng::Value(eng::Vec2{5, 0}));
    w.send_message(button, "OnDrag", eng::Value(eng::Vec2{5, 0}));
    // From Held, one event leads to Released and a second would lead back, so this state shows
    // that the two drags did not send one each.
    EXPECT_EQ(fsm->current_state(), "Released");
    w.send_message(button, "OnPress", eng::Value(true));
    w.send_message(button, "OnDrag", eng::Value(eng::Vec2{5, 0}));
    // A press going down and the drag after it leave the state alone; the next event comes once
    // the press has ended.
    EXPECT_EQ(fsm->current_state(), "Released");
    w.send_message(button, "OnPress", eng::Value(false));
    w.send_message(button, "OnDrag", eng::Value(eng::Vec2{5, 0}));
    EXPECT_EQ(fsm->current_state(), "Held");
}

// Counts the heap allocations over a complete gesture: press, drag past the menu delay, release
// and a second of spinning.
TEST(FrontendCharacterViewerAllocations, DragAndInertialSpinAllocateNothing) {
    TurntableSim v;
    // One drag first, so that the menus' first slide and the input's buffers are behind us.
    v.sim->touch_down(0, 640, 360);
    // 40 frames are more than the 32 of the menu delay, so the hiding and, after the release, the
    // showing are both done once before the counting begins.
    for (int frame = 0; frame < 40; ++frame) {
        v.sim->touch_move(0, 640.0f - float(frame) * 8, 360);
        v.sim->step();
    }
    v.sim->touch_up(0);
    v.sim->steps(2);

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        v.sim->touch_down(0, 640, 360);
        // 60 frames take the drag past the delay again, so hiding the menus falls within the
        // counted stretch.
        for (int frame = 0; frame < 60; ++frame) {
            v.sim->touch_move(0, 640.0f + float(frame) * 8, 360);
            v.sim->step();
        }
        v.sim->touch_up(0);
        v.sim->steps(60);
        // Read inside the scope, so that the counter is gone before the expectations run and
        // anything they allocate is left out.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Zero allocations would mean little if the input had not turned anything.
    EXPECT_NE(v.revolver->local_rotation(), eng::Quat::identity());
}

}  // namespace
