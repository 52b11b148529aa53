/*
 * Moves and turns the camera each frame, with a base slerp taking precedence over the follow step.
 * DoTransitionTo stores the offset, destination, duration and callback; on_update then counts the
 * time and eases towards fingerPoint plus cameraOffset. Reaching the end of the timer fires the
 * callback but does not stop the following.
 */
#include "frontend/frontend_camera_slerper.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_world_map.hpp"

namespace qs {

void FrontendCameraSlerper::TriggerTransition(eng::Vec3 offset) {
    cameraOffset = offset;
    bInTransition = true;
}

void FrontendCameraSlerper::DoTransitionTo(eng::Vec3 offset, eng::Vec3 destination, float time,
                                           OnFinishDelegate whenDone) {
    if (bSlerping || bInTransition) return;
    onFinish = std::move(whenDone);
    cameraOffset = offset;
    camDestination = destination;
    t = 0;
    totalTime = time;
    bInTransition = true;
}

void FrontendCameraSlerper::on_update() {
    if (bSlerping) {
        SlerpUpdate();
        return;
    }
    const float dt = eng::Engine::current().clock().delta();
    if (bInTransition) {
        t += dt;
        if (t >= totalTime) {
            t = totalTime;
            // Cleared before the callback, since DoTransitionTo refuses to start while it is set;
            // a new offset then applies in this same frame.
            bInTransition = false;
            // Forgotten before the call, which may start the next transition.
            OnFinishDelegate finish = std::move(onFinish);
            onFinish = nullptr;
            if (finish) finish();
        }
    }
    const eng::Object* point = fingerPoint.get();
    if (!point) return;
    eng::Object& self = object();
    const eng::Vec3 target = point->position();
    self.set_position(eng::smooth_damp(self.position(), target + cameraOffset, camVelocity, smoothFactorMovement,
                                       std::numeric_limits<float>::infinity(), dt));
    // A transition of no time turns all the way at once rather than by 0/0.
    const float turn = totalTime > 0 ? dt * smoothFactorRotation / totalTime : 1.0f;
    // Aims from the planned place, cameraOffset plus camDestination, not the current position, so
    // lag in the damped movement does not alter the goal rotation.
    const eng::Quat look = eng::Quat::look_rotation(target - (cameraOffset + camDestination));
    // With a factor of 6, a 2 second transition and a 0.02 second frame, turn is 0.02 * 6 / 2 =
    // 0.06 of the remaining rotation.
    self.set_rotation(eng::slerp(self.rotation(), look, turn));
}

void FrontendCameraSlerper::describe(eng::TypeBuilder<FrontendCameraSlerper>& b) {
    b.base<CameraSlerper>()
        .field("fingerPoint", &FrontendCameraSlerper::fingerPoint)
        .field("camHeight", &FrontendCameraSlerper::camHeight)
        .field("smoothFactorMovement", &FrontendCameraSlerper::smoothFactorMovement)
        .field("smoothFactorRotation", &FrontendCameraSlerper::smoothFactorRotation)
        .field("cameraController", &FrontendCameraSlerper::cameraController)
        .field("cameraOffset", &FrontendCameraSlerper::cameraOffset);
}

}  // namespace qs
