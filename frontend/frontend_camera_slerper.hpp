#pragma once
// The map camera's mover: between the base slerps it follows a look-at point from an offset,
// damped, and turns towards it; a transition runs a timed move to a new offset and calls back
// once its time is up.
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "levels/camera_slerper.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendMapCameraController;

class FrontendCameraSlerper : public CameraSlerper {
public:
    eng::Ref<eng::Object> fingerPoint;
    eng::Vec3 camVelocity{};
    eng::Vec3 camDestination{};
    float camHeight = 10;
    float smoothFactorMovement = 0.5f;
    float smoothFactorRotation = 6;
    bool bInTransition = false;
    eng::Ref<FrontendMapCameraController> cameraController;
    eng::Vec3 cameraOffset{10, 10, -5};

    void TriggerTransition(eng::Vec3 offset);
    // Ignored while a base slerp or a transition runs; the ignored callback is never called.
    void DoTransitionTo(eng::Vec3 offset, eng::Vec3 destination, float time, OnFinishDelegate whenDone);

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendCameraSlerper>& b);
};

}  // namespace qs
