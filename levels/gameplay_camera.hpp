#pragma once
// The in-level camera assembled: a base camera run through the standing roll, tracking and pan
// effects, with the triggers that bind the fight, barricades, the smart bomb and boss waves to it.
#include <memory>

#include "combat/combat_camera.hpp"
#include "levels/camera_effects.hpp"
#include "levels/camera_transform_base.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class GameplayCameraParameters : public CameraTransformBaseParameters {
public:
    eng::AssetRef<CameraTransformBaseParameters> BaseCamera;
    eng::AssetRef<CameraTransformBaseParameters> BarricadeCamera;
    eng::AssetRef<SmartbombCameraEffectsTriggerParameters> SmartbombCameraEffectsParameters;
    eng::AssetRef<CameraRollEffectControllerParameters> GlobalRollParameters;
    eng::AssetRef<CameraTrackingEffectControllerParameters> GlobalTrackingParameters;
    eng::AssetRef<CameraPanToEnemyEffectParameters> GlobalPanToEnemyParameters;
    eng::AssetRef<CombatCameraEffectsTriggerParameters> GlobalCombatCameraEffectsParameters;
    eng::AssetRef<CameraTrackBossEffectParameters> GlobalTrackBossCameraEffectParameters;

    // A plain pipe on BaseCamera holding [roll, tracking, pan], and its four triggers joined.
    CameraTransformBasePtr Construct(const CameraTransform& initial) const override;
    static void describe(eng::TypeBuilder<GameplayCameraParameters>& b);
};

// A pipe whose roll controller is its first effect.
class GameplayCamera : public CameraTransformPipe {
public:
    GameplayCamera(CameraTransformBasePtr base, std::shared_ptr<CameraRollEffectController> roll);
};

}  // namespace qs
