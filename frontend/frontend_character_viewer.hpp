#pragma once
// The character screen's viewer controls: the hero's turntable spun by a drag that keeps its
// inertia, the menus slid away while dragging, and the camera rolled into the device's holding.
#include <array>
#include <string>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/platform/screen_ext.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
class Collider;
class Value;
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

// Slides the character screen's menus in and out, for the viewer's holding of the device.
class FrontendCharViewerHideShowGUIElements : public eng::Behaviour {
public:
    eng::Ref<eng::Object> portraitButtons_Show;
    eng::Ref<eng::Object> portraitButtons_Hide;
    eng::Ref<eng::Object> landscapeButtons_Show;
    eng::Ref<eng::Object> landscapeButtons_Hide;
    eng::Ref<eng::Object> portraitScreensRotator;

    void on_start() override;

    void SetMenusVisible(bool visible, eng::DeviceOrientation runningOrientation,
                         eng::DeviceOrientation applicationOrientation);

    static void describe(eng::TypeBuilder<FrontendCharViewerHideShowGUIElements>& b);
};

class FrontendCharacterPinchZoomRotatePan : public eng::Behaviour {
public:
    // Camera roll of an orientation switch, in degrees about its forward axis.
    struct Roll {
        float start = 0;
        float end = 0;
        int quarters = 1;
    };

    eng::Ref<eng::Object> ActiveStateButton;
    eng::Ref<eng::Object> dragTargetRequired;
    float BarMask_TopValue = 0;
    float BarMask_BottomValue = 0;
    bool allowRotateLandscape = true;
    bool supportsPortrait = false;
    // Portrait running mode is not offered: these three are kept for the scene, never read.
    bool allowRotatePortrait = false;
    bool allowPanPortrait = false;
    bool allowZoomPortrait = false;
    bool manualLandscapeFlip = false;
    eng::Ref<eng::Object> revolver;
    eng::Vec3 defaultPositionLandscape{0, 1, -1};
    eng::Vec3 defaultPositionPortrait{0, 0.6f, -1.2f};
    eng::Vec3 defaultRevolverRotation{0, 0, 0};
    eng::Ref<eng::Camera> charViewerCamera;
    float timeDelayOnOrientationSwitch = 1;
    float orientationChangeTranslateSpeed = 1000;
    eng::Ref<eng::Object> buttonBlocker;
    eng::Ref<eng::ui::Label> debugOutputGuiText;
    float rotationFriction = 0.9f;
    float rotationSpeedClamp = 1;
    float rotationHideDelay = 0.5f;
    float panFriction = 0.9f;
    float panSpeedClamp = 1;
    float zoomInDistance = 0.4f;
    float portraitVerticalRangeUp = 0.2f;
    float portraitVerticalRangeDown = 0.3f;
    eng::Ref<FrontendCharViewerHideShowGUIElements> guiHider;

    // ---- state
    eng::Vec3 XAxis{}, YAxis{}, ZAxis{};
    bool runningPortrait = false;
    eng::DeviceOrientation applicationOrientation = eng::DeviceOrientation::LandscapeLeft;
    eng::DeviceOrientation runningOrientation = eng::DeviceOrientation::LandscapeLeft;
    eng::DeviceOrientation targetOrientation = eng::DeviceOrientation::Unknown;
    eng::Vec3 currentDefaultPosition{};
    eng::Quat currentDefaultRotation = eng::Quat::identity();
    bool firstRun = true;
    float timeWaitingToSwitch = 0;
    bool transitioningOrientation = false;
    float transitionTimeTaken = 0;
    float transitionTimePerQuarter = 0.2f;
    float currentRotationSpeed = 0;
    float currentPanSpeed = 0;
    float rotationHideDuration = 0;
    bool rotationUIHidden = false;
    bool dragAttemptStarted = false;
    bool dragAttemptActive = false;
    std::array<float, 5> rotationSpeedHistory{};
    float previousPinchDistance = 0, currentPinchDistance = 0;
    eng::Vec3 pinchCentre{};
    bool isZoomable = false;

    void on_start() override;
    void on_update() override;

    static Roll RollFor(eng::DeviceOrientation running, eng::DeviceOrientation target,
                        eng::DeviceOrientation application);
    // The diagnostic text this frame would show, whether or not a label shows it.
    const std::string& DebugText() const { return debugText_; }

    static void describe(eng::TypeBuilder<FrontendCharacterPinchZoomRotatePan>& b);

private:
    struct Pointer {
        eng::Vec3 previous{}, current{};
        bool wasActive = false, active = false;
    };

    void ReadInput();
    void DragStep(float dt);
    bool PressMayDrag(eng::Vec3 relative) const;
    void WatchOrientation(float dt);
    void TransitionStep(float dt);
    void SetMenusVisible(bool visible);
    void SetCameraRoll(float degrees);
    void AppendDebug(const char* text);

    Pointer touch0_, touch1_, mouse_;
    Roll transitionRoll_;
    std::string debugText_;
};

// Turns the revolver by the horizontal drags on its widget.
class FrontendDragRotateYAxis : public eng::Behaviour {
public:
    eng::Ref<eng::Object> revolver;
    float speed = 1;
    eng::Vec3 YAxis{};

    void on_start() override;
    void OnDrag(const eng::Value& delta);

    static void describe(eng::TypeBuilder<FrontendDragRotateYAxis>& b);
};

// A drag that starts on a button lets go of the button: the first drag of a press tells the
// object's state machine "OnButtonRelease".
class DragDetector : public eng::Behaviour {
public:
    eng::Ref<eng::fsm::Fsm> fsm;
    bool lockDrag = false;

    void on_start() override;
    void OnDrag(const eng::Value& delta);
    void OnPress(const eng::Value& down);

    static void describe(eng::TypeBuilder<DragDetector>& b);
};

}  // namespace qs
