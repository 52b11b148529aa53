#pragma once
// Builds the gameplay camera object from its template and camera parameters.
#include "core/rv_maths.hpp"
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_base.hpp"

namespace qs {

class CameraTransformFactory {
public:
    // Nothing without a template or when creation fails; otherwise the object made, with its
    // bridge linked when it carries an engine camera.
    eng::Object* ConstructCameraGameObject(const eng::Template* cameraPrefab,
                                           const CameraTransformBaseParameters* parameters);
    // Without an engine camera (or anything to build) the object is left as it is; otherwise the
    // base built from the camera's current pose drives it through its bridge.
    void InitializeCameraGameObject(eng::Object& camera, const CameraTransformBaseParameters* parameters);
    CameraTransformBasePtr ConstructCameraTransformBase(const CameraTransformBaseParameters* parameters,
                                                        const CameraTransform& initial);
};

}  // namespace qs
