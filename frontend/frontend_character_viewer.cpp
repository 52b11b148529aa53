/*
 * Runs the character viewer, where drags spin a turntable and turning the device rolls and moves
 * the camera. Each frame copies touches or the mouse into shared slots, turns a drag into a speed,
 * applies and damps it, then watches the device orientation. An orientation held long enough
 * starts a transition, and input is not read until that ends. Menus are hidden and shown by
 * sending clicks to their buttons. Two small components at the end answer drag messages: one turns
 * a turntable directly, the other reports a drag to a state machine once per press.
 */
#include "frontend/frontend_character_viewer.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/value.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace qs {

using eng::DeviceOrientation;

namespace {

// Face up and face down fail both this test and the landscape one, so a caller must allow for
// neither being true.
bool ViewerIsPortrait(DeviceOrientation o) {
    return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
}
bool ViewerIsLandscape(DeviceOrientation o) {
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

// Works a button from code by broadcasting OnClick at its object; an empty reference is skipped.
void ViewerClick(eng::Object* o) {
    if (o) o->world().broadcast_message(o, "OnClick");
}

// The button blocker passes through here on nearly every frame, so the object is touched only when
// its state differs.
void ViewerShow(eng::Object* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

// Moves in a straight line without overshooting: from 0 to 10 with steps of 3 it gives 3, 6, 9 and
// then exactly 10. Returning the goal itself is what lets TransitionStep test arrival by equality.
eng::Vec3 ViewerMoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
    const eng::Vec3 gap = to - from;
    const float distance = gap.length();
    if (distance <= maxStep || distance == 0) return to;
    return from + gap * (maxStep / distance);
}

}  // namespace

// ---- FrontendCharViewerHideShowGUIElements ----

void FrontendCharViewerHideShowGUIElements::on_start() {
    for (eng::Object* o : {portraitButtons_Show.get(), portraitButtons_Hide.get(), landscapeButtons_Show.get(),
                           landscapeButtons_Hide.get(), portraitScreensRotator.get()})
        if (o) o->set_active(true);
}

void FrontendCharViewerHideShowGUIElements::SetMenusVisible(bool visible, DeviceOrientation runningOrientation,
                                                            DeviceOrientation applicationOrientation) {
    if (ViewerIsPortrait(runningOrientation)) {
        // The portrait screens are turned to fit an application that is still in left landscape.
        // Only the z angle changes, and it is set before the buttons are clicked.
        if (applicationOrientation == DeviceOrientation::LandscapeLeft)
            if (eng::Object* rotator = portraitScreensRotator.get()) {
                const eng::Vec3 e = rotator->local_euler();
                rotator->set_local_euler(eng::Vec3{e.x, e.y, -90});
            }
        ViewerClick(visible ? portraitButtons_Show.get() : portraitButtons_Hide.get());
        // The other layout is told to hide whether visible is true or false, so menus left from
        // before an orientation change are put away too.
        ViewerClick(landscapeButtons_Hide.get());
    } else if (ViewerIsLandscape(runningOrientation)) {
        ViewerClick(visible ? landscapeButtons_Show.get() : landscapeButtons_Hide.get());
        ViewerClick(portraitButtons_Hide.get());
    }
}

void FrontendCharViewerHideShowGUIElements::describe(eng::TypeBuilder<FrontendCharViewerHideShowGUIElements>& b) {
    b.field("portraitButtons_Show", &FrontendCharViewerHideShowGUIElements::portraitButtons_Show)
        .field("portraitButtons_Hide", &FrontendCharViewerHideShowGUIElements::portraitButtons_Hide)
        .field("landscapeButtons_Show", &FrontendCharViewerHideShowGUIElements::landscapeButtons_Show)
        .field("landscapeButtons_Hide", &FrontendCharViewerHideShowGUIElements::landscapeButtons_Hide)
        .field("portraitScreensRotator", &FrontendCharViewerHideShowGUIElements::portraitScreensRotator);
}

// ---- FrontendCharacterPinchZoomRotatePan ----

void FrontendCharacterPinchZoomRotatePan::on_start() {
    XAxis = {1, 0, 0};
    YAxis = {0, 1, 0};
    ZAxis = {0, 0, 1};
    rotationSpeedHistory.fill(0);
    runningPortrait = false;
    // Room for the longest diagnostic lines, so that writing them each frame allocates nothing.
    debugText_.reserve(128);
}

// Gives the camera's start angle, end angle and number of quarter turns for a change of
// orientation. Angles are relative to the landscape the application is in: in left landscape a
// portrait view starts at -90 and turns to 0 to reach left landscape, while in right landscape it
// starts at 90 and goes to 180. A landscape end other than 0 is cleared by TransitionStep once the
// screen itself has switched.
FrontendCharacterPinchZoomRotatePan::Roll FrontendCharacterPinchZoomRotatePan::RollFor(DeviceOrientation running,
                                                                                       DeviceOrientation target,
                                                                                       DeviceOrientation app) {
    using D = DeviceOrientation;
    const bool appLeft = app == D::LandscapeLeft;
    const bool appRight = app == D::LandscapeRight;
    switch (running) {
        case D::Portrait:
            if (target == D::PortraitUpsideDown) return appLeft ? Roll{-90, 90, 2} : Roll{90, -90, 2};
            if (target == D::LandscapeLeft) return appLeft ? Roll{-90, 0, 1} : Roll{90, 180, 1};
            if (target == D::LandscapeRight) return appRight ? Roll{90, 0, 1} : Roll{-90, -180, 1};
            break;
        case D::PortraitUpsideDown:
            if (target == D::Portrait) return appLeft ? Roll{90, -90, 2} : Roll{-90, 90, 2};
            if (target == D::LandscapeLeft) return appLeft ? Roll{90, 0, 1} : Roll{-90, -180, 1};
            if (target == D::LandscapeRight) return appRight ? Roll{-90, 0, 1} : Roll{90, 180, 1};
            break;
        case D::LandscapeLeft:
            // A running landscape starts from 0, because the transition that led to it switched
            // the screen and reset the roll; the application orientation is not needed here.
            if (target == D::Portrait) return {0, -90, 1};
            if (target == D::PortraitUpsideDown) return {0, 90, 1};
            if (target == D::LandscapeRight) return {0, 180, 2};
            break;
        case D::LandscapeRight:
            if (target == D::Portrait) return {0, 90, 1};
            if (target == D::PortraitUpsideDown) return {0, -90, 1};
            if (target == D::LandscapeLeft) return {0, 180, 2};
            break;
        default: break;
    }
    // Pairs not listed, including an unchanged orientation, do not roll but still take the time of
    // one quarter.
    return {0, 0, 1};
}

void FrontendCharacterPinchZoomRotatePan::on_update() {
    const float dt = eng::Engine::current().clock().delta();
    debugText_.clear();
    eng::Object* turntable = revolver.get();
    if (!turntable) return;
    eng::Object* activeButton = ActiveStateButton.get();
    if (!activeButton || !activeButton->active_in_hierarchy()) {
        // Set on each frame the viewer is closed, so every visit begins with the camera, turntable
        // and speeds reset.
        firstRun = true;
        return;
    }
    eng::Camera* camera = charViewerCamera.get();
    if (firstRun) {
        if (camera) camera->object().set_local_position(defaultPositionLandscape);
        currentDefaultPosition = defaultPositionLandscape;
        currentDefaultRotation = eng::Quat::from_euler(defaultRevolverRotation);
        turntable->set_local_rotation(currentDefaultRotation);
        // A spin left from the last visit would carry on over the reset turntable.
        currentRotationSpeed = 0;
        currentPanSpeed = 0;
        firstRun = false;
    }

    // Touches are not read during a transition, so touch0_ keeps the state it had when the
    // transition began.
    if (!transitioningOrientation) {
        ReadInput();
        DragStep(dt);
        // The speed is a share of the screen moved per frame, so no frame time is applied: 0.01
        // turns the table by an angle of -1. Multiplying on the right turns it about its own Y
        // axis.
        if (!runningPortrait && allowRotateLandscape)
            turntable->set_local_rotation(turntable->local_rotation() *
                                          eng::Quat::angle_axis(currentRotationSpeed * -100.0f, YAxis));
    }
    // Friction acts per frame, not per second: with a factor of 0.9, a speed of 0.02 becomes 0.018
    // and then 0.0162.
    if (!touch0_.active) {
        // Speed times friction per frame: the form that stays finite on a zero-length frame.
        currentRotationSpeed *= rotationFriction;
        currentPanSpeed *= panFriction;
    }
    // The watch comes first, so a transition it starts takes its first step in the same frame.
    WatchOrientation(dt);
    if (transitioningOrientation) TransitionStep(dt);

    AppendDebug("Device Orientation: ");
    const DeviceOrientation d = eng::ScreenExt::device_orientation();
    debugText_ += d == DeviceOrientation::FaceUp || d == DeviceOrientation::FaceDown ? "None of the above"
                                                                                     : eng::orientation_name(d);
    if (eng::ui::Label* label = debugOutputGuiText.get())
        if (label->text() != debugText_) label->set_text(debugText_);
}

void FrontendCharacterPinchZoomRotatePan::AppendDebug(const char* text) {
    // The break goes before the text, so the finished output starts with an empty line.
    debugText_ += '\n';
    debugText_ += text;
}

// Stores pointers as shares of the screen, with the near plane as z: 480 on a width of 1920
// becomes 0.25. Speeds therefore do not depend on the resolution. The old values must be shifted
// into previous and wasActive before the new ones are read, or every movement would come out as
// zero.
void FrontendCharacterPinchZoomRotatePan::ReadInput() {
    const eng::Input& input = eng::Engine::current().input();
    const float w = float(input.screen_width()), h = float(input.screen_height());
    const eng::Camera* camera = charViewerCamera.get();
    const float nearPlane = camera ? camera->near_clip : 0.3f;
    auto relative = [&](eng::Vec2 p) { return eng::Vec3{p.x / w, p.y / h, nearPlane}; };

    // Kept now because touch1_ is overwritten below, and the end of a pinch has to be recognised
    // after that.
    const bool hadSecondTouch = touch1_.active;
    touch0_.previous = touch0_.current;
    touch0_.wasActive = touch0_.active;
    touch1_.previous = touch1_.current;
    touch1_.wasActive = touch1_.active;
    const int count = input.touch_count();
    // Three or more fingers leave both touch slots inactive.
    touch0_.active = count == 1 || count == 2;
    touch1_.active = count == 2;
    if (touch0_.active) touch0_.current = relative(input.touch(0)->position);
    if (touch1_.active) touch1_.current = relative(input.touch(1)->position);
    // After a pinch the first finger restarts its drag cleanly.
    if (hadSecondTouch && count == 0) touch0_.active = false;

    mouse_.previous = mouse_.current;
    mouse_.wasActive = mouse_.active;
    // Press and release are single events, so active holds the state between them. Release is
    // tested last, so a click that begins and ends within one frame leaves the button up.
    if (input.mouse_button_down(0)) mouse_.active = true;
    if (input.mouse_button_up(0)) mouse_.active = false;
    if (mouse_.active) mouse_.current = relative(input.mouse_position());

    // Without a touch the mouse takes the first finger's place, history included, so DragStep
    // needs no case of its own for it. An idle mouse is copied as well and reads as no press.
    if (!touch0_.active) touch0_ = mouse_;
}

// Accepts a press only if the camera's ray through it meets the target's collider within 100 units
// and it lies between the top and bottom bars. A missing camera, target or collider refuses it.
bool FrontendCharacterPinchZoomRotatePan::PressMayDrag(eng::Vec3 relative) const {
    const eng::Camera* camera = charViewerCamera.get();
    const eng::Object* target = dragTargetRequired.get();
    if (!camera || !target) return false;
    const eng::Collider* collider = target->get<eng::Collider>();
    if (!collider || !collider->participates()) return false;
    eng::RaycastHit hit;
    if (!collider->raycast(camera->viewport_point_to_ray(relative), hit, 100)) return false;
    const float h = float(eng::Engine::current().input().screen_height());
    const float y = relative.y * h;
    // Both masks are shares of the height: at 0.1 each on a screen 1000 high, presses from 100 to
    // 900 are accepted.
    return y >= BarMask_BottomValue * h && y <= h - BarMask_TopValue * h;
}

// Follows one press to its release. dragAttemptStarted means the press landed where dragging is
// allowed, dragAttemptActive that the pointer has moved since. While held, the movement sets the
// speed directly; on release the recent speeds decide the spin that carries on.
void FrontendCharacterPinchZoomRotatePan::DragStep(float dt) {
    if (touch0_.active && !touch0_.wasActive) {
        // The press point starts the change, not where the last press left off.
        touch0_.previous = touch0_.current;
        // Tested only on the first frame of a press, so a drag may wander off the target and
        // continue, while a press begun elsewhere is ignored until it is lifted.
        if (PressMayDrag(touch0_.current)) {
            dragAttemptStarted = true;
            // A tap after a spin stops it rather than relaunching the old spin.
            rotationSpeedHistory.fill(0);
        }
    }
    if (!dragAttemptStarted) return;

    if (!touch0_.active) {
        dragAttemptStarted = false;
        // A press that never moved cannot have hidden the menus, so they are not clicked back on.
        if (dragAttemptActive) {
            SetMenusVisible(true);
            rotationUIHidden = false;
        }
        // Also after a press that never moved, so that the next drag waits its full delay.
        rotationHideDuration = 0;
        dragAttemptActive = false;
        // The mean makes a finger that rests before lifting launch a slower spin: with five
        // entries, 0.02, 0.02, 0, 0 and 0 give 0.008.
        float sum = 0;
        for (float s : rotationSpeedHistory) sum += s;
        currentRotationSpeed = sum / float(rotationSpeedHistory.size());
        return;
    }
    if (!touch1_.active) {
        const eng::Vec3 change = currentDefaultRotation * (touch0_.current - touch0_.previous);
        // Counts from the press, not from the first movement, so a finger held still past the
        // delay hides the menus as soon as it moves.
        rotationHideDuration += dt;
        // Once moved, the drag stays active through still frames, and the delay can run out while
        // the finger rests.
        if (change.sqr_length() > 0 || dragAttemptActive) {
            dragAttemptActive = true;
            if (rotationHideDuration > rotationHideDelay && !rotationUIHidden) {
                rotationUIHidden = true;
                SetMenusVisible(false);
            }
        }
        currentRotationSpeed = eng::clamp(change.x, -rotationSpeedClamp, rotationSpeedClamp);
        currentPanSpeed = eng::clamp(change.y, -panSpeedClamp, panSpeedClamp);
        // The oldest speed drops off the front and the newest goes last, so the mean at release
        // covers only the final frames of the drag.
        for (size_t i = 0; i + 1 < rotationSpeedHistory.size(); ++i)
            rotationSpeedHistory[i] = rotationSpeedHistory[i + 1];
        rotationSpeedHistory.back() = currentRotationSpeed;
    } else {
        // Only portrait running mode would zoom by these.
        previousPinchDistance = currentPinchDistance;
        currentPinchDistance = (touch0_.current - touch1_.current).length();
        pinchCentre = touch0_.current + (touch0_.current - touch1_.current) * 0.5f;
        // The first frame of a pinch does not count, because its previous distance is left over
        // from an earlier one.
        isZoomable = touch0_.wasActive && touch1_.wasActive;
    }
}

void FrontendCharacterPinchZoomRotatePan::WatchOrientation(float dt) {
    const DeviceOrientation d = eng::ScreenExt::device_orientation();
    bool pending = false;
    // The target is left alone during a transition, since TransitionStep adopts it as the running
    // orientation at the end.
    if (transitioningOrientation) {
        pending = false;
    } else if (d == runningOrientation || d != targetOrientation) {
        timeWaitingToSwitch = 0;
        targetOrientation = d;
    } else {
        // Left landscape is accepted without a setting, right landscape and portrait each need
        // theirs. Face up and face down are never pending, so laying the device flat does not turn
        // the view.
        pending = d == DeviceOrientation::LandscapeLeft ||
                  (d == DeviceOrientation::LandscapeRight && manualLandscapeFlip) ||
                  (ViewerIsPortrait(d) && supportsPortrait);
    }
    if (!pending) {
        ViewerShow(buttonBlocker.get(), false);
        return;
    }
    ViewerShow(buttonBlocker.get(), true);
    timeWaitingToSwitch += dt;
    if (timeWaitingToSwitch >= timeDelayOnOrientationSwitch) {
        transitioningOrientation = true;
        transitionTimeTaken = 0;
        // Taken once: the running orientation changes before the camera has arrived.
        transitionRoll_ = RollFor(runningOrientation, targetOrientation, applicationOrientation);
        // Called while runningOrientation is still the old one, so the hide click goes to the
        // menus now on screen.
        SetMenusVisible(false);
    }
}

// Runs two motions side by side, the roll by time and the camera's position by distance, and ends
// only when both are done. If the roll is first, its final state is set again each frame until the
// camera arrives.
void FrontendCharacterPinchZoomRotatePan::TransitionStep(float dt) {
    transitionTimeTaken += dt;
    const Roll roll = transitionRoll_;
    // A half turn takes twice as long as a quarter: at 0.25 seconds per quarter, turning from one
    // landscape to the other takes 0.5.
    const float duration = float(roll.quarters) * transitionTimePerQuarter;
    char line[96];
    std::snprintf(line, sizeof line, "TimeTaken: %g\nTransitionTime:  %g", double(transitionTimeTaken),
                  double(duration));
    AppendDebug(line);

    bool rotationFinished = false;
    if (transitionTimeTaken < duration) {
        // At 0.1 of 0.25 seconds, a roll from -90 to 0 stands at -54.
        SetCameraRoll(roll.start + (roll.end - roll.start) * eng::clamp01(transitionTimeTaken / duration));
    } else {
        SetCameraRoll(roll.end);
        runningOrientation = targetOrientation;
        if (ViewerIsLandscape(runningOrientation)) {
            // The screen now makes the turn that the camera's roll was imitating, so the roll must
            // return to 0 in the same step; left at 180, the view would be upside down.
            eng::ScreenExt::set_orientation(runningOrientation == DeviceOrientation::LandscapeLeft
                                                ? eng::ScreenOrientation::LandscapeLeft
                                                : eng::ScreenOrientation::LandscapeRight);
            SetCameraRoll(0);
        }
        rotationFinished = true;
    }

    // Without a camera there is nothing to wait for, and the transition can still finish.
    bool arrived = true;
    if (eng::Camera* camera = charViewerCamera.get()) {
        eng::Object& o = camera->object();
        o.set_local_position(
            ViewerMoveTowards(o.local_position(), currentDefaultPosition, orientationChangeTranslateSpeed * dt));
        arrived = o.local_position() == currentDefaultPosition;
    }
    if (!arrived || !rotationFinished) return;
    transitioningOrientation = false;
    // A turn to portrait leaves this at the last landscape, because the screen is not switched for
    // portrait and RollFor needs to know which way it still lies.
    if (ViewerIsLandscape(targetOrientation)) applicationOrientation = targetOrientation;
    // Comes after both orientations are updated, as they choose which buttons are clicked.
    SetMenusVisible(true);
    ViewerShow(buttonBlocker.get(), false);
}

void FrontendCharacterPinchZoomRotatePan::SetCameraRoll(float degrees) {
    eng::Camera* camera = charViewerCamera.get();
    if (!camera) return;
    // The current angles are read back so that only the roll about z is replaced.
    const eng::Vec3 e = camera->object().local_euler();
    camera->object().set_local_euler(eng::Vec3{e.x, e.y, degrees});
}

void FrontendCharacterPinchZoomRotatePan::SetMenusVisible(bool visible) {
    if (FrontendCharViewerHideShowGUIElements* hider = guiHider.get())
        hider->SetMenusVisible(visible, runningOrientation, applicationOrientation);
}

void FrontendCharacterPinchZoomRotatePan::describe(eng::TypeBuilder<FrontendCharacterPinchZoomRotatePan>& b) {
    using C = FrontendCharacterPinchZoomRotatePan;
    // Only settings and references are registered; working state such as the speeds, timers and
    // running orientation is not.
    b.field("ActiveStateButton", &C::ActiveStateButton)
        .field("dragTargetRequired", &C::dragTargetRequired)
        .field("BarMask_TopValue", &C::BarMask_TopValue)
        .field("BarMask_BottomValue", &C::BarMask_BottomValue)
        .field("allowRotateLandscape", &C::allowRotateLandscape)
        .field("supportsPortrait", &C::supportsPortrait)
        .field("allowRotatePortrait", &C::allowRotatePortrait)
        .field("allowPanPortrait", &C::allowPanPortrait)
        .field("allowZoomPortrait", &C::allowZoomPortrait)
        .field("manualLandscapeFlip", &C::manualLandscapeFlip)
        .field("revolver", &C::revolver)
        .field("defaultPositionLandscape", &C::defaultPositionLandscape)
        .field("defaultPositionPortrait", &C::defaultPositionPortrait)
        .field("defaultRevolverRotation", &C::defaultRevolverRotation)
        .field("charViewerCamera", &C::charViewerCamera)
        .field("timeDelayOnOrientationSwitch", &C::timeDelayOnOrientationSwitch)
        .field("orientationChangeTranslateSpeed", &C::orientationChangeTranslateSpeed)
        .field("buttonBlocker", &C::buttonBlocker)
        .field("debugOutputGuiText", &C::debugOutputGuiText)
        .field("rotationFriction", &C::rotationFriction)
        .field("rotationSpeedClamp", &C::rotationSpeedClamp)
        .field("rotationHideDelay", &C::rotationHideDelay)
        .field("panFriction", &C::panFriction)
        .field("panSpeedClamp", &C::panSpeedClamp)
        .field("zoomInDistance", &C::zoomInDistance)
        .field("portraitVerticalRangeUp", &C::portraitVerticalRangeUp)
        .field("portraitVerticalRangeDown", &C::portraitVerticalRangeDown)
        .field("guiHider", &C::guiHider);
}

// ---- FrontendDragRotateYAxis ----

void FrontendDragRotateYAxis::on_start() { YAxis = {0, 1, 0}; }

// Ignores a message that does not carry a two-dimensional delta. Only its x part turns the table:
// 30 at a speed of 1 gives an angle of 3, about the table's own Y axis.
void FrontendDragRotateYAxis::OnDrag(const eng::Value& delta) {
    const eng::Vec2* d = delta.get_if<eng::Vec2>();
    eng::Object* turntable = revolver.get();
    if (!d || !turntable) return;
    turntable->set_local_rotation(turntable->local_rotation() * eng::Quat::angle_axis(d->x * speed * 0.1f, YAxis));
}

void FrontendDragRotateYAxis::describe(eng::TypeBuilder<FrontendDragRotateYAxis>& b) {
    b.field("revolver", &FrontendDragRotateYAxis::revolver)
        .field("speed", &FrontendDragRotateYAxis::speed)
        .method("OnDrag", &FrontendDragRotateYAxis::OnDrag);
}

// ---- DragDetector ----

void DragDetector::on_start() { fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>()); }

// Only the first drag message of a press reaches the state machine; the lock then holds until
// OnPress reports the release.
void DragDetector::OnDrag(const eng::Value&) {
    if (lockDrag) return;
    lockDrag = true;
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("OnButtonRelease");
}

void DragDetector::OnPress(const eng::Value& down) {
    // The value is true for a press and false for a release, and only the release unlocks. A value
    // of another type leaves the lock as it is.
    if (const bool* pressed = down.get_if<bool>(); pressed && !*pressed) lockDrag = false;
}

void DragDetector::describe(eng::TypeBuilder<DragDetector>& b) {
    b.method("OnDrag", &DragDetector::OnDrag).method("OnPress", &DragDetector::OnPress);
}

}  // namespace qs
