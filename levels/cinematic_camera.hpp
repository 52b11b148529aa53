#pragma once
// The camera of a cinematic rig: it takes the screen over from the gameplay camera (the object
// tagged "MainCamera") and later slerps back onto it and hands the screen back. The camera data
// of a cinematic's tracks say when.
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// One camera switch of a track. Trigger's routine runs on the cinematic component, with the
// tracked object.
struct CameraDataBase {
    virtual ~CameraDataBase() = default;
    virtual bool Enabled() const { return false; }
    // How long after the cinematic's start the switch is over.
    virtual float LifeTime() const { return 0; }
    virtual eng::Routine Trigger(eng::Ref<eng::Object> target) const;

    static void describe(eng::TypeBuilder<CameraDataBase>& b);
};

// The rig's camera takes the screen over, switchToCinematicCameraStartTime into the cinematic.
struct CinematicCameraData : CameraDataBase {
    bool switchToCinematicCamera = false;
    float switchToCinematicCameraStartTime = 0;

    bool Enabled() const override { return switchToCinematicCamera; }
    eng::Routine Trigger(eng::Ref<eng::Object> target) const override;

    static void describe(eng::TypeBuilder<CinematicCameraData>& b);
};

// The rig blends back to the gameplay camera over switchToGameCameraBlendTime, from
// switchToGameCameraStartTime into the cinematic; a showing results outro panel holds it.
struct GameCameraData : CameraDataBase {
    bool switchToGameCamera = false;
    float switchToGameCameraStartTime = 0;
    float switchToGameCameraBlendTime = 1;

    bool Enabled() const override { return switchToGameCamera; }
    float LifeTime() const override { return switchToGameCameraStartTime + switchToGameCameraBlendTime; }
    eng::Routine Trigger(eng::Ref<eng::Object> target) const override;

    static void describe(eng::TypeBuilder<GameCameraData>& b);
};

struct CameraData {
    GameCameraData GameCamera;
    CinematicCameraData CinematicCamera;

    static void describe(eng::TypeBuilder<CameraData>& b);
};

class CinematicCamera : public eng::Behaviour {
public:
    std::vector<int> qualitiesToExcludeFlareLayer;

    bool blendingToGameCamera = false;
    eng::Vec3 initialPosition{};
    eng::Quat initialQuaternion{};
    float currentTime = 0;
    float totalTime = 1;
    // The gameplay camera's object, kept from the takeover.
    eng::Ref<eng::Object> gameCamera;
    eng::Ref<eng::FlareLayer> flareLayer;

    // Without an object tagged "MainCamera", nothing happens.
    void SwitchToCinematicCamera();
    void BlendAndSwitchToGame(float blendTime);
    // Ignored while blending. The blend always heads for the gameplay camera; the target is
    // not used.
    void DoSlerpTo(eng::Ref<eng::Object> target, float time);
    void SwitchToGameCamera();

    // Between the takeover and the hand-back.
    bool ShowingCinematicCamera() const { return tookOver_; }

    void on_late_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<CinematicCamera>& b);

private:
    bool tookOver_ = false;
};

}  // namespace qs
