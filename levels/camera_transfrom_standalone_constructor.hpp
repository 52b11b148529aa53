#pragma once
// A camera placed in a scene rather than spawned by a floor: it builds the camera object from its
// template and parameters when it starts, then removes its own object.
#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_base.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CameraTransfromStandaloneConstructor : public eng::Behaviour {
public:
    eng::AssetRef<CameraTransformBaseParameters> CameraParameters;
    eng::TemplateRef CameraPrefab;

    // Throws "Do not have camera prefab" or "Do not have camera parameters assigned" when one is
    // missing.
    void on_start() override;

    static void describe(eng::TypeBuilder<CameraTransfromStandaloneConstructor>& b);
};

}  // namespace qs
