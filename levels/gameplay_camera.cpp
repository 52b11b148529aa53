/*
 * Builds one camera out of optional assets. The pipe comes first, the standing effects are added
 * to it, and the triggers are then created with the pipe and the effects they need. Pipe and
 * triggers share the same effect objects, so these must be made once and passed to both.
 */
#include "levels/gameplay_camera.hpp"

#include "engine/types/types.hpp"
#include "levels/camera_triggers.hpp"

namespace qs {

void GameplayCameraParameters::describe(eng::TypeBuilder<GameplayCameraParameters>& b) {
    b.base<CameraTransformBaseParameters>()
        .field("BaseCamera", &GameplayCameraParameters::BaseCamera)
        .field("BarricadeCamera", &GameplayCameraParameters::BarricadeCamera)
        .field("SmartbombCameraEffectsParameters", &GameplayCameraParameters::SmartbombCameraEffectsParameters)
        .field("GlobalRollParameters", &GameplayCameraParameters::GlobalRollParameters)
        .field("GlobalTrackingParameters", &GameplayCameraParameters::GlobalTrackingParameters)
        .field("GlobalPanToEnemyParameters", &GameplayCameraParameters::GlobalPanToEnemyParameters)
        .field("GlobalCombatCameraEffectsParameters", &GameplayCameraParameters::GlobalCombatCameraEffectsParameters)
        .field("GlobalTrackBossCameraEffectParameters",
               &GameplayCameraParameters::GlobalTrackBossCameraEffectParameters);
}

CameraTransformBasePtr GameplayCameraParameters::Construct(const CameraTransform& initial) const {
    // With no BaseCamera the pipe is still built, on a null base.
    auto pipe = std::make_shared<CameraTransformPipe>(BaseCamera ? BaseCamera->Construct(initial) : nullptr);
    auto roll = std::make_shared<CameraRollEffectController>(GlobalRollParameters.get());
    auto tracking = std::make_shared<CameraTrackingEffectController>(GlobalTrackingParameters.get());
    // A default pan effect stands in for a missing asset, so the pipe and the two triggers that
    // take it get a real object.
    std::shared_ptr<CameraPanToEnemyEffect> pan = GlobalPanToEnemyParameters
                                                      ? GlobalPanToEnemyParameters->Construct()
                                                      : std::make_shared<CameraPanToEnemyEffect>();
    pipe->AddEffect(roll);
    pipe->AddEffect(tracking);
    pipe->AddEffect(pan);

    // None of the triggers is kept here: they live as subscribers of their events.
    CombatCameraEffectsTrigger::Create(pipe, roll, tracking, pan, GlobalCombatCameraEffectsParameters.get());
    // The barricade camera is built up front from the same initial pose as the base camera, or
    // passed as null when none is set.
    BarricadeCameraTrigger::Create(pipe, BarricadeCamera ? BarricadeCamera->Construct(initial) : nullptr);
    SmartbombCameraTrigger::Create(pipe, tracking, pan, SmartbombCameraEffectsParameters.get());
    // The boss effect goes to its trigger alone and is not among the effects added to the pipe
    // above.
    TrackBossCameraTrigger::Create(pipe, GlobalTrackBossCameraEffectParameters
                                             ? GlobalTrackBossCameraEffectParameters->Construct()
                                             : std::make_shared<CameraTrackBossEffect>());
    return pipe;
}

GameplayCamera::GameplayCamera(CameraTransformBasePtr base, std::shared_ptr<CameraRollEffectController> roll)
    : CameraTransformPipe(std::move(base)) {
    // Added during construction, so it precedes effects that callers add later.
    AddEffect(std::move(roll));
}

}  // namespace qs
