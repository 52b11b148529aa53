/*
 * Lets a cinematic rig take the screen over from the object tagged "MainCamera" and later glide
 * back to it. The Trigger routines wait out their delays, then find the rig among the target's
 * children. Taking over records the gameplay camera and sets tookOver_, which the hand-back and
 * on_destroy both depend on. A blend only stores its start here; on_late_update moves the rig each
 * frame and calls SwitchToGameCamera when the time is up.
 */
#include "levels/cinematic_camera.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_service_locator.hpp"

namespace qs {
namespace {

// The target is resolved only after the wait, because it may be destroyed meanwhile; the routine
// then ends quietly. Arguments are taken by value since a coroutine outlives the call that started
// it.
eng::Routine RunCinematicCameraTakeover(eng::Ref<eng::Object> target, float startTime) {
    if (startTime > 0) co_await eng::seconds(startTime);
    eng::Object* object = target.get();
    if (!object) co_return;
    if (CinematicCamera* camera = object->get_in_children<CinematicCamera>()) camera->SwitchToCinematicCamera();
}

// Even with no delay this waits for the next frame, unlike the takeover, which then runs without
// waiting. The target is looked up after both waits, as the panel may stay open for long.
eng::Routine RunGameCameraHandBack(eng::Ref<eng::Object> target, float startTime, float blendTime) {
    if (startTime > 0)
        co_await eng::seconds(startTime);
    else
        co_await eng::next_frame();
    // The results panel is shown over the rig's view: the hand-back waits until it closes.
    while (HUDServiceLocator::GetStarPanelContainer().IsOutroPanelActive()) co_await eng::end_of_frame();
    eng::Object* object = target.get();
    if (!object) co_return;
    if (CinematicCamera* camera = object->get_in_children<CinematicCamera>()) camera->BlendAndSwitchToGame(blendTime);
}

// Gives the base Trigger a real routine that finishes at once, so callers can treat every kind of
// camera data alike.
eng::Routine RunNoCameraSwitch() { co_return; }

// Copies field by field and leaves out the enabled state, so a setting added to eng::Camera has to
// be added here too.
void CopyCameraSettings(const eng::Camera& from, eng::Camera& to) {
    to.depth = from.depth;
    to.field_of_view = from.field_of_view;
    to.near_clip = from.near_clip;
    to.far_clip = from.far_clip;
    to.orthographic = from.orthographic;
    to.orthographic_size = from.orthographic_size;
    to.culling_mask = from.culling_mask;
    to.clear_flags = from.clear_flags;
    to.background = from.background;
    to.viewport = from.viewport;
    to.allow_msaa = from.allow_msaa;
    to.allow_hdr = from.allow_hdr;
    to.target = from.target;
}

}  // namespace

eng::Routine CameraDataBase::Trigger(eng::Ref<eng::Object>) const { return RunNoCameraSwitch(); }

// Only the start time is passed on; the switchToCinematicCamera flag is not consulted here. The
// time is copied into the routine, which therefore does not need this data afterwards.
eng::Routine CinematicCameraData::Trigger(eng::Ref<eng::Object> target) const {
    return RunCinematicCameraTakeover(target, switchToCinematicCameraStartTime);
}

eng::Routine GameCameraData::Trigger(eng::Ref<eng::Object> target) const {
    return RunGameCameraHandBack(target, switchToGameCameraStartTime, switchToGameCameraBlendTime);
}

void CameraDataBase::describe(eng::TypeBuilder<CameraDataBase>&) {}

void CinematicCameraData::describe(eng::TypeBuilder<CinematicCameraData>& b) {
    b.base<CameraDataBase>()
        .field("switchToCinematicCamera", &CinematicCameraData::switchToCinematicCamera)
        .field("switchToCinematicCameraStartTime", &CinematicCameraData::switchToCinematicCameraStartTime);
}

void GameCameraData::describe(eng::TypeBuilder<GameCameraData>& b) {
    b.base<CameraDataBase>()
        .field("switchToGameCamera", &GameCameraData::switchToGameCamera)
        .field("switchToGameCameraStartTime", &GameCameraData::switchToGameCameraStartTime)
        .field("switchToGameCameraBlendTime", &GameCameraData::switchToGameCameraBlendTime);
}

void CameraData::describe(eng::TypeBuilder<CameraData>& b) {
    b.field("GameCamera", &CameraData::GameCamera).field("CinematicCamera", &CameraData::CinematicCamera);
}

// ---------------------------------------------------------------------------------------------

void CinematicCamera::SwitchToCinematicCamera() {
    // Without a tagged camera nothing changes, and tookOver_ stays as it was.
    eng::Object* main = world().find_with_tag("MainCamera");
    if (!main) return;
    gameCamera = main->ref();
    eng::Camera* own = object().get_or_add<eng::Camera>();
    // The last test covers a rig whose own object carries the tag: disabling that camera would
    // switch off the very one meant to show.
    if (eng::Camera* gameplay = main->get<eng::Camera>(); gameplay && own && gameplay != own) {
        CopyCameraSettings(*gameplay, *own);
        // The copy has just made both depths equal; a gameplay depth of 0 puts the rig at 1.
        own->depth = gameplay->depth + 1;
        gameplay->set_enabled(false);
    }
    tookOver_ = true;

    eng::FlareLayer* flare = object().get<eng::FlareLayer>();
    if (RVExtensions::MatchQualityLevel(qualitiesToExcludeFlareLayer)) {
        if (flare) world().destroy(flare);
        flareLayer = {};
    } else {
        if (!flare) flare = object().add<eng::FlareLayer>();
        // Remembered even if the layer was there before, so SwitchToGameCamera removes it either
        // way.
        flareLayer = eng::Ref<eng::FlareLayer>(flare);
    }
}

void CinematicCamera::BlendAndSwitchToGame(float blendTime) { DoSlerpTo(gameCamera, blendTime); }

// The object argument is ignored: the blend goes to gameCamera. A call during a running blend
// changes nothing, so the first call's start pose and duration stand.
void CinematicCamera::DoSlerpTo(eng::Ref<eng::Object>, float time) {
    if (blendingToGameCamera) return;
    // A rig that never took the screen over has nothing to give back.
    if (!tookOver_) return;
    if (!gameCamera) {
        SwitchToGameCamera();
        return;
    }
    // The start pose is stored because the update moves this same object; blending from its
    // current pose would add up each frame's step.
    initialPosition = object().position();
    initialQuaternion = object().rotation();
    currentTime = 0;
    totalTime = time;
    blendingToGameCamera = true;
}

void CinematicCamera::on_late_update() {
    if (!blendingToGameCamera) return;
    const eng::Object* target = gameCamera.get();
    if (!target) {
        // The gameplay camera went mid-blend: there is nowhere left to go.
        blendingToGameCamera = false;
        SwitchToGameCamera();
        return;
    }
    // With a total of 2 seconds and frames of 0.5, t is 0.25, 0.5 and 0.75, and the fourth frame
    // ends the blend. A total of 0 ends it in the first update.
    currentTime += world().engine().clock().delta();
    if (currentTime >= totalTime) {
        currentTime = totalTime;
        blendingToGameCamera = false;
        SwitchToGameCamera();
    }
    // The clamp above makes the second test true in the final frame, so the rig lands exactly on
    // the target and a zero total never reaches the division. SwitchToGameCamera removes
    // components, not this object, so its pose can still be set.
    if (totalTime < std::numeric_limits<float>::min() || currentTime >= totalTime) {
        object().set_position(target->position());
        object().set_rotation(target->rotation());
        return;
    }
    const float t = currentTime / totalTime;
    // The target's pose is read anew each frame, so the blend follows a gameplay camera that keeps
    // moving.
    object().set_position(eng::slerp(initialPosition, target->position(), t));
    object().set_rotation(eng::slerp(initialQuaternion, target->rotation(), t));
}

// The gameplay camera is enabled before the rig's own is destroyed. Clearing tookOver_ at the end
// makes a later hand-back do nothing until the next takeover.
void CinematicCamera::SwitchToGameCamera() {
    if (eng::Object* main = gameCamera.get())
        if (eng::Camera* gameplay = main->get<eng::Camera>()) gameplay->set_enabled(true);
    if (eng::FlareLayer* flare = flareLayer.get()) world().destroy_now(flare);
    flareLayer = {};
    if (eng::Camera* own = object().get<eng::Camera>()) world().destroy(own);
    tookOver_ = false;
}

void CinematicCamera::on_destroy() {
    // A rig that goes while it shows must not leave the screen without a camera.
    if (!tookOver_) return;
    // Reached only while the rig still holds the screen; after a finished hand-back the gameplay
    // camera's enabled state is left to others.
    if (eng::Object* main = gameCamera.get())
        if (eng::Camera* gameplay = main->get<eng::Camera>()) gameplay->set_enabled(true);
}

void CinematicCamera::describe(eng::TypeBuilder<CinematicCamera>& b) {
    b.field("qualitiesToExcludeFlareLayer", &CinematicCamera::qualitiesToExcludeFlareLayer)
        .method("SwitchToCinematicCamera", &CinematicCamera::SwitchToCinematicCamera)
        .method("SwitchToGameCamera", &CinematicCamera::SwitchToGameCamera);
}

}  // namespace qs
