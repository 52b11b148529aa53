#pragma once
// Builds the gameplay camera object from its template and camera parameters.
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The authored description of a camera's behaviour; its kinds come with the camera pipe.
class CameraTransformBaseParameters : public eng::Asset {
public:
    static void describe(eng::TypeBuilder<CameraTransformBaseParameters>&) {}
};

class CameraTransformFactory {
public:
    // Nothing without a template or when creation fails; otherwise the object made. The pose
    // pipe is linked to its camera once camera parameters have kinds.
    eng::Object* ConstructCameraGameObject(const eng::Template* cameraPrefab,
                                           const CameraTransformBaseParameters* parameters);
};

}  // namespace qs
